// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rclcpp/node_interfaces/node_graph.hpp"

#include <map>
#include <string>
#include <vector>

#include "graph_queries.hpp"
#include "rclcpp/detail/builtin_endpoints.hpp"

namespace rclcpp
{
namespace node_interfaces
{

namespace
{

// Counts the endpoints of one kind that the builtin reader reports as alive and whose topic name
// equals the resolved name. The reader is rebuilt on every call, so each count is a fresh read of
// discovery data.
size_t count_endpoints(
  const NodeBaseInterface & node_base,
  const std::string & topic_name,
  detail::BuiltinEndpointReader::Kind kind)
{
  // The name is resolved as a topic, since the second argument is false as in
  // NodeTopics::resolve_topic_name. The "rt" prefix is then added so it compares equal to the
  // topic names the builtin reader reports.
  const std::string dds_name = "rt" + node_base.resolve_topic_or_service_name(topic_name, false);
  detail::BuiltinEndpointReader reader(node_base.get_participant(), kind);
  size_t count = 0;
  for (const auto & endpoint : reader.read_alive()) {
    // Each matching endpoint adds one. Several publishers or subscribers from the same participant
    // are each counted.
    count += endpoint.topic_name == dds_name ? 1 : 0;
  }
  return count;
}

}  // namespace

NodeGraph::NodeGraph(NodeBaseInterface * node_base) : node_base_(node_base)
{
}

std::vector<std::string> NodeGraph::get_node_names() const
{
  // Node names come straight from the participant's discovery data on each call.
  return graph::node_names(*node_base_->get_participant());
}

std::map<std::string, std::vector<std::string>> NodeGraph::get_topic_names_and_types() const
{
  // Topics map to every type seen for them, so a name can list more than one type.
  return graph::topic_names_and_types(node_base_->get_participant());
}

std::map<std::string, std::vector<std::string>> NodeGraph::get_service_names_and_types() const
{
  return graph::service_names_and_types(node_base_->get_participant());
}

size_t NodeGraph::count_publishers(const std::string & topic_name) const
{
  // Same count as count_subscribers, but over publication endpoints.
  return count_endpoints(
    *node_base_, topic_name, detail::BuiltinEndpointReader::Kind::Publications);
}

size_t NodeGraph::count_subscribers(const std::string & topic_name) const
{
  return count_endpoints(
    *node_base_, topic_name, detail::BuiltinEndpointReader::Kind::Subscriptions);
}

}  // namespace node_interfaces
}  // namespace rclcpp
