// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH__SRC__DECLARE_AND_GET_HPP_
#define BRINKWATCH__SRC__DECLARE_AND_GET_HPP_

#include <memory>
#include <string>

#include "rcl_interfaces/msg/parameter_descriptor.hpp"
#include "rclcpp/node_interfaces/node_parameters_interface.hpp"
#include "rclcpp/parameter_value.hpp"

namespace safe_guardian
{

/// Declares `name` with `default_value` unless it is declared already, then reads it as T.
/**
 * Launch overrides win over the default. The type is fixed by the default, so a value of another
 * type makes the read throw rclcpp::exceptions::InvalidParameterTypeException, which is left to
 * the caller.
 */
template<typename T>
T declare_and_get(
  std::shared_ptr<rclcpp::node_interfaces::NodeParametersInterface> node_parameters,
  const std::string & name,
  const T & default_value,
  const rcl_interfaces::msg::ParameterDescriptor & descriptor)
{
  if (!node_parameters->has_parameter(name)) {
    node_parameters->declare_parameter(
      name, rclcpp::ParameterValue(default_value), descriptor, false);
  }
  return static_cast<T>(node_parameters->get_parameter(name).get_value<T>());
}

}  // namespace safe_guardian

#endif  // BRINKWATCH__SRC__DECLARE_AND_GET_HPP_
