// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROS2CLI__PARAMETER_FORMAT_HPP_
#define ROS2CLI__PARAMETER_FORMAT_HPP_

#include <string>
#include <vector>

#include "rcl_interfaces/msg/parameter_value.hpp"

namespace ros2cli
{

/// The line `ros2 param get` prints for a value, e.g. "Double value is: 1.0",
/// "Integer values are: array('q', [1, 2])", "Parameter not set."; with `hide_type` only the
/// value as Python prints it.
std::string parameter_get_text(const rcl_interfaces::msg::ParameterValue & value, bool hide_type);

/// What `ros2 param dump` writes for one node: "<node>:\n  ros__parameters:\n" followed by the
/// parameters, dotted names nested ("a.b" becomes "a:\n  b:"), keys sorted, as PyYAML dumps them.
/// `names` and `values` are parallel.
std::string parameter_dump_yaml(
  const std::string & node_fqn,
  const std::vector<std::string> & names,
  const std::vector<rcl_interfaces::msg::ParameterValue> & values);

}  // namespace ros2cli

#endif  // ROS2CLI__PARAMETER_FORMAT_HPP_
