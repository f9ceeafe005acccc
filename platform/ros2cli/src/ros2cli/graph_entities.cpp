// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "ros2cli/graph_entities.hpp"

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "rmw_dds_common/msg/participant_entities_info.hpp"
#include "ros2cli/type_support.hpp"
#include "rosidl_typesupport_introspection_cpp/message_type_support_decl.hpp"

namespace ros2cli
{
namespace
{

using rclcpp::detail::Guid;
using rmw_dds_common::msg::ParticipantEntitiesInfo;

// Keeps only the first guid.size() bytes of the announced GID, so announcements can be keyed the
// same way as the GUIDs that DDS discovery reports for each endpoint.
Guid guid_of(const rmw_dds_common::msg::Gid & gid)
{
  Guid guid{};
  std::copy(gid.data.begin(), gid.data.begin() + guid.size(), guid.begin());
  return guid;
}

// Avoids a double slash in the root namespace: ("/", "talker") gives "/talker", while ("/ns",
// "talker") gives "/ns/talker".
std::string node_fqn(const std::pair<std::string, std::string> & node)
{
  return node.first == "/" ? "/" + node.second : node.first + "/" + node.second;
}

bool starts_with(const std::string & text, const std::string & prefix)
{
  // A text shorter than the prefix compares unequal, because compare clamps the length to the
  // text's end.
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool ends_with(const std::string & text, const std::string & suffix)
{
  // The size check comes first, so the subtraction cannot wrap when the suffix is longer than the
  // text.
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void add_type(NamesAndTypes & names, const std::string & name, const std::string & type)
{
  // operator[] creates the name's entry on first use, and a repeated type is not added again, so
  // types keep the order in which they were first seen.
  auto & types = names[name];
  if (std::find(types.begin(), types.end(), type) == types.end()) {
    types.push_back(type);
  }
}

std::string policy_name(rclcpp::ReliabilityPolicy policy)
{
  switch (policy) {
    case rclcpp::ReliabilityPolicy::Reliable:
      return "RELIABLE";
    case rclcpp::ReliabilityPolicy::BestEffort:
      return "BEST_EFFORT";
    case rclcpp::ReliabilityPolicy::SystemDefault:
      return "SYSTEM_DEFAULT";
    // Any enumerator not listed above prints as UNKNOWN.
    default:
      return "UNKNOWN";
  }
}

std::string policy_name(rclcpp::DurabilityPolicy policy)
{
  switch (policy) {
    case rclcpp::DurabilityPolicy::Volatile:
      return "VOLATILE";
    case rclcpp::DurabilityPolicy::TransientLocal:
      return "TRANSIENT_LOCAL";
    case rclcpp::DurabilityPolicy::SystemDefault:
      return "SYSTEM_DEFAULT";
    default:
      return "UNKNOWN";
  }
}

std::string policy_name(rclcpp::HistoryPolicy policy)
{
  switch (policy) {
    case rclcpp::HistoryPolicy::KeepLast:
      return "KEEP_LAST";
    case rclcpp::HistoryPolicy::KeepAll:
      return "KEEP_ALL";
    case rclcpp::HistoryPolicy::SystemDefault:
      return "SYSTEM_DEFAULT";
    default:
      return "UNKNOWN";
  }
}

/// Discovery reports no liveliness kind here; Cyclone's (and ROS 2's) default is automatic.
std::string policy_name(rclcpp::LivelinessPolicy policy)
{
  // Every kind other than ManualByTopic prints as AUTOMATIC.
  return policy == rclcpp::LivelinessPolicy::ManualByTopic ? "MANUAL_BY_TOPIC" : "AUTOMATIC";
}

/// Zero is the unset duration, which DDS takes as infinite.
std::optional<int64_t> finite(const rclcpp::Duration & duration)
{
  // Negative durations also become nullopt; graph_format prints nullopt as "Infinite", so zero
  // shows as "Infinite" rather than "0 nanoseconds".
  return duration.nanoseconds() > 0 ? std::optional<int64_t>(duration.nanoseconds()) : std::nullopt;
}

}  // namespace

// The reader is keep-all, reliable and transient-local, so it can still receive announcements that
// writers keeping them published before this reader joined.
GraphEntities::GraphEntities(RosSession & session)
: participant_(session.node().get_node_base_interface()->get_participant()),
  announcements_(
    participant_,
    "ros_discovery_info",
    rosidl_typesupport_introspection_cpp::get_message_type_support_handle<
      ParticipantEntitiesInfo>(),
    rclcpp::QoS(rclcpp::KeepAll()).reliable().transient_local())
{
}

std::vector<GraphEndpoint> GraphEntities::endpoints()
{
  // Drains every pending announcement. Each take gets a freshly constructed message, so no
  // sequence from an earlier sample carries over into the next one.
  for (ParticipantEntitiesInfo info; announcements_.take(&info); info = ParticipantEntitiesInfo()) {
    // owners_ outlives this call, so participants announced during earlier calls stay known even
    // when they send nothing new.
    auto & owners = owners_[guid_of(info.gid)];
    owners.clear();  // the latest announcement replaces the previous one
    for (const auto & node : info.node_entities_info_seq) {
      // Readers and writers of a node both map to the same (namespace, name) owner.
      for (const auto * gids : {&node.reader_gid_seq, &node.writer_gid_seq}) {
        for (const auto & gid : *gids) {
          owners[guid_of(gid)] = {node.node_namespace, node.node_name};
        }
      }
    }
  }
  std::vector<GraphEndpoint> endpoints;
  // Publications are read before subscriptions, so writers come first in the result.
  for (auto kind :
       {rclcpp::detail::BuiltinEndpointReader::Kind::Publications,
        rclcpp::detail::BuiltinEndpointReader::Kind::Subscriptions}) {
    rclcpp::detail::BuiltinEndpointReader reader(participant_, kind);
    for (auto & endpoint : reader.read_alive()) {
      GraphEndpoint entry;
      entry.is_writer = kind == rclcpp::detail::BuiltinEndpointReader::Kind::Publications;
      // The owner is found by participant GUID and then endpoint GUID; if either lookup misses,
      // node stays nullopt.
      const auto participant = owners_.find(endpoint.participant_guid);
      if (participant != owners_.end()) {
        const auto owner = participant->second.find(endpoint.guid);
        if (owner != participant->second.end()) {
          entry.node = owner->second;
        }
      }
      // The endpoint is moved only after the lookups, which still read its GUIDs.
      entry.endpoint = std::move(endpoint);
      endpoints.push_back(std::move(entry));
    }
  }
  return endpoints;
}

std::optional<RosEndpointName> ros_endpoint_name(
  const rclcpp::detail::DiscoveredEndpoint & endpoint)
{
  const std::string & topic = endpoint.topic_name;
  RosEndpointName out;
  std::string suffix;
  // Only the three ROS prefixes are mapped; any other DDS topic yields nullopt.
  if (starts_with(topic, "rt/")) {
    out.kind = RosEndpointName::Kind::kTopic;
  } else if (starts_with(topic, "rq/") && ends_with(topic, "Request")) {
    out.kind = RosEndpointName::Kind::kServiceRequest;
    suffix = "Request";
  } else if (starts_with(topic, "rr/") && ends_with(topic, "Reply")) {
    out.kind = RosEndpointName::Kind::kServiceReply;
    suffix = "Reply";
  } else {
    return std::nullopt;
  }
  // Skipping two characters keeps the slash: "rt/scan" gives "/scan", and "rq/x/getRequest" (15
  // characters) gives substr(2, 15-2-7) = "/x/get".
  out.name = topic.substr(2, topic.size() - 2 - suffix.size());
  try {
    InterfaceTypeName type = parse_dds_type_name(endpoint.type_name);
    // Service request and reply types carry a _Request or _Response suffix; stripping it shows
    // both endpoints under the service's own type, e.g. "AddTwoInts_Request" becomes "AddTwoInts".
    for (const char * part : {"_Request", "_Response"}) {
      if (type.kind == "srv" && ends_with(type.name, part)) {
        type.name.resize(type.name.size() - std::string(part).size());
      }
    }
    out.type = type.ros_name();
  } catch (const UnknownTypeError &) {
    out.type = endpoint.type_name;  // not a ROS type; shown as DDS names it
  }
  return out;
}

NodeInterfaces node_interfaces(
  const std::vector<GraphEndpoint> & endpoints,
  const std::string & node_fqn_wanted,
  bool include_hidden)
{
  // Actions are recognised by the request endpoint of their send_goal service.
  static const std::string kSendGoal = "/_action/send_goal";
  NodeInterfaces interfaces;
  for (const GraphEndpoint & entry : endpoints) {
    if (!entry.node || node_fqn(*entry.node) != node_fqn_wanted) {
      continue;
    }
    const auto name = ros_endpoint_name(entry.endpoint);
    // Reply endpoints are skipped, so each service counts once through its request endpoint: a
    // request writer is a client and a request reader is a server.
    if (!name || name->kind == RosEndpointName::Kind::kServiceReply) {
      continue;
    }
    // Action detection runs before the hidden-name filter below, so an action is listed whatever
    // include_hidden says about its send_goal service.
    if (
      name->kind == RosEndpointName::Kind::kServiceRequest && ends_with(name->name, kSendGoal) &&
      ends_with(name->type, "_SendGoal")) {
      // "/fibonacci/_action/send_goal" gives the action name "/fibonacci".
      const std::string action = name->name.substr(0, name->name.size() - kSendGoal.size());
      // 9 is the length of "_SendGoal", so a type "X_SendGoal" becomes "X".
      const std::string type = name->type.substr(0, name->type.size() - 9);
      add_type(
        entry.is_writer ? interfaces.action_clients : interfaces.action_servers, action, type);
    }
    if (!include_hidden && is_hidden_name(name->name)) {
      continue;
    }
    if (name->kind == RosEndpointName::Kind::kTopic) {
      add_type(
        entry.is_writer ? interfaces.publishers : interfaces.subscribers, name->name, name->type);
    } else {
      add_type(
        entry.is_writer ? interfaces.service_clients : interfaces.service_servers,
        name->name,
        name->type);
    }
  }
  return interfaces;
}

std::vector<TopicEndpointInfo> topic_endpoints(
  const std::vector<GraphEndpoint> & endpoints, const std::string & topic_name, bool writers)
{
  std::vector<TopicEndpointInfo> infos;
  for (const GraphEndpoint & entry : endpoints) {
    const auto name = ros_endpoint_name(entry.endpoint);
    // Keeps only endpoints of the wanted direction whose ROS topic name matches exactly.
    if (
      entry.is_writer != writers || !name || name->kind != RosEndpointName::Kind::kTopic ||
      name->name != topic_name) {
      continue;
    }
    TopicEndpointInfo info;
    // The names rmw reports for endpoints no node claims.
    info.node_name = entry.node ? entry.node->second : "_NODE_NAME_UNKNOWN_";
    info.node_namespace = entry.node ? entry.node->first : "_NODE_NAMESPACE_UNKNOWN_";
    info.topic_type = name->type;
    info.endpoint_type = writers ? "PUBLISHER" : "SUBSCRIPTION";
    info.gid = entry.endpoint.guid;
    const rclcpp::QoS & qos = entry.endpoint.qos;
    info.reliability = policy_name(qos.reliability());
    info.history = policy_name(qos.history());
    // Depth is copied for every history policy, but it is shown only for KEEP_LAST.
    info.depth = qos.depth();
    info.durability = policy_name(qos.durability());
    info.lifespan_ns = finite(qos.lifespan());
    info.deadline_ns = finite(qos.deadline());
    info.liveliness = policy_name(qos.liveliness());
    info.liveliness_lease_duration_ns = finite(qos.liveliness_lease_duration());
    infos.push_back(std::move(info));
  }
  // Sorting by namespace, then name, then GID gives a fixed order; endpoints of unknown nodes
  // share the placeholder names and are ordered by GID alone.
  std::sort(infos.begin(), infos.end(), [](const auto & a, const auto & b) {
    return std::tie(a.node_namespace, a.node_name, a.gid) <
           std::tie(b.node_namespace, b.node_name, b.gid);
  });
  return infos;
}

}  // namespace ros2cli
