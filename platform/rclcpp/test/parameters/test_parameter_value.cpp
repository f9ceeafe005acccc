// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "rclcpp/exceptions.hpp"
#include "rclcpp/parameter.hpp"
#include "rclcpp/parameter_value.hpp"

namespace
{

// Each constructor picks the ROS type from the C++ type. The default is not set, int and int64_t
// both give integer, and float is widened to double. A vector of uint8_t gives a byte array,
// vector<int> an integer array and vector<float> a double array.
TEST(ParameterValue, ConstructorsChooseTheRosType)
{
  EXPECT_EQ(rclcpp::ParameterValue().get_type(), rclcpp::PARAMETER_NOT_SET);
  EXPECT_EQ(rclcpp::ParameterValue(true).get_type(), rclcpp::PARAMETER_BOOL);
  EXPECT_EQ(rclcpp::ParameterValue(5).get_type(), rclcpp::PARAMETER_INTEGER);
  EXPECT_EQ(rclcpp::ParameterValue(int64_t{5}).get_type(), rclcpp::PARAMETER_INTEGER);
  EXPECT_EQ(rclcpp::ParameterValue(1.5f).get_type(), rclcpp::PARAMETER_DOUBLE);
  EXPECT_EQ(rclcpp::ParameterValue(1.5).get_type(), rclcpp::PARAMETER_DOUBLE);
  // A string literal must not decay to bool.
  EXPECT_EQ(rclcpp::ParameterValue("text").get_type(), rclcpp::PARAMETER_STRING);
  EXPECT_EQ(rclcpp::ParameterValue(std::string("t")).get_type(), rclcpp::PARAMETER_STRING);
  EXPECT_EQ(
    rclcpp::ParameterValue(std::vector<uint8_t>{1}).get_type(), rclcpp::PARAMETER_BYTE_ARRAY);
  EXPECT_EQ(
    rclcpp::ParameterValue(std::vector<bool>{true}).get_type(), rclcpp::PARAMETER_BOOL_ARRAY);
  EXPECT_EQ(
    rclcpp::ParameterValue(std::vector<int>{1}).get_type(), rclcpp::PARAMETER_INTEGER_ARRAY);
  EXPECT_EQ(
    rclcpp::ParameterValue(std::vector<float>{1.f}).get_type(), rclcpp::PARAMETER_DOUBLE_ARRAY);
  EXPECT_EQ(
    rclcpp::ParameterValue(std::vector<std::string>{"a"}).get_type(),
    rclcpp::PARAMETER_STRING_ARRAY);
}

// Reading with the wrong type throws ParameterTypeException. The message gives the requested type
// first, then the stored one. An unset value throws too.
TEST(ParameterValue, WrongTypeReadNamesBothTypes)
{
  const rclcpp::ParameterValue value(int64_t{3});
  try {
    value.get<double>();
    FAIL() << "reading an integer as double must throw";
  } catch (const rclcpp::ParameterTypeException & ex) {
    EXPECT_STREQ(ex.what(), "expected [double] got [integer]");
  }
  EXPECT_THROW(value.get<bool>(), rclcpp::ParameterTypeException);
  EXPECT_THROW(value.get<std::string>(), rclcpp::ParameterTypeException);
  EXPECT_THROW(rclcpp::ParameterValue().get<int>(), rclcpp::ParameterTypeException);
}

// Converting to the message and back gives an equal value. A message whose type field holds a
// number the constructor does not accept throws std::runtime_error.
TEST(ParameterValue, MessageRoundTripAndUnknownWireType)
{
  const rclcpp::ParameterValue original(std::vector<double>{1.0, -2.5});
  EXPECT_EQ(rclcpp::ParameterValue(original.to_value_msg()), original);

  rcl_interfaces::msg::ParameterValue bogus;
  bogus.type = 42;
  EXPECT_THROW(rclcpp::ParameterValue{bogus}, std::runtime_error);
}

// to_string prints unset as "not set" and bools as words. Arrays appear in brackets with comma
// separators, and bytes in hex, where 0x1f prints as "0x1f" but zero as "0". The overload for a
// type prints its name.
TEST(ParameterValue, PrintsAsRosToolsDo)
{
  EXPECT_EQ(rclcpp::to_string(rclcpp::ParameterValue()), "not set");
  EXPECT_EQ(rclcpp::to_string(rclcpp::ParameterValue(false)), "false");
  EXPECT_EQ(rclcpp::to_string(rclcpp::ParameterValue(-7)), "-7");
  EXPECT_EQ(rclcpp::to_string(rclcpp::ParameterValue(std::vector<int>{1, 2})), "[1, 2]");
  EXPECT_EQ(
    rclcpp::to_string(rclcpp::ParameterValue(std::vector<bool>{true, false})), "[true, false]");
  EXPECT_EQ(rclcpp::to_string(rclcpp::ParameterValue(std::vector<uint8_t>{0x1f, 0})), "[0x1f, 0]");
  EXPECT_EQ(rclcpp::to_string(rclcpp::PARAMETER_STRING_ARRAY), "string_array");
}

// Parameter reports a wrong-type read as InvalidParameterTypeException, with the parameter name
// before the value's message. as_string and the get_value form that takes a type constant do the
// same.
TEST(Parameter, WrongTypeReadThrowsWithTheParameterName)
{
  const rclcpp::Parameter parameter("min_range", 0);
  try {
    parameter.get_value<double>();
    FAIL() << "reading an integer parameter as double must throw";
  } catch (const rclcpp::exceptions::InvalidParameterTypeException & ex) {
    EXPECT_STREQ(
      ex.what(), "parameter 'min_range' has invalid type: expected [double] got [integer]");
  }
  EXPECT_THROW(parameter.as_string(), rclcpp::exceptions::InvalidParameterTypeException);
  EXPECT_THROW(
    parameter.get_value<rclcpp::PARAMETER_BOOL>(),
    rclcpp::exceptions::InvalidParameterTypeException);
}

// The literal 5 is stored as an integer. get_value<ParameterValue> gives that value, and
// get_value<Parameter> gives the whole parameter, name included.
TEST(Parameter, IntReadGivesTheStoredInteger)
{
  const rclcpp::Parameter parameter("min_points_per_line", 5);
  const int narrowed = static_cast<int>(parameter.get_value<int>());
  EXPECT_EQ(narrowed, 5);
  EXPECT_EQ(parameter.as_int(), 5);
  EXPECT_EQ(parameter.get_value<rclcpp::ParameterValue>(), rclcpp::ParameterValue(5));
  EXPECT_EQ(parameter.get_value<rclcpp::Parameter>().get_name(), "min_points_per_line");
}

// The message round trip keeps both the name and the string value, and the copy reports the type
// name "string".
TEST(Parameter, MessageRoundTripKeepsNameAndValue)
{
  const rclcpp::Parameter original("scan_topic_name", "filter_scan");
  const auto copy = rclcpp::Parameter::from_parameter_msg(original.to_parameter_msg());
  EXPECT_EQ(copy, original);
  EXPECT_EQ(copy.get_type_name(), "string");
}

}  // namespace
