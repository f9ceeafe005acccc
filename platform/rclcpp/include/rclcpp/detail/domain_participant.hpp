// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__DETAIL__DOMAIN_PARTICIPANT_HPP_
#define RCLCPP__DETAIL__DOMAIN_PARTICIPANT_HPP_

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rclcpp/detail/graph_registry.hpp"
#include "rclcpp/visibility_control.hpp"

namespace rclcpp
{
namespace wire
{
class DiscoveryInfoPublisher;
class GraphCache;
}  // namespace wire

namespace detail
{

/// A DDS GUID (12-byte prefix + 4-byte entity id). ROS 2 graph messages carry it padded to 24 bytes.
using Guid = std::array<uint8_t, 16>;

/// Settings read from the environment (ROS_DOMAIN_ID, ROS_LOCALHOST_ONLY) and the command line.
struct RCLCPP_PUBLIC ParticipantSettings
{
  uint32_t domain_id = 0;
  bool localhost_only = false;
  std::string enclave = "/";
};

/// The one DDS participant of a context, with the publisher and subscriber all ROS endpoints
/// share. Created with the context's first node and deleted with its last one (every node and
/// endpoint holds a reference). DDS handles are exposed as plain integers so that no Cyclone
/// header leaks into the public API.
class RCLCPP_PUBLIC DomainParticipant
{
public:
  explicit DomainParticipant(const ParticipantSettings & settings);
  ~DomainParticipant();

  DomainParticipant(const DomainParticipant &) = delete;
  DomainParticipant & operator=(const DomainParticipant &) = delete;

  int32_t handle() const
  {
    return participant_;
  }
  int32_t publisher() const
  {
    return publisher_;
  }
  int32_t subscriber() const
  {
    return subscriber_;
  }
  uint32_t domain_id() const
  {
    return domain_id_;
  }
  Guid guid() const
  {
    return guid_;
  }

  /// Identifier for the USER_DATA of a client's or service's endpoints ("clientid=<id>;"): the
  /// participant's GUID prefix and a counter, printed as ROS 2's Cyclone middleware does.
  std::string next_endpoint_id();

  /// Nodes of this participant and their endpoints, for "ros_discovery_info".
  /// Every change is published on "ros_discovery_info".
  GraphRegistry & graph()
  {
    return graph_;
  }

  /// (namespace, name) of every node in the domain: this participant's and those other alive
  /// participants announce on "ros_discovery_info".
  std::vector<std::pair<std::string, std::string>> discovered_nodes();

private:
  uint32_t domain_id_;
  int32_t domain_ = 0;
  int32_t participant_ = 0;
  int32_t publisher_ = 0;
  int32_t subscriber_ = 0;
  Guid guid_{};
  std::atomic<uint32_t> endpoint_counter_{0};
  GraphRegistry graph_;
  std::unique_ptr<wire::DiscoveryInfoPublisher> discovery_info_;
  std::unique_ptr<wire::GraphCache> graph_cache_;
};

/// Reads ROS_DOMAIN_ID and ROS_LOCALHOST_ONLY as rcl does. Throws std::runtime_error on a
/// ROS_DOMAIN_ID that is not a number or out of range.
RCLCPP_PUBLIC ParticipantSettings participant_settings_from_environment();

}  // namespace detail
}  // namespace rclcpp

#endif  // RCLCPP__DETAIL__DOMAIN_PARTICIPANT_HPP_
