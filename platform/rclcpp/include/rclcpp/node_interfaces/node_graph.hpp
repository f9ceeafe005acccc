// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__NODE_INTERFACES__NODE_GRAPH_HPP_
#define RCLCPP__NODE_INTERFACES__NODE_GRAPH_HPP_

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "rclcpp/node_interfaces/node_base_interface.hpp"
#include "rclcpp/node_interfaces/node_graph_interface.hpp"
#include "rclcpp/visibility_control.hpp"

namespace rclcpp
{
namespace node_interfaces
{

/// The graph as seen through the node's DDS participant: node names from "ros_discovery_info",
/// topics, services and endpoint counts from DDS discovery.
class RCLCPP_PUBLIC NodeGraph : public NodeGraphInterface
{
public:
  RCLCPP_SMART_PTR_ALIASES_ONLY(NodeGraph)

  /// `node_base` must outlive this object (the node owns both).
  explicit NodeGraph(NodeBaseInterface * node_base);

  std::vector<std::string> get_node_names() const override;
  std::map<std::string, std::vector<std::string>> get_topic_names_and_types() const override;
  std::map<std::string, std::vector<std::string>> get_service_names_and_types() const override;
  /// Topic names are resolved as the node resolves its own (expansion and remapping).
  size_t count_publishers(const std::string & topic_name) const override;
  size_t count_subscribers(const std::string & topic_name) const override;

private:
  NodeBaseInterface * node_base_;
};

}  // namespace node_interfaces
}  // namespace rclcpp

#endif  // RCLCPP__NODE_INTERFACES__NODE_GRAPH_HPP_
