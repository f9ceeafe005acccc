// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "graph_queries.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rclcpp/detail/builtin_endpoints.hpp"

namespace rclcpp
{
namespace graph
{

namespace
{

// An empty suffix always matches.
bool ends_with(const std::string & text, const std::string & suffix)
{
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string strip_suffix(const std::string & text, const std::string & suffix)
{
  return ends_with(text, suffix) ? text.substr(0, text.size() - suffix.size()) : text;
}

/// The ROS name behind a DDS topic name with the given prefix and suffix, if it is one.
std::optional<std::string> ros_name(
  const std::string & dds_name, const char * prefix, const char * suffix)
{
  const std::string p(prefix);
  // Requires the prefix to be followed by '/'. So 'rt/chatter' gives '/chatter' with the leading
  // slash kept, while 'rtx/a' and a bare 'rt' are rejected.
  if (
    dds_name.compare(0, p.size(), p) != 0 || dds_name.size() <= p.size() ||
    dds_name[p.size()] != '/' || !ends_with(dds_name, suffix)) {
    return std::nullopt;
  }
  return strip_suffix(dds_name.substr(p.size()), suffix);
}

using NamesAndTypes = std::map<std::string, std::vector<std::string>>;

// Keeps each type once per name, in first-seen order.
void add(NamesAndTypes & out, const std::string & name, const std::string & type)
{
  auto & types = out[name];
  if (std::find(types.begin(), types.end(), type) == types.end()) {
    types.push_back(type);
  }
}

// Reads publications, then subscriptions, each through a fresh builtin reader that visits only
// alive endpoints. A topic with both kinds is visited twice, and add removes the duplicate.
template<typename Visit>
void for_each_endpoint(const std::shared_ptr<detail::DomainParticipant> & participant, Visit visit)
{
  for (auto kind :
       {detail::BuiltinEndpointReader::Kind::Publications,
        detail::BuiltinEndpointReader::Kind::Subscriptions}) {
    detail::BuiltinEndpointReader reader(participant, kind);
    for (const auto & endpoint : reader.read_alive()) {
      visit(endpoint);
    }
  }
}

}  // namespace

std::string ros_type_name(const std::string & dds_type_name)
{
  // Example: 'std_msgs::msg::dds_::String_' becomes 'std_msgs::msg::String_', then
  // 'std_msgs::msg::String', then 'std_msgs/msg/String'.
  std::string name = dds_type_name;
  const std::string marker = "::dds_::";
  const size_t at = name.find(marker);
  if (at != std::string::npos) {
    name.replace(at, marker.size(), "::");
  }
  // The trailing underscore has to go first, or the _Request and _Response suffixes would not be
  // at the end to match.
  name = strip_suffix(name, "_");
  name = strip_suffix(strip_suffix(name, "_Request"), "_Response");
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    // Each '::' becomes a single '/', and the index skips the second colon.
    if (name.compare(i, 2, "::") == 0) {
      out += '/';
      ++i;
    } else {
      out += name[i];
    }
  }
  return out;
}

std::vector<std::string> node_names(detail::DomainParticipant & participant)
{
  std::vector<std::string> names;
  for (const auto & [ns, name] : participant.discovered_nodes()) {
    // The root namespace '/' gives '/name'; any other namespace is joined to the name with '/'.
    names.push_back(ns == "/" ? "/" + name : ns + "/" + name);
  }
  return names;
}

NamesAndTypes topic_names_and_types(const std::shared_ptr<detail::DomainParticipant> & participant)
{
  NamesAndTypes out;
  for_each_endpoint(participant, [&out](const detail::DiscoveredEndpoint & endpoint) {
    // Only topics with the 'rt/' prefix count. Service topics and other DDS topics are left out.
    if (auto name = ros_name(endpoint.topic_name, "rt", "")) {
      add(out, *name, ros_type_name(endpoint.type_name));
    }
  });
  return out;
}

NamesAndTypes service_names_and_types(
  const std::shared_ptr<detail::DomainParticipant> & participant)
{
  NamesAndTypes out;
  for_each_endpoint(participant, [&out](const detail::DiscoveredEndpoint & endpoint) {
    // A service's request and reply topics map to the same name, and their _Request and _Response
    // types reduce to the same type, so add keeps a single entry.
    auto name = ros_name(endpoint.topic_name, "rq", "Request");
    if (!name) {
      name = ros_name(endpoint.topic_name, "rr", "Reply");
    }
    if (name) {
      add(out, *name, ros_type_name(endpoint.type_name));
    }
  });
  return out;
}

}  // namespace graph
}  // namespace rclcpp
