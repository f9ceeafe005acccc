// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROS2CLI__GRAPH_FORMAT_HPP_
#define ROS2CLI__GRAPH_FORMAT_HPP_

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ros2cli
{

/// One publisher or subscription of a topic as `ros2 topic info -v` shows it. Policy names are
/// rclpy's enum names ("RELIABLE", "KEEP_LAST", "TRANSIENT_LOCAL", "AUTOMATIC").
struct TopicEndpointInfo
{
  std::string node_name;
  std::string node_namespace;
  std::string topic_type;
  /// "PUBLISHER" or "SUBSCRIPTION".
  std::string endpoint_type;
  /// The DDS GUID; ROS 2 Humble pads it with zeros to 24 bytes.
  std::array<uint8_t, 16> gid{};
  std::string reliability;
  std::string history;
  size_t depth = 0;
  std::string durability;
  /// nullopt: infinite.
  std::optional<int64_t> lifespan_ns;
  std::optional<int64_t> deadline_ns;
  std::string liveliness;
  std::optional<int64_t> liveliness_lease_duration_ns;
};

/// rclpy's TopicEndpointInfo text: "Node name: ...", ..., "QoS profile:" and its indented
/// policies, durations as "Infinite" or "N nanoseconds"; no final newline.
std::string topic_endpoint_text(const TopicEndpointInfo & info);

/// Names of topics, services or actions with their types.
using NamesAndTypes = std::map<std::string, std::vector<std::string>>;

/// What `ros2 node info` prints for one node: its name, then the sections "Subscribers",
/// "Publishers", "Service Servers", "Service Clients", "Action Servers", "Action Clients",
/// entries as "    /name: type, type" (an empty section leaves an empty line, as in ROS 2).
struct NodeInterfaces
{
  NamesAndTypes subscribers;
  NamesAndTypes publishers;
  NamesAndTypes service_servers;
  NamesAndTypes service_clients;
  NamesAndTypes action_servers;
  NamesAndTypes action_clients;
};
std::string node_info_text(const std::string & node_fqn, const NodeInterfaces & interfaces);

}  // namespace ros2cli

#endif  // ROS2CLI__GRAPH_FORMAT_HPP_
