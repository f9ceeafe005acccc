// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "ros2cli/graph_format.hpp"

#include <cstdio>
#include <string>

namespace ros2cli
{
namespace
{

std::string duration_text(const std::optional<int64_t> & nanoseconds)
{
  // nullopt is the infinite duration, as produced by finite() on the graph side.
  return nanoseconds ? std::to_string(*nanoseconds) + " nanoseconds" : "Infinite";
}

std::string gid_text(const std::array<uint8_t, 16> & gid)
{
  std::string text;
  char byte[4];
  // Prints 24 dot-separated hex bytes, and those past the 16 stored ones come out as "00", e.g.
  // "01.0f.….00.00".
  for (size_t i = 0; i < 24; ++i) {
    // The byte is promoted to int, which matches %02x; byte holds two hex digits and the
    // terminator.
    std::snprintf(byte, sizeof(byte), "%02x", i < gid.size() ? gid[i] : 0);
    text += (i ? "." : "") + std::string(byte);
  }
  return text;
}

void append_section(const char * title, const NamesAndTypes & entries, std::string & out)
{
  out += std::string("  ") + title + ":\n";
  // An empty section still emits one blank line after its title.
  if (entries.empty()) {
    out += "\n";
  }
  for (const auto & [name, types] : entries) {
    out += "    " + name + ":";
    for (size_t i = 0; i < types.size(); ++i) {
      // The first type follows the colon after a space and later ones after ", ", giving "
      // /name: a, b".
      out += (i ? ", " : " ") + types[i];
    }
    out += "\n";
  }
}

}  // namespace

std::string topic_endpoint_text(const TopicEndpointInfo & info)
{
  // Depth matters only for KEEP_LAST, e.g. "KEEP_LAST (10)"; other policies print just their name.
  const std::string history = info.history == "KEEP_LAST" ?
                                info.history + " (" + std::to_string(info.depth) + ")" :
                                info.history;
  return "Node name: " + info.node_name + "\nNode namespace: " + info.node_namespace +
         "\nTopic type: " + info.topic_type + "\nEndpoint type: " + info.endpoint_type +
         "\nGID: " + gid_text(info.gid) + "\nQoS profile:\n  Reliability: " + info.reliability +
         "\n  History (Depth): " + history + "\n  Durability: " + info.durability +
         "\n  Lifespan: " + duration_text(info.lifespan_ns) +
         "\n  Deadline: " + duration_text(info.deadline_ns) + "\n  Liveliness: " + info.liveliness +
         "\n  Liveliness lease duration: " + duration_text(info.liveliness_lease_duration_ns);
}

std::string node_info_text(const std::string & node_fqn, const NodeInterfaces & interfaces)
{
  std::string out = node_fqn + "\n";
  append_section("Subscribers", interfaces.subscribers, out);
  append_section("Publishers", interfaces.publishers, out);
  append_section("Service Servers", interfaces.service_servers, out);
  append_section("Service Clients", interfaces.service_clients, out);
  append_section("Action Servers", interfaces.action_servers, out);
  append_section("Action Clients", interfaces.action_clients, out);
  return out;
}

}  // namespace ros2cli
