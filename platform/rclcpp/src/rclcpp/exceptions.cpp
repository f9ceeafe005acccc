// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rclcpp/exceptions.hpp"

#include <string>
#include <utility>
#include <vector>

namespace rclcpp
{
namespace exceptions
{

// Prints the name on its own line with a caret under the bad character. The name line starts with
// two spaces and a quote, and the caret line starts with three spaces, so invalid_index extra
// spaces put the caret right under character invalid_index. Example: index 2 puts the caret under
// the name's third character.
std::string NameValidationError::format_error(
  const char * name_type, const char * name, const char * error_msg, size_t invalid_index)
{
  std::string msg = std::string("Invalid ") + name_type + ": " + error_msg + ":\n  '" + name +
                    "'\n   " + std::string(invalid_index, ' ') + "^\n";
  return msg;
}

NameValidationError::NameValidationError(
  const char * name_type_, const char * name_, const char * error_msg_, size_t invalid_index_)
: std::invalid_argument(format_error(name_type_, name_, error_msg_, invalid_index_)),
  name_type(name_type_),
  name(name_),
  error_msg(error_msg_),
  invalid_index(invalid_index_)
{
}

namespace
{
// Builds text such as 'a', 'b', 'c': only the first item has no leading comma. An empty list gives
// empty text.
std::string join_quoted(const std::vector<std::string> & arguments)
{
  std::string text;
  for (const std::string & argument : arguments) {
    text += (text.empty() ? "'" : ", '") + argument + "'";
  }
  return text;
}
}  // namespace

// Base classes are initialized before members, so the message is always built from the vector
// before it is moved into unknown_ros_args.
UnknownROSArgsError::UnknownROSArgsError(std::vector<std::string> && unknown_ros_args_in)
: std::runtime_error("found unknown ROS arguments: " + join_quoted(unknown_ros_args_in)),
  unknown_ros_args(std::move(unknown_ros_args_in))
{
}

}  // namespace exceptions
}  // namespace rclcpp
