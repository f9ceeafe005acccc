// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rclcpp/parameter_value.hpp"

#include <sstream>
#include <string>
#include <vector>

namespace rclcpp
{

// Maps each enumerator to its name; a value outside the enumerators, such as an integer cast to
// ParameterType, falls out of the switch and gets "unknown type".
std::string to_string(const ParameterType type)
{
  switch (type) {
    case PARAMETER_NOT_SET:
      return "not set";
    case PARAMETER_BOOL:
      return "bool";
    case PARAMETER_INTEGER:
      return "integer";
    case PARAMETER_DOUBLE:
      return "double";
    case PARAMETER_STRING:
      return "string";
    case PARAMETER_BYTE_ARRAY:
      return "byte_array";
    case PARAMETER_BOOL_ARRAY:
      return "bool_array";
    case PARAMETER_INTEGER_ARRAY:
      return "integer_array";
    case PARAMETER_DOUBLE_ARRAY:
      return "double_array";
    case PARAMETER_STRING_ARRAY:
      return "string_array";
  }
  return "unknown type";
}

std::ostream & operator<<(std::ostream & os, const ParameterType type)
{
  return os << to_string(type);
}

// Builds a message such as "expected [integer] got [string]" from the type names above.
ParameterTypeException::ParameterTypeException(ParameterType expected, ParameterType actual)
: std::runtime_error("expected [" + to_string(expected) + "] got [" + to_string(actual) + "]")
{
}

// A default-constructed value holds no data, and its type reads as not set.
ParameterValue::ParameterValue()
{
  value_.type = PARAMETER_NOT_SET;
}

// Copies the whole message, including the fields of types other than the one its type selects.
ParameterValue::ParameterValue(const rcl_interfaces::msg::ParameterValue & value) : value_(value)
{
  // A message from the wire may carry any byte as its type; refuse it rather than store a value
  // that no getter can ever read.
  if (value.type > PARAMETER_STRING_ARRAY) {
    throw std::runtime_error(
      "unknown parameter type " + std::to_string(static_cast<int>(value.type)) +
      " in parameter value message");
  }
}

ParameterValue::ParameterValue(const bool bool_value)
{
  value_.type = PARAMETER_BOOL;
  value_.bool_value = bool_value;
}

// Delegates so that a plain int literal lands on the 64-bit integer type instead of being
// ambiguous between the numeric overloads.
ParameterValue::ParameterValue(const int int_value)
: ParameterValue(static_cast<int64_t>(int_value))
{
}

ParameterValue::ParameterValue(const int64_t int_value)
{
  value_.type = PARAMETER_INTEGER;
  value_.integer_value = int_value;
}

// A float is widened and stored as a double, so its type is PARAMETER_DOUBLE.
ParameterValue::ParameterValue(const float double_value)
: ParameterValue(static_cast<double>(double_value))
{
}

ParameterValue::ParameterValue(const double double_value)
{
  value_.type = PARAMETER_DOUBLE;
  value_.double_value = double_value;
}

ParameterValue::ParameterValue(const std::string & string_value)
{
  value_.type = PARAMETER_STRING;
  value_.string_value = string_value;
}

// Without this overload a string literal would pick the bool constructor, since the
// pointer-to-bool conversion beats the user-defined conversion to std::string.
ParameterValue::ParameterValue(const char * string_value)
: ParameterValue(std::string(string_value))
{
}

ParameterValue::ParameterValue(const std::vector<uint8_t> & byte_array_value)
{
  value_.type = PARAMETER_BYTE_ARRAY;
  value_.byte_array_value = byte_array_value;
}

ParameterValue::ParameterValue(const std::vector<bool> & bool_array_value)
{
  value_.type = PARAMETER_BOOL_ARRAY;
  value_.bool_array_value = bool_array_value;
}

// Each int is widened to int64_t one by one, because the message field holds 64-bit integers.
ParameterValue::ParameterValue(const std::vector<int> & int_array_value)
{
  value_.type = PARAMETER_INTEGER_ARRAY;
  value_.integer_array_value.assign(int_array_value.begin(), int_array_value.end());
}

ParameterValue::ParameterValue(const std::vector<int64_t> & int_array_value)
{
  value_.type = PARAMETER_INTEGER_ARRAY;
  value_.integer_array_value = int_array_value;
}

// Each float is widened to double, so the stored type is PARAMETER_DOUBLE_ARRAY.
ParameterValue::ParameterValue(const std::vector<float> & double_array_value)
{
  value_.type = PARAMETER_DOUBLE_ARRAY;
  value_.double_array_value.assign(double_array_value.begin(), double_array_value.end());
}

ParameterValue::ParameterValue(const std::vector<double> & double_array_value)
{
  value_.type = PARAMETER_DOUBLE_ARRAY;
  value_.double_array_value = double_array_value;
}

ParameterValue::ParameterValue(const std::vector<std::string> & string_array_value)
{
  value_.type = PARAMETER_STRING_ARRAY;
  value_.string_array_value = string_array_value;
}

ParameterType ParameterValue::get_type() const
{
  // Reinterprets the stored type byte; the message constructor refuses bytes past
  // PARAMETER_STRING_ARRAY, so the result is always a known enumerator.
  return static_cast<ParameterType>(value_.type);
}

rcl_interfaces::msg::ParameterValue ParameterValue::to_value_msg() const
{
  return value_;
}

bool ParameterValue::operator==(const ParameterValue & rhs) const
{
  // Compares the stored messages as a whole, not only the field the type selects.
  return value_ == rhs.value_;
}

bool ParameterValue::operator!=(const ParameterValue & rhs) const
{
  return !(*this == rhs);
}

void ParameterValue::check_type(const ParameterType expected) const
{
  // Throws ParameterTypeException naming both types when the stored type is not the expected one.
  if (get_type() != expected) {
    throw ParameterTypeException(expected, get_type());
  }
}

namespace
{

// Formats a vector as "[a, b, c]"; an empty vector gives "[]".
template<typename T>
std::string array_to_string(const std::vector<T> & values, std::ios::fmtflags flags = std::ios::dec)
{
  std::ostringstream out;
  // setf with the basefield mask keeps only the base bits of flags, so std::ios::boolalpha is
  // dropped here and set separately below. With no base bit set, integers print in decimal.
  out.setf(flags, std::ios::basefield);
  if (flags & std::ios::boolalpha) {
    out << std::boolalpha;
  }
  // showbase only marks hexadecimal output, for example bytes {10, 255} print as "[0xa, 0xff]".
  // Decimal integers get no prefix.
  out << std::showbase << "[";
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) {
      out << ", ";
    }
    // Bytes print as numbers, never as characters.
    if constexpr (std::is_same<T, uint8_t>::value) {
      out << static_cast<int>(values[i]);
    } else {
      // Doubles use the stream's default format, so 1.5 prints as "1.5", unlike the scalar case
      // below.
      out << values[i];
    }
  }
  out << "]";
  return out.str();
}

}  // namespace

std::string to_string(const ParameterValue & value)
{
  switch (value.get_type()) {
    case PARAMETER_NOT_SET:
      return "not set";
    case PARAMETER_BOOL:
      // Strings print without quotes, so a string "true" and a bool true both give "true".
      return value.get<bool>() ? "true" : "false";
    case PARAMETER_INTEGER:
      return std::to_string(value.get<int64_t>());
    case PARAMETER_DOUBLE:
      // std::to_string prints six fixed decimals, so 1.5 becomes "1.500000".
      return std::to_string(value.get<double>());
    case PARAMETER_STRING:
      return value.get<std::string>();
    case PARAMETER_BYTE_ARRAY:
      return array_to_string(value.get<std::vector<uint8_t>>(), std::ios::hex);
    case PARAMETER_BOOL_ARRAY:
      return array_to_string(value.get<std::vector<bool>>(), std::ios::boolalpha);
    case PARAMETER_INTEGER_ARRAY:
      return array_to_string(value.get<std::vector<int64_t>>());
    case PARAMETER_DOUBLE_ARRAY:
      return array_to_string(value.get<std::vector<double>>());
    case PARAMETER_STRING_ARRAY:
      return array_to_string(value.get<std::vector<std::string>>());
  }
  return "unknown type";
}

}  // namespace rclcpp
