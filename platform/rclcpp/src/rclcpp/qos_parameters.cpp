// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "qos_parameters.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "rcl_interfaces/msg/parameter_descriptor.hpp"

namespace rclcpp
{
namespace detail
{
namespace
{

// The names match the values the QoS override parameters use. Anything outside the enumerators
// gives "unknown".
const char * policy_name(rclcpp::HistoryPolicy policy)
{
  switch (policy) {
    case rclcpp::HistoryPolicy::KeepLast:
      return "keep_last";
    case rclcpp::HistoryPolicy::KeepAll:
      return "keep_all";
    case rclcpp::HistoryPolicy::SystemDefault:
      return "system_default";
    default:
      return "unknown";
  }
}

const char * policy_name(rclcpp::ReliabilityPolicy policy)
{
  switch (policy) {
    case rclcpp::ReliabilityPolicy::Reliable:
      return "reliable";
    case rclcpp::ReliabilityPolicy::BestEffort:
      return "best_effort";
    case rclcpp::ReliabilityPolicy::SystemDefault:
      return "system_default";
    default:
      return "unknown";
  }
}

const char * policy_name(rclcpp::DurabilityPolicy policy)
{
  switch (policy) {
    case rclcpp::DurabilityPolicy::Volatile:
      return "volatile";
    case rclcpp::DurabilityPolicy::TransientLocal:
      return "transient_local";
    case rclcpp::DurabilityPolicy::SystemDefault:
      return "system_default";
    default:
      return "unknown";
  }
}

}  // namespace

void declare_qos_parameters(
  rclcpp::node_interfaces::NodeParametersInterface & parameters,
  const std::string & topic_name,
  const std::string & entity,
  const rclcpp::QoS & qos)
{
  // Depth is cast to int64_t because integer parameters are 64-bit; keep-all shows a depth of 0.
  // The policy names go through the const char * constructor, so they become string parameters.
  const std::vector<std::pair<const char *, ParameterValue>> policies = {
    {"depth", ParameterValue(static_cast<int64_t>(qos.depth()))},
    {"durability", ParameterValue(policy_name(qos.durability()))},
    {"history", ParameterValue(policy_name(qos.history()))},
    {"reliability", ParameterValue(policy_name(qos.reliability()))},
  };
  for (const auto & [policy, value] : policies) {
    // For example topic "/chatter", entity "publisher" and policy "depth" give
    // "qos_overrides./chatter.publisher.depth".
    const std::string name = "qos_overrides." + topic_name + "." + entity + "." + policy;
    if (parameters.has_parameter(name)) {
      // An existing parameter keeps its value and descriptor, and the next policy is tried.
      continue;
    }
    rcl_interfaces::msg::ParameterDescriptor descriptor;
    descriptor.description =
      std::string("qos policy {") + policy + "} for " + entity + " {" + topic_name + "}";
    // Read-only, so the parameter can only report the QoS and later attempts to set it are
    // refused.
    descriptor.read_only = true;
    parameters.declare_parameter(name, value, descriptor, true);
  }
}

}  // namespace detail
}  // namespace rclcpp
