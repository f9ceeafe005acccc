// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__DETAIL__BUILTIN_ENDPOINTS_HPP_
#define RCLCPP__DETAIL__BUILTIN_ENDPOINTS_HPP_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rclcpp/detail/domain_participant.hpp"
#include "rclcpp/qos.hpp"
#include "rclcpp/visibility_control.hpp"

namespace rclcpp
{
namespace detail
{

/// A DDS writer or reader as discovery announces it (DCPSPublication / DCPSSubscription).
struct DiscoveredEndpoint
{
  Guid guid{};
  Guid participant_guid{};
  /// DDS names, e.g. "rt/scan" and "sensor_msgs::msg::dds_::LaserScan_".
  std::string topic_name;
  std::string type_name;
  std::string user_data;
  rclcpp::QoS qos{rclcpp::KeepLast(1)};
};

/// Reads the built-in discovery topic of writers or readers of a participant's domain. Local
/// endpoints (of this participant) are included.
class RCLCPP_PUBLIC BuiltinEndpointReader
{
public:
  enum class Kind { Publications, Subscriptions };

  BuiltinEndpointReader(std::shared_ptr<DomainParticipant> participant, Kind kind);
  ~BuiltinEndpointReader();

  BuiltinEndpointReader(const BuiltinEndpointReader &) = delete;
  BuiltinEndpointReader & operator=(const BuiltinEndpointReader &) = delete;

  /// Every endpoint currently alive.
  std::vector<DiscoveredEndpoint> read_alive() const;
  /// Read condition triggering when discovery reports something new; attach it to a WaitSet
  /// and call read_alive() (which marks what it saw as read).
  int32_t wait_entity() const
  {
    return read_condition_;
  }

private:
  std::shared_ptr<DomainParticipant> participant_;
  int32_t reader_;
  int32_t read_condition_;
};

/// GUIDs of the participants of the domain currently alive, this one included.
RCLCPP_PUBLIC std::vector<Guid> alive_participants(const DomainParticipant & participant);

}  // namespace detail
}  // namespace rclcpp

#endif  // RCLCPP__DETAIL__BUILTIN_ENDPOINTS_HPP_
