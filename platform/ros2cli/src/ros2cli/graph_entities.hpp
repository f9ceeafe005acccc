// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROS2CLI__GRAPH_ENTITIES_HPP_
#define ROS2CLI__GRAPH_ENTITIES_HPP_

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rclcpp/detail/builtin_endpoints.hpp"
#include "rclcpp/detail/raw_endpoints.hpp"
#include "ros2cli/graph_format.hpp"
#include "ros2cli/ros_session.hpp"

namespace ros2cli
{

/// A DDS reader or writer of the ROS graph and the node that owns it.
struct GraphEndpoint
{
  rclcpp::detail::DiscoveredEndpoint endpoint;
  bool is_writer = false;
  /// (namespace, name); nullopt when no node announced the endpoint.
  std::optional<std::pair<std::string, std::string>> node;
};

/// Which node owns which endpoint, from what every participant announces on
/// "ros_discovery_info", joined with DDS discovery. Create it before the discovery time passes,
/// so that the announcements arrive in the meantime.
class GraphEntities
{
public:
  explicit GraphEntities(RosSession & session);

  /// Every endpoint currently alive, with its node where known.
  std::vector<GraphEndpoint> endpoints();

private:
  std::shared_ptr<rclcpp::detail::DomainParticipant> participant_;
  rclcpp::detail::RawReader announcements_;
  /// Participant GUID -> endpoint GUID -> (namespace, name), from its latest announcement.
  std::
    map<rclcpp::detail::Guid, std::map<rclcpp::detail::Guid, std::pair<std::string, std::string>>>
      owners_;
};

/// The ROS name and type of a topic endpoint ("rt/scan") or of a service's request endpoint
/// ("rq/x/getRequest"); nullopt for other DDS topics. Service types are the service's type.
struct RosEndpointName
{
  enum class Kind { kTopic, kServiceRequest, kServiceReply };
  Kind kind;
  std::string name;
  std::string type;
};
std::optional<RosEndpointName> ros_endpoint_name(
  const rclcpp::detail::DiscoveredEndpoint & endpoint);

/// The node's topics, services and actions, as `ros2 node info` lists them.
NodeInterfaces node_interfaces(
  const std::vector<GraphEndpoint> & endpoints, const std::string & node_fqn, bool include_hidden);

/// The publishers and subscriptions of a topic, as `ros2 topic info -v` lists them, ordered by
/// node and GID.
std::vector<TopicEndpointInfo> topic_endpoints(
  const std::vector<GraphEndpoint> & endpoints, const std::string & topic_name, bool writers);

}  // namespace ros2cli

#endif  // ROS2CLI__GRAPH_ENTITIES_HPP_
