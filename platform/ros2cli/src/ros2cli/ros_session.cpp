// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "ros2cli/ros_session.hpp"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace ros2cli
{
namespace
{

// The returned pointers borrow `ros_args`' buffers, so `ros_args` must outlive their use. argv[0]
// is the static "ros2".
std::vector<const char *> init_arguments(const std::vector<std::string> & ros_args)
{
  static const char * const kProgram = "ros2";
  std::vector<const char *> argv{kProgram};
  for (const std::string & argument : ros_args) {
    argv.push_back(argument.c_str());
  }
  return argv;
}

rclcpp::Node::SharedPtr make_tool_node()
{
  rclcpp::NodeOptions options;
  // The tool only asks; it offers nothing to others.
  options.start_parameter_services(false).start_parameter_event_publisher(false).enable_rosout(
    false);
  // The pid keeps concurrent runs' node names distinct. The leading underscore hides the node from
  // listings.
  return std::make_shared<rclcpp::Node>("_ros2cli_" + std::to_string(getpid()), options);
}

// Takes the map by value and erases hidden keys from that copy. erase returns the next iterator,
// which keeps the loop valid.
template<typename Map>
Map without_hidden(Map names, bool include_hidden)
{
  if (!include_hidden) {
    for (auto it = names.begin(); it != names.end();) {
      it = is_hidden_name(it->first) ? names.erase(it) : std::next(it);
    }
  }
  return names;
}

}  // namespace

RosSession::RosSession(const std::vector<std::string> & ros_args, const WaitLimits & limits)
: limits_(limits)
{
  const std::vector<const char *> argv = init_arguments(ros_args);
  // Must run before any node is created. The node is then added to the executor that `call` spins.
  rclcpp::init(static_cast<int>(argv.size()), argv.data());
  node_ = make_tool_node();
  executor_.add_node(node_);
}

RosSession::~RosSession()
{
  // Teardown runs in the reverse order of setup, ending with rclcpp shutdown.
  executor_.remove_node(node_);
  node_.reset();
  rclcpp::shutdown();
}

bool RosSession::ok() const
{
  return rclcpp::ok();
}

void RosSession::collect_discovery()
{
  // Only sleeps; nothing is spun here.
  rclcpp::sleep_for(limits_.spin_time);
}

bool RosSession::poll_until(const std::function<bool()> & check, std::chrono::nanoseconds timeout)
{
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // `check` runs before the deadline test, so even a zero timeout checks once. Checks are spaced
  // 50 ms apart. The function returns false as soon as the context shuts down.
  while (rclcpp::ok()) {
    if (check()) {
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    rclcpp::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

std::vector<std::string> RosSession::node_names(bool include_hidden)
{
  std::vector<std::string> names;
  for (const std::string & name : node_->get_node_names()) {
    // Only the node's own name hides it, not its namespace.
    if (include_hidden || !is_hidden_name(name.substr(name.rfind('/') + 1))) {
      names.push_back(name);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::map<std::string, std::vector<std::string>> RosSession::topic_names_and_types(
  bool include_hidden)
{
  return without_hidden(node_->get_topic_names_and_types(), include_hidden);
}

std::map<std::string, std::vector<std::string>> RosSession::service_names_and_types(
  bool include_hidden)
{
  return without_hidden(node_->get_service_names_and_types(), include_hidden);
}

void RosSession::require_node(const std::string & node_fqn, bool include_hidden)
{
  const bool found = poll_until(
    [&]() {
      // The graph is queried afresh on every poll, so a node that appears late is still found.
      const auto names = node_names(include_hidden);
      return std::find(names.begin(), names.end(), node_fqn) != names.end();
    },
    limits_.lookup);
  if (!found) {
    throw CommandError("Node not found: " + node_fqn);
  }
}

std::string absolute_name(const std::string & name)
{
  // An empty name becomes "/".
  return (!name.empty() && name.front() == '/') ? name : "/" + name;
}

bool is_hidden_name(const std::string & fully_qualified_name)
{
  // Walks the tokens between slashes. Empty tokens, from a leading or doubled slash, are skipped:
  // "/a/_b" is true and "/a//b" is false.
  size_t start = 0;
  while (start < fully_qualified_name.size()) {
    const size_t slash = fully_qualified_name.find('/', start);
    const size_t end = slash == std::string::npos ? fully_qualified_name.size() : slash;
    if (end > start && fully_qualified_name[start] == '_') {
      return true;
    }
    start = end + 1;
  }
  return false;
}

}  // namespace ros2cli
