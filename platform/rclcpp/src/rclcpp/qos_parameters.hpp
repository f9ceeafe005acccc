// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__QOS_PARAMETERS_HPP_
#define RCLCPP__QOS_PARAMETERS_HPP_

#include <string>

#include "rclcpp/node_interfaces/node_parameters_interface.hpp"
#include "rclcpp/qos.hpp"

namespace rclcpp
{
namespace detail
{

/// Shows the QoS of one of the node's own endpoints as read-only parameters, named and described
/// as rclcpp's QoS overriding options declare them: "qos_overrides.<topic>.<entity>.<policy>"
/// for depth, durability, history and reliability, described as
/// "qos policy {<policy>} for <entity> {<topic>}". `entity` is "publisher" or "subscription".
/// They show the QoS in use: overrides are not applied. Parameters already declared (e.g. from
/// overrides) are left as they are.
void declare_qos_parameters(
  rclcpp::node_interfaces::NodeParametersInterface & parameters,
  const std::string & topic_name,
  const std::string & entity,
  const rclcpp::QoS & qos);

}  // namespace detail
}  // namespace rclcpp

#endif  // RCLCPP__QOS_PARAMETERS_HPP_
