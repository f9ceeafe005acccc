// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__NODE_INTERFACES__NODE_PARAMETERS_INTERFACE_HPP_
#define RCLCPP__NODE_INTERFACES__NODE_PARAMETERS_INTERFACE_HPP_

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rcl_interfaces/msg/list_parameters_result.hpp"
#include "rcl_interfaces/msg/parameter_descriptor.hpp"
#include "rcl_interfaces/msg/set_parameters_result.hpp"
#include "rclcpp/macros.hpp"
#include "rclcpp/parameter.hpp"
#include "rclcpp/visibility_control.hpp"

namespace rclcpp
{
namespace node_interfaces
{

/// Keeps a callback registered with add_on_set_parameters_callback alive; dropping it removes it.
struct OnSetParametersCallbackHandle
{
  RCLCPP_SMART_PTR_DEFINITIONS(OnSetParametersCallbackHandle)

  /// Decides whether a set of new values is accepted; a result with `successful` false vetoes it.
  using OnParametersSetCallbackType =
    std::function<rcl_interfaces::msg::SetParametersResult(const std::vector<rclcpp::Parameter> &)>;

  OnParametersSetCallbackType callback;
};

/// The parameters part of a node: declaration, reads, writes and their descriptions.
/**
 * A parameter must be declared before use. Unless its descriptor allows dynamic typing, its type is
 * fixed by its initial value, and a write of another type is refused.
 */
class RCLCPP_PUBLIC NodeParametersInterface
{
public:
  RCLCPP_SMART_PTR_ALIASES_ONLY(NodeParametersInterface)

  using OnParametersSetCallbackType = OnSetParametersCallbackHandle::OnParametersSetCallbackType;

  virtual ~NodeParametersInterface() = default;

  /// Declares a parameter; its initial value is the override given at start, else `default_value`.
  /**
   * \return the value the parameter now holds.
   * \throws rclcpp::exceptions::ParameterAlreadyDeclaredException if already declared.
   * \throws rclcpp::exceptions::InvalidParametersException if the name is empty.
   * \throws rclcpp::exceptions::InvalidParameterTypeException if the initial value has no type
   *   (and typing is static) or the override's type differs from the default's.
   * \throws rclcpp::exceptions::InvalidParameterValueException if the value is refused otherwise
   *   (range, a set-parameters callback).
   */
  virtual const rclcpp::ParameterValue & declare_parameter(
    const std::string & name,
    const rclcpp::ParameterValue & default_value,
    const rcl_interfaces::msg::ParameterDescriptor & parameter_descriptor =
      rcl_interfaces::msg::ParameterDescriptor(),
    bool ignore_override = false) = 0;

  /// Declares a statically typed parameter that has no value unless an override provides one.
  /**
   * \throws std::invalid_argument if `type` is PARAMETER_NOT_SET or the descriptor asks for
   *   dynamic typing; otherwise as the overload with a default value.
   */
  virtual const rclcpp::ParameterValue & declare_parameter(
    const std::string & name,
    rclcpp::ParameterType type,
    const rcl_interfaces::msg::ParameterDescriptor & parameter_descriptor =
      rcl_interfaces::msg::ParameterDescriptor(),
    bool ignore_override = false) = 0;

  /// \throws rclcpp::exceptions::ParameterNotDeclaredException,
  ///   rclcpp::exceptions::ParameterImmutableException (read-only),
  ///   rclcpp::exceptions::InvalidParameterTypeException (statically typed).
  virtual void undeclare_parameter(const std::string & name) = 0;

  virtual bool has_parameter(const std::string & name) const = 0;

  /// Sets each parameter on its own; one result per parameter, in order.
  /// \throws rclcpp::exceptions::ParameterNotDeclaredException for an undeclared name.
  virtual std::vector<rcl_interfaces::msg::SetParametersResult> set_parameters(
    const std::vector<rclcpp::Parameter> & parameters) = 0;

  /// Sets all parameters or, if any one is refused, none of them.
  /// \throws rclcpp::exceptions::ParameterNotDeclaredException for an undeclared name.
  virtual rcl_interfaces::msg::SetParametersResult set_parameters_atomically(
    const std::vector<rclcpp::Parameter> & parameters) = 0;

  /// \throws rclcpp::exceptions::ParameterNotDeclaredException for an undeclared name.
  virtual std::vector<rclcpp::Parameter> get_parameters(
    const std::vector<std::string> & names) const = 0;

  /// \throws rclcpp::exceptions::ParameterNotDeclaredException if not declared.
  /// \throws rclcpp::exceptions::ParameterUninitializedException if declared without a value.
  virtual rclcpp::Parameter get_parameter(const std::string & name) const = 0;

  /// \return false (and leaves `parameter` alone) if the parameter is not declared.
  virtual bool get_parameter(const std::string & name, rclcpp::Parameter & parameter) const = 0;

  /// Collects the parameters named "<prefix>.<rest>" under the key "<rest>".
  /// \return true if any was found.
  virtual bool get_parameters_by_prefix(
    const std::string & prefix, std::map<std::string, rclcpp::Parameter> & parameters) const = 0;

  /// \throws rclcpp::exceptions::ParameterNotDeclaredException for an undeclared name.
  virtual std::vector<rcl_interfaces::msg::ParameterDescriptor> describe_parameters(
    const std::vector<std::string> & names) const = 0;

  /// \throws rclcpp::exceptions::ParameterNotDeclaredException for an undeclared name.
  virtual std::vector<uint8_t> get_parameter_types(
    const std::vector<std::string> & names) const = 0;

  /// Names (and their dotted prefixes) below the given prefixes, at most `depth` levels deep
  /// (0 = any depth).
  virtual rcl_interfaces::msg::ListParametersResult list_parameters(
    const std::vector<std::string> & prefixes, uint64_t depth) const = 0;

  /// Registers a callback that may veto new values; the newest callback is asked first.
  virtual OnSetParametersCallbackHandle::SharedPtr add_on_set_parameters_callback(
    OnParametersSetCallbackType callback) = 0;

  /// \throws std::runtime_error if the handle is not registered.
  virtual void remove_on_set_parameters_callback(
    const OnSetParametersCallbackHandle * const handler) = 0;

  /// The values given at start (command line, params files, NodeOptions), by parameter name.
  virtual const std::map<std::string, rclcpp::ParameterValue> & get_parameter_overrides() const = 0;
};

}  // namespace node_interfaces
}  // namespace rclcpp

#endif  // RCLCPP__NODE_INTERFACES__NODE_PARAMETERS_INTERFACE_HPP_
