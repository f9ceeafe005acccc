// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__WIRE__DISCOVERY_INFO_HPP_
#define RCLCPP__WIRE__DISCOVERY_INFO_HPP_

#include <cstdint>
#include <mutex>

#include "dds/dds.h"
#include "rclcpp/detail/domain_participant.hpp"
#include "rclcpp/detail/graph_registry.hpp"
#include "wire/type_info.hpp"

namespace rclcpp
{
namespace wire
{

/// Introspection of rmw_dds_common/msg/ParticipantEntitiesInfo, the type of "ros_discovery_info",
/// for both its publisher here and the reader in GraphCache.
const MessageMembers & discovery_info_members();

/// Publishes a participant's nodes and their endpoints on "ros_discovery_info"
/// (rmw_dds_common/msg/ParticipantEntitiesInfo, keep-last 1, reliable, transient local), which is
/// how ROS 2 tools learn which node owns which reader and writer.
///
/// Owned by the participant itself, so it holds the participant's DDS handle, not a reference to
/// the participant object.
class DiscoveryInfoPublisher
{
public:
  DiscoveryInfoPublisher(dds_entity_t participant, const detail::Guid & participant_guid);
  ~DiscoveryInfoPublisher();

  DiscoveryInfoPublisher(const DiscoveryInfoPublisher &) = delete;
  DiscoveryInfoPublisher & operator=(const DiscoveryInfoPublisher &) = delete;

  /// Publishes the registry's current content.
  void publish(const detail::GraphRegistry & registry);

private:
  std::mutex mutex_;
  detail::Guid participant_guid_;
  dds_entity_t topic_ = 0;
  dds_entity_t writer_ = 0;
  const ddsi_sertype * sertype_ = nullptr;
};

}  // namespace wire
}  // namespace rclcpp

#endif  // RCLCPP__WIRE__DISCOVERY_INFO_HPP_
