// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rclcpp/parameter.hpp"

#include <string>
#include <vector>

#include "rclcpp/node_interfaces/node_parameters.hpp"

namespace rclcpp
{

// A default parameter has an empty name and an unset value.
Parameter::Parameter() = default;

// A name with an unset value; NodeParameters returns this shape for undeclared names when
// undeclared parameters are allowed.
Parameter::Parameter(const std::string & name) : name_(name)
{
}

Parameter::Parameter(const std::string & name, const ParameterValue & value)
: name_(name), value_(value)
{
}

// Takes the name from the descriptor, which declare_with_type and set_parameters_atomically always
// fill in.
Parameter::Parameter(const node_interfaces::ParameterInfo & parameter_info)
: Parameter(parameter_info.descriptor.name, parameter_info.value)
{
}

bool Parameter::operator==(const Parameter & rhs) const
{
  // Both name and value must match; two values of different types are compared by ParameterValue's
  // own equality.
  return name_ == rhs.name_ && value_ == rhs.value_;
}

bool Parameter::operator!=(const Parameter & rhs) const
{
  return !(*this == rhs);
}

ParameterType Parameter::get_type() const
{
  // A parameter's type is always that of its current value.
  return value_.get_type();
}

std::string Parameter::get_type_name() const
{
  return to_string(get_type());
}

const std::string & Parameter::get_name() const
{
  return name_;
}

rcl_interfaces::msg::ParameterValue Parameter::get_value_message() const
{
  return value_.to_value_msg();
}

const ParameterValue & Parameter::get_parameter_value() const
{
  return value_;
}

bool Parameter::as_bool() const
{
  // Each as_ accessor asks get_value for one fixed type; what happens on a mismatch is decided
  // there.
  return get_value<PARAMETER_BOOL>();
}

int64_t Parameter::as_int() const
{
  return get_value<PARAMETER_INTEGER>();
}

double Parameter::as_double() const
{
  return get_value<PARAMETER_DOUBLE>();
}

const std::string & Parameter::as_string() const
{
  return get_value<PARAMETER_STRING>();
}

const std::vector<uint8_t> & Parameter::as_byte_array() const
{
  return get_value<PARAMETER_BYTE_ARRAY>();
}

const std::vector<bool> & Parameter::as_bool_array() const
{
  return get_value<PARAMETER_BOOL_ARRAY>();
}

const std::vector<int64_t> & Parameter::as_integer_array() const
{
  return get_value<PARAMETER_INTEGER_ARRAY>();
}

const std::vector<double> & Parameter::as_double_array() const
{
  return get_value<PARAMETER_DOUBLE_ARRAY>();
}

const std::vector<std::string> & Parameter::as_string_array() const
{
  return get_value<PARAMETER_STRING_ARRAY>();
}

Parameter Parameter::from_parameter_msg(const rcl_interfaces::msg::Parameter & parameter)
{
  // The wire value is converted through ParameterValue's message constructor; any error from it
  // reaches the caller.
  return Parameter(parameter.name, ParameterValue(parameter.value));
}

rcl_interfaces::msg::Parameter Parameter::to_parameter_msg() const
{
  rcl_interfaces::msg::Parameter message;
  message.name = name_;
  // The value is converted back to its message form on each call.
  message.value = value_.to_value_msg();
  return message;
}

std::string Parameter::value_to_string() const
{
  return to_string(value_);
}

std::string _to_json_dict_entry(const Parameter & param)
{
  // Builds one entry, "name": {"type": ..., "value": ...}, with both type and value written as
  // text.
  return "\"" + param.get_name() + "\": {\"type\": \"" + param.get_type_name() +
         "\", \"value\": \"" + param.value_to_string() + "\"}";
}

std::ostream & operator<<(std::ostream & os, const Parameter & param)
{
  return os << "{" << _to_json_dict_entry(param) << "}";
}

std::ostream & operator<<(std::ostream & os, const std::vector<Parameter> & parameters)
{
  os << "{";
  for (size_t i = 0; i < parameters.size(); ++i) {
    // Entries are separated by ", " and wrapped in one pair of braces; an empty vector prints
    // "{}".
    os << (i > 0 ? ", " : "") << _to_json_dict_entry(parameters[i]);
  }
  return os << "}";
}

}  // namespace rclcpp
