// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__PARAMETER_HPP_
#define RCLCPP__PARAMETER_HPP_

#include <cstdint>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "rcl_interfaces/msg/parameter.hpp"
#include "rclcpp/exceptions.hpp"
#include "rclcpp/parameter_value.hpp"
#include "rclcpp/visibility_control.hpp"

namespace rclcpp
{

namespace node_interfaces
{
struct ParameterInfo;
}  // namespace node_interfaces

/// A named parameter value, as the node's parameter store, services and events hand it out.
class RCLCPP_PUBLIC Parameter
{
public:
  /// A parameter with an empty name and no value.
  Parameter();

  /// A parameter with a name and no value (PARAMETER_NOT_SET).
  explicit Parameter(const std::string & name);

  Parameter(const std::string & name, const ParameterValue & value);

  /// A parameter from any value type ParameterValue can be built from.
  template<typename ValueTypeT>
  Parameter(const std::string & name, ValueTypeT value) : Parameter(name, ParameterValue(value))
  {
  }

  /// The value held in a node's parameter store, under the descriptor's name.
  explicit Parameter(const node_interfaces::ParameterInfo & parameter_info);

  bool operator==(const Parameter & rhs) const;
  bool operator!=(const Parameter & rhs) const;

  ParameterType get_type() const;

  /// The type as ROS tools name it, e.g. "double".
  std::string get_type_name() const;

  const std::string & get_name() const;

  rcl_interfaces::msg::ParameterValue get_value_message() const;

  const ParameterValue & get_parameter_value() const;

  /// The value as the storage type of `type`.
  /// \throws rclcpp::exceptions::InvalidParameterTypeException naming this parameter and both
  ///   types when the value is of another type.
  template<ParameterType type>
  decltype(auto) get_value() const
  {
    try {
      return value_.get<type>();
    } catch (const ParameterTypeException & ex) {
      throw exceptions::InvalidParameterTypeException(name_, ex.what());
    }
  }

  /// The value as a C++ type (`int` reads the stored 64-bit integer; `float` the double).
  /// ParameterValue and Parameter give the whole value and the parameter itself.
  /// \throws rclcpp::exceptions::InvalidParameterTypeException naming this parameter and both
  ///   types when the value is of another type.
  template<typename T>
  decltype(auto) get_value() const
  {
    if constexpr (std::is_same<T, ParameterValue>::value) {
      return get_parameter_value();
    } else if constexpr (std::is_same<T, Parameter>::value) {
      return static_cast<const Parameter &>(*this);
    } else {
      try {
        return value_.get<T>();
      } catch (const ParameterTypeException & ex) {
        throw exceptions::InvalidParameterTypeException(name_, ex.what());
      }
    }
  }

  bool as_bool() const;
  int64_t as_int() const;
  double as_double() const;
  const std::string & as_string() const;
  const std::vector<uint8_t> & as_byte_array() const;
  const std::vector<bool> & as_bool_array() const;
  const std::vector<int64_t> & as_integer_array() const;
  const std::vector<double> & as_double_array() const;
  const std::vector<std::string> & as_string_array() const;

  /// \throws std::runtime_error when the message carries an unknown type.
  static Parameter from_parameter_msg(const rcl_interfaces::msg::Parameter & parameter);

  rcl_interfaces::msg::Parameter to_parameter_msg() const;

  /// The value as ROS tools print it (see rclcpp::to_string(const ParameterValue &)).
  std::string value_to_string() const;

private:
  std::string name_;
  ParameterValue value_;
};

/// `"name": {"type": "<type>", "value": "<value>"}`, the form used by the stream operators.
RCLCPP_PUBLIC
std::string _to_json_dict_entry(const Parameter & param);

RCLCPP_PUBLIC
std::ostream & operator<<(std::ostream & os, const Parameter & param);

RCLCPP_PUBLIC
std::ostream & operator<<(std::ostream & os, const std::vector<Parameter> & parameters);

}  // namespace rclcpp

#endif  // RCLCPP__PARAMETER_HPP_
