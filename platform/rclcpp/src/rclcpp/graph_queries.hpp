// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__GRAPH_QUERIES_HPP_
#define RCLCPP__GRAPH_QUERIES_HPP_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rclcpp/detail/domain_participant.hpp"

namespace rclcpp
{
namespace graph
{

/// ROS type name of a DDS type name: "sensor_msgs::msg::dds_::LaserScan_" gives
/// "sensor_msgs/msg/LaserScan"; service request/response types give the service type.
std::string ros_type_name(const std::string & dds_type_name);

/// Fully qualified names of every node in the domain.
std::vector<std::string> node_names(detail::DomainParticipant & participant);

/// ROS topics ("rt" DDS topics) with the types seen on them, from every writer and reader.
std::map<std::string, std::vector<std::string>> topic_names_and_types(
  const std::shared_ptr<detail::DomainParticipant> & participant);

/// ROS services (from their "rq...Request" / "rr...Reply" DDS topics) with their types.
std::map<std::string, std::vector<std::string>> service_names_and_types(
  const std::shared_ptr<detail::DomainParticipant> & participant);

}  // namespace graph
}  // namespace rclcpp

#endif  // RCLCPP__GRAPH_QUERIES_HPP_
