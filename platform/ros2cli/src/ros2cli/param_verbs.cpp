// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "rcl_interfaces/msg/parameter_type.hpp"
#include "rcl_interfaces/srv/describe_parameters.hpp"
#include "rcl_interfaces/srv/get_parameters.hpp"
#include "rcl_interfaces/srv/list_parameters.hpp"
#include "rcl_interfaces/srv/set_parameters.hpp"
#include "rclcpp/detail/parameter_overrides.hpp"
#include "rclcpp/exceptions.hpp"
#include "ros2cli/parameter_format.hpp"
#include "ros2cli/verbs.hpp"

namespace ros2cli
{
namespace
{

using rcl_interfaces::msg::ParameterType;
using rcl_interfaces::msg::ParameterValue;
using rcl_interfaces::srv::DescribeParameters;
using rcl_interfaces::srv::GetParameters;
using rcl_interfaces::srv::ListParameters;
using rcl_interfaces::srv::SetParameters;

// Asks the node's list_parameters service for its names and sorts them, so the listing order does
// not depend on the node.
std::vector<std::string> list_parameter_names(RosSession & session, const std::string & node)
{
  auto response = session.call<ListParameters>(
    node + "/list_parameters", std::make_shared<ListParameters::Request>());
  std::vector<std::string> names = response->result.names;
  std::sort(names.begin(), names.end());
  return names;
}

// Sends every requested name in one GetParameters call; callers check how many values come back.
std::vector<ParameterValue> get_parameter_values(
  RosSession & session, const std::string & node, const std::vector<std::string> & names)
{
  auto request = std::make_shared<GetParameters::Request>();
  request->names = names;
  return session.call<GetParameters>(node + "/get_parameters", request)->values;
}

// Maps ParameterType codes to display names. PARAMETER_NOT_SET and any unknown code print as "not
// set".
std::string type_name(uint8_t type)
{
  switch (type) {
    case ParameterType::PARAMETER_BOOL:
      return "boolean";
    case ParameterType::PARAMETER_INTEGER:
      return "integer";
    case ParameterType::PARAMETER_DOUBLE:
      return "double";
    case ParameterType::PARAMETER_STRING:
      return "string";
    case ParameterType::PARAMETER_BYTE_ARRAY:
      return "byte array";
    case ParameterType::PARAMETER_BOOL_ARRAY:
      return "boolean array";
    case ParameterType::PARAMETER_INTEGER_ARRAY:
      return "integer array";
    case ParameterType::PARAMETER_DOUBLE_ARRAY:
      return "double array";
    case ParameterType::PARAMETER_STRING_ARRAY:
      return "string array";
    default:
      return "not set";
  }
}

// types starts as empty strings, so without --param-type each line is just "  name". Descriptors
// are matched to names by index, and names beyond the returned descriptors get no type suffix.
void print_parameter_names(
  RosSession & session, const std::string & node, bool with_types, std::ostream & out)
{
  const std::vector<std::string> names = list_parameter_names(session, node);
  std::vector<std::string> types(names.size());
  if (with_types) {
    auto request = std::make_shared<DescribeParameters::Request>();
    request->names = names;
    const auto descriptors =
      session.call<DescribeParameters>(node + "/describe_parameters", request)->descriptors;
    for (size_t i = 0; i < names.size() && i < descriptors.size(); ++i) {
      types[i] = " (type: " + type_name(descriptors[i].type) + ")";
    }
  }
  for (size_t i = 0; i < names.size(); ++i) {
    out << "  " << names[i] << types[i] << "\n";
  }
}

// With a node name, that node must exist, checked by require_node. Without one, every node
// offering a list_parameters service is printed under a "node:" heading. Other nodes are skipped
// without any message.
int list(const Invocation & invocation, RosSession & session, std::ostream & out)
{
  const bool include_hidden = invocation.has("--include-hidden-nodes");
  const bool with_types = invocation.has("--param-type");
  if (const auto node = invocation.positional("node_name")) {
    session.require_node(absolute_name(*node), include_hidden);
    print_parameter_names(session, absolute_name(*node), with_types, out);
    return 0;
  }
  session.collect_discovery();
  const auto services = session.service_names_and_types(include_hidden);
  for (const std::string & node : session.node_names(include_hidden)) {
    // Node names are absolute, so "/talker" is looked up as the service "/talker/list_parameters".
    if (services.count(node + "/list_parameters")) {
      out << node << ":\n";
      print_parameter_names(session, node, with_types, out);
    }
  }
  return 0;
}

int get(const Invocation & invocation, RosSession & session, std::ostream & out)
{
  const std::string node = absolute_name(*invocation.positional("node_name"));
  const std::string name = *invocation.positional("parameter_name");
  session.require_node(node, invocation.has("--include-hidden-nodes"));
  const std::vector<ParameterValue> values = get_parameter_values(session, node, {name});
  // A node answers an undeclared name with no value at all.
  if (values.empty()) {
    throw CommandError("Parameter not set: " + name);
  }
  // Only the first value is printed; --hide-type drops the type label.
  out << parameter_get_text(values.front(), invocation.has("--hide-type")) << "\n";
  return 0;
}

/// The value typed as YAML, as a parameter override on the command line would be; what the
/// parser refuses (mixed arrays, maps) is taken as the literal string, as ROS 2's tool does.
ParameterValue parse_value(const std::string & text)
{
  // For example, "true" becomes a boolean and "5" an integer. Text the parser rejects is sent as a
  // string parameter instead of failing.
  try {
    return rclcpp::detail::parse_parameter_value(text).to_value_msg();
  } catch (const rclcpp::exceptions::InvalidParametersException &) {
    ParameterValue value;
    value.type = ParameterType::PARAMETER_STRING;
    value.string_value = text;
    return value;
  }
}

// Sends exactly one parameter. The node's reason is appended after ": " only when non-empty. A
// refusal goes to err with exit code 1.
int set(const Invocation & invocation, RosSession & session, std::ostream & out, std::ostream & err)
{
  const std::string node = absolute_name(*invocation.positional("node_name"));
  session.require_node(node, invocation.has("--include-hidden-nodes"));
  auto request = std::make_shared<SetParameters::Request>();
  request->parameters.resize(1);
  request->parameters[0].name = *invocation.positional("parameter_name");
  request->parameters[0].value = parse_value(*invocation.positional("value"));
  const auto results = session.call<SetParameters>(node + "/set_parameters", request)->results;
  // Anything other than one result for the one parameter sent is reported as an error, not read.
  if (results.size() != 1) {
    throw CommandError(
      "Node " + node + " answered set_parameters with " + std::to_string(results.size()) +
      " results for one parameter");
  }
  const std::string reason = results[0].reason.empty() ? "" : ": " + results[0].reason;
  if (!results[0].successful) {
    err << "Setting parameter failed" << reason << "\n";
    return 1;
  }
  out << "Set parameter successful" << reason << "\n";
  return 0;
}

// Two separate calls, list then get, so the node can change between them; the size check below
// catches that.
int dump(const Invocation & invocation, RosSession & session, std::ostream & out)
{
  const std::string node = absolute_name(*invocation.positional("node_name"));
  session.require_node(node, invocation.has("--include-hidden-nodes"));
  const std::vector<std::string> names = list_parameter_names(session, node);
  const std::vector<ParameterValue> values = get_parameter_values(session, node, names);
  if (values.size() != names.size()) {
    throw CommandError(
      "Node " + node + " returned " + std::to_string(values.size()) + " values for " +
      std::to_string(names.size()) + " parameters; were parameters undeclared meanwhile?");
  }
  // Printed as Python's print() of yaml.dump, hence the empty line at the end.
  out << parameter_dump_yaml(node, names, values) << "\n";
  return 0;
}

}  // namespace

// Any verb other than list, get and set is treated as dump.
int run_param_verb(
  const Invocation & invocation, RosSession & session, std::ostream & out, std::ostream & err)
{
  if (invocation.verb == "list") {
    return list(invocation, session, out);
  }
  if (invocation.verb == "get") {
    return get(invocation, session, out);
  }
  if (invocation.verb == "set") {
    return set(invocation, session, out, err);
  }
  return dump(invocation, session, out);
}

}  // namespace ros2cli
