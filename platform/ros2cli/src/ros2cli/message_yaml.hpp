// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROS2CLI__MESSAGE_YAML_HPP_
#define ROS2CLI__MESSAGE_YAML_HPP_

#include <cstddef>
#include <optional>
#include <string>

#include "ros2cli/yaml_node.hpp"
#include "rosidl_typesupport_introspection_cpp/message_introspection.hpp"

namespace ros2cli
{

/// How `ros2 topic echo` shortens what it prints.
struct MessageYamlOptions
{
  /// Sequences longer than this keep their first elements and end with the item '...'; strings
  /// keep their first characters followed by "...". nullopt prints everything.
  std::optional<size_t> truncate_length = 128;
  /// Replace every array and sequence by a "<sequence type: T, length: N>" summary.
  bool no_arr = false;
  /// Replace every string by a "<string length: <N>>" summary.
  bool no_str = false;
};

/// The document ROS 2's Python tools build from a message: one mapping entry per field in
/// declaration order, numbers as Python numbers (float32 widened to double), byte and char fields
/// as one-character strings, nested messages as mappings and arrays as sequences.
YamlNode message_to_yaml_node(
  const rosidl_typesupport_introspection_cpp::MessageMembers & members,
  const void * message,
  const MessageYamlOptions & options = MessageYamlOptions());

/// The YAML text `ros2 topic echo` prints for one message, without the "---" separator.
std::string message_to_yaml(
  const rosidl_typesupport_introspection_cpp::MessageMembers & members,
  const void * message,
  const MessageYamlOptions & options = MessageYamlOptions());

}  // namespace ros2cli

#endif  // ROS2CLI__MESSAGE_YAML_HPP_
