// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__PARAMETER_VALUE_HPP_
#define RCLCPP__PARAMETER_VALUE_HPP_

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "rcl_interfaces/msg/parameter_type.hpp"
#include "rcl_interfaces/msg/parameter_value.hpp"
#include "rclcpp/visibility_control.hpp"

namespace rclcpp
{

/// The types a parameter can hold; the values are those of rcl_interfaces/msg/ParameterType.
enum ParameterType : uint8_t {
  // Each enumerator equals the matching message constant, so a static_cast between ParameterType
  // and the message's type byte keeps its meaning in both directions.
  PARAMETER_NOT_SET = rcl_interfaces::msg::ParameterType::PARAMETER_NOT_SET,
  PARAMETER_BOOL = rcl_interfaces::msg::ParameterType::PARAMETER_BOOL,
  PARAMETER_INTEGER = rcl_interfaces::msg::ParameterType::PARAMETER_INTEGER,
  PARAMETER_DOUBLE = rcl_interfaces::msg::ParameterType::PARAMETER_DOUBLE,
  PARAMETER_STRING = rcl_interfaces::msg::ParameterType::PARAMETER_STRING,
  PARAMETER_BYTE_ARRAY = rcl_interfaces::msg::ParameterType::PARAMETER_BYTE_ARRAY,
  PARAMETER_BOOL_ARRAY = rcl_interfaces::msg::ParameterType::PARAMETER_BOOL_ARRAY,
  PARAMETER_INTEGER_ARRAY = rcl_interfaces::msg::ParameterType::PARAMETER_INTEGER_ARRAY,
  PARAMETER_DOUBLE_ARRAY = rcl_interfaces::msg::ParameterType::PARAMETER_DOUBLE_ARRAY,
  PARAMETER_STRING_ARRAY = rcl_interfaces::msg::ParameterType::PARAMETER_STRING_ARRAY,
};

/// The name ROS tools print for a parameter type ("not set", "bool", "integer", "double", ...).
RCLCPP_PUBLIC
std::string to_string(ParameterType type);

RCLCPP_PUBLIC
std::ostream & operator<<(std::ostream & os, ParameterType type);

/// Thrown when a value is read as another type than the one it holds.
class RCLCPP_PUBLIC ParameterTypeException : public std::runtime_error
{
public:
  /// The message reads "expected [<expected>] got [<actual>]".
  ParameterTypeException(ParameterType expected, ParameterType actual);
};

/// A parameter value: one of the types of ParameterType, or nothing (PARAMETER_NOT_SET).
class RCLCPP_PUBLIC ParameterValue
{
public:
  /// An empty value of type PARAMETER_NOT_SET.
  ParameterValue();
  explicit ParameterValue(const rcl_interfaces::msg::ParameterValue & value);
  explicit ParameterValue(const bool bool_value);
  // Without this overload an int argument, such as ParameterValue(5), would be ambiguous between
  // the bool, int64_t and double constructors, since each needs a conversion of the same rank.
  explicit ParameterValue(const int int_value);
  explicit ParameterValue(const int64_t int_value);
  explicit ParameterValue(const float double_value);
  explicit ParameterValue(const double double_value);
  explicit ParameterValue(const std::string & string_value);
  // Without this overload a string literal would pick the bool constructor, because
  // pointer-to-bool is a standard conversion and beats the user-defined conversion to std::string.
  explicit ParameterValue(const char * string_value);
  explicit ParameterValue(const std::vector<uint8_t> & byte_array_value);
  explicit ParameterValue(const std::vector<bool> & bool_array_value);
  // A std::vector<int> has no conversion to std::vector<int64_t>, so each element type needs its
  // own overload; the same holds for the float and double vectors below.
  explicit ParameterValue(const std::vector<int> & int_array_value);
  explicit ParameterValue(const std::vector<int64_t> & int_array_value);
  explicit ParameterValue(const std::vector<float> & double_array_value);
  explicit ParameterValue(const std::vector<double> & double_array_value);
  explicit ParameterValue(const std::vector<std::string> & string_array_value);

  ParameterType get_type() const;

  /// The value as the message that parameter services and events carry.
  rcl_interfaces::msg::ParameterValue to_value_msg() const;

  bool operator==(const ParameterValue & rhs) const;
  bool operator!=(const ParameterValue & rhs) const;

  /// The value as the storage type of `type`; throws ParameterTypeException on another type.
  template<ParameterType type>
  typename std::enable_if<type == PARAMETER_BOOL, const bool &>::type get() const
  {
    // The type check runs before the field is read, so a mismatch throws instead of returning the
    // field of another type. The returned reference points into value_ and stays valid only while
    // this object lives unchanged.
    check_type(PARAMETER_BOOL);
    return value_.bool_value;
  }

  // Each get<ParameterType> template is disabled by enable_if except for its own enumerator, so
  // for any of the nine types exactly one is viable and its return type follows from the template
  // argument; get<PARAMETER_NOT_SET>() matches none and does not compile.
  template<ParameterType type>
  typename std::enable_if<type == PARAMETER_INTEGER, const int64_t &>::type get() const
  {
    check_type(PARAMETER_INTEGER);
    return value_.integer_value;
  }

  template<ParameterType type>
  typename std::enable_if<type == PARAMETER_DOUBLE, const double &>::type get() const
  {
    check_type(PARAMETER_DOUBLE);
    return value_.double_value;
  }

  template<ParameterType type>
  typename std::enable_if<type == PARAMETER_STRING, const std::string &>::type get() const
  {
    check_type(PARAMETER_STRING);
    return value_.string_value;
  }

  template<ParameterType type>
  typename std::enable_if<type == PARAMETER_BYTE_ARRAY, const std::vector<uint8_t> &>::type get()
    const
  {
    check_type(PARAMETER_BYTE_ARRAY);
    return value_.byte_array_value;
  }

  template<ParameterType type>
  typename std::enable_if<type == PARAMETER_BOOL_ARRAY, const std::vector<bool> &>::type get() const
  {
    check_type(PARAMETER_BOOL_ARRAY);
    return value_.bool_array_value;
  }

  template<ParameterType type>

  typename std::enable_if<type == PARAMETER_INTEGER_ARRAY, const std::vector<int64_t> &>::type get()
    const
  {
    check_type(PARAMETER_INTEGER_ARRAY);
    return value_.integer_array_value;
  }

  template<ParameterType type>

  typename std::enable_if<type == PARAMETER_DOUBLE_ARRAY, const std::vector<double> &>::type get()
    const
  {
    check_type(PARAMETER_DOUBLE_ARRAY);
    return value_.double_array_value;
  }

  template<ParameterType type>

  typename std::enable_if<type == PARAMETER_STRING_ARRAY, const std::vector<std::string> &>::type
  get() const
  {
    check_type(PARAMETER_STRING_ARRAY);
    return value_.string_array_value;
  }

  /// The value as a C++ type; integers of any width read the stored int64, floats the double.
  template<typename T>
  typename std::enable_if<std::is_same<T, bool>::value, const bool &>::type get() const
  {
    return get<PARAMETER_BOOL>();
  }

  // bool is excluded because std::is_integral<bool> holds; without the exclusion get<bool>() would
  // match both this overload and the one above and be ambiguous. Any other width reads the stored
  // int64: with 300 stored, assigning get<uint8_t>() to a uint8_t yields 300 mod 256 = 44.
  template<typename T>
  typename std::
    enable_if<std::is_integral<T>::value && !std::is_same<T, bool>::value, const int64_t &>::type
    get() const
  {
    return get<PARAMETER_INTEGER>();
  }

  template<typename T>
  typename std::enable_if<std::is_floating_point<T>::value, const double &>::type get() const
  {
    // get<float>() still returns the stored double, so the caller's assignment to a float rounds
    // it.
    return get<PARAMETER_DOUBLE>();
  }

  template<typename T>
  typename std::enable_if<std::is_convertible<T, std::string>::value, const std::string &>::type
  get() const
  {
    // Any type convertible to std::string selects this overload, so get<const char *>() also
    // returns the stored std::string.
    return get<PARAMETER_STRING>();
  }

  template<typename T>
  typename std::enable_if<
    std::is_convertible<T, const std::vector<uint8_t> &>::value,
    const std::vector<uint8_t> &>::type
  get() const
  {
    return get<PARAMETER_BYTE_ARRAY>();
  }

  template<typename T>
  typename std::enable_if<
    std::is_convertible<T, const std::vector<bool> &>::value,
    const std::vector<bool> &>::type
  get() const
  {
    return get<PARAMETER_BOOL_ARRAY>();
  }

  // Either vector type selects the integer array, and the result is always the stored
  // std::vector<int64_t>, never a std::vector<int>; the caller must copy the elements to narrow
  // them.
  template<typename T>
  typename std::enable_if<
    std::is_convertible<T, const std::vector<int> &>::value ||
      std::is_convertible<T, const std::vector<int64_t> &>::value,
    const std::vector<int64_t> &>::type
  get() const
  {
    return get<PARAMETER_INTEGER_ARRAY>();
  }

  // Likewise, get<std::vector<float>>() returns the stored std::vector<double>.
  template<typename T>
  typename std::enable_if<
    std::is_convertible<T, const std::vector<float> &>::value ||
      std::is_convertible<T, const std::vector<double> &>::value,
    const std::vector<double> &>::type
  get() const
  {
    return get<PARAMETER_DOUBLE_ARRAY>();
  }

  template<typename T>
  typename std::enable_if<
    std::is_convertible<T, const std::vector<std::string> &>::value,
    const std::vector<std::string> &>::type
  get() const
  {
    return get<PARAMETER_STRING_ARRAY>();
  }

private:
  // Every get<ParameterType> calls this first with its own enumerator.
  void check_type(ParameterType expected) const;

  // This one message holds a field for every type; each get method reads the field that matches
  // its type.
  rcl_interfaces::msg::ParameterValue value_;
};

/// The value as ROS tools print it: "true", "42", "2.5", "text", "[1, 2, 3]", "not set".
RCLCPP_PUBLIC
std::string to_string(const ParameterValue & value);

}  // namespace rclcpp

#endif  // RCLCPP__PARAMETER_VALUE_HPP_
