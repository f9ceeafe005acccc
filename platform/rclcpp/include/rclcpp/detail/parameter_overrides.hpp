// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__DETAIL__PARAMETER_OVERRIDES_HPP_
#define RCLCPP__DETAIL__PARAMETER_OVERRIDES_HPP_

#include <map>
#include <string>
#include <vector>

#include "rclcpp/parameter.hpp"
#include "rclcpp/parameter_value.hpp"
#include "rclcpp/visibility_control.hpp"

namespace rclcpp
{
namespace detail
{

/// The parameter values a node starts with, from the command line and its options.
/**
 * \param[in] node_fqn the node's fully qualified name after remapping, e.g. "/ns/node".
 * \param[in] parameter_arguments the parameter tokens of the ROS arguments in command-line order,
 *   global arguments first, then the node's own: "-p"/"--param" followed by a rule
 *   `[node:]name:=value`, and "--params-file" followed by a YAML file path.
 * \param[in] parameter_overrides NodeOptions::parameter_overrides; they win over everything.
 * \return parameter name to value; a later rule or file entry replaces an earlier one.
 * \throws rclcpp::exceptions::InvalidParametersException for a malformed rule, an unreadable or
 *   malformed file (the message names the file and line), or a value of no parameter type.
 */
RCLCPP_PUBLIC
std::map<std::string, ParameterValue> resolve_parameter_overrides(
  const std::string & node_fqn,
  const std::vector<std::string> & parameter_arguments,
  const std::vector<Parameter> & parameter_overrides);

/// The value of one `-p` rule's right-hand side, typed as ROS types YAML scalars and sequences.
/**
 * `true`/`yes`/`on` (and the other YAML 1.1 words) are bools, whatever strtol reads whole is an
 * integer, `.nan`/`.inf` or whatever strtod reads whole is a double, anything else a string; quoted
 * text is always a string; `[a, b]` is an array whose elements must share one type.
 * \throws rclcpp::exceptions::InvalidParametersException for an empty value, a map, or a mixed
 *   or nested sequence.
 */
RCLCPP_PUBLIC
ParameterValue parse_parameter_value(const std::string & yaml_text);

}  // namespace detail
}  // namespace rclcpp

#endif  // RCLCPP__DETAIL__PARAMETER_OVERRIDES_HPP_
