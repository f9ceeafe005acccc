// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// Expected texts are what ROS 2 Humble's `ros2 param get` and `ros2 param dump` print for the same
// values (Python's print of the value, PyYAML's dump with sorted keys).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rcl_interfaces/msg/parameter_type.hpp"
#include "rcl_interfaces/msg/parameter_value.hpp"
#include "ros2cli/parameter_format.hpp"

namespace ros2cli
{
namespace
{

using rcl_interfaces::msg::ParameterType;
using rcl_interfaces::msg::ParameterValue;

// Checks parameter_get_text, which renders one ParameterValue as `ros2 param get` shows it, and
// parameter_dump_yaml, which turns parallel lists of names and values into the nested YAML of
// `ros2 param dump`. The builders set the type tag and then only the one matching field, so the
// formatter must choose what to print from the tag. value_of alone gives a value of that type with
// empty contents.
ParameterValue value_of(uint8_t type)
{
  ParameterValue value;
  value.type = type;
  return value;
}

ParameterValue boolean(bool b)
{
  ParameterValue value = value_of(ParameterType::PARAMETER_BOOL);
  value.bool_value = b;
  return value;
}

ParameterValue integer(int64_t i)
{
  ParameterValue value = value_of(ParameterType::PARAMETER_INTEGER);
  value.integer_value = i;
  return value;
}

ParameterValue floating(double d)
{
  ParameterValue value = value_of(ParameterType::PARAMETER_DOUBLE);
  value.double_value = d;
  return value;
}

ParameterValue text(const std::string & s)
{
  ParameterValue value = value_of(ParameterType::PARAMETER_STRING);
  value.string_value = s;
  return value;
}

TEST(ParameterFormat, GetPrintsTheTypeLabelAndThePythonValue)
{
  // Integer and double arrays print as Python array objects with type codes 'q' and 'd'. An empty
  // one prints without a list, as array('q').
  ParameterValue integers = value_of(ParameterType::PARAMETER_INTEGER_ARRAY);
  integers.integer_array_value = {1, -2};
  ParameterValue doubles = value_of(ParameterType::PARAMETER_DOUBLE_ARRAY);
  doubles.double_array_value = {1.0, 0.1};
  ParameterValue strings = value_of(ParameterType::PARAMETER_STRING_ARRAY);
  // "it's" holds a single quote, so Python's repr switches that element to double quotes.
  strings.string_array_value = {"a", "it's"};
  ParameterValue bools = value_of(ParameterType::PARAMETER_BOOL_ARRAY);
  bools.bool_array_value = {true, false};
  ParameterValue bytes = value_of(ParameterType::PARAMETER_BYTE_ARRAY);
  bytes.byte_array_value = {0x01, 'a'};

  const struct
  {
    ParameterValue value;
    const char * expected;
  } cases[] = {
    {boolean(true), "Boolean value is: True"},
    {integer(5), "Integer value is: 5"},
    {floating(1.0), "Double value is: 1.0"},
    {floating(1e-05), "Double value is: 1e-05"},
    {text("filter_scan"), "String value is: filter_scan"},
    {integers, "Integer values are: array('q', [1, -2])"},
    {value_of(ParameterType::PARAMETER_INTEGER_ARRAY), "Integer values are: array('q')"},
    {doubles, "Double values are: array('d', [1.0, 0.1])"},
    {strings, "String values are: ['a', \"it's\"]"},
    {bools, "Boolean values are: [True, False]"},
    {bytes, "Byte values are: [b'\\x01', b'a']"},
    {value_of(ParameterType::PARAMETER_NOT_SET), "Parameter not set."},
  };
  for (const auto & c : cases) {
    // With false, each line carries its type label; the true calls below expect the bare value,
    // with strings unquoted.
    EXPECT_EQ(parameter_get_text(c.value, false), c.expected);
  }
  EXPECT_EQ(parameter_get_text(floating(2.5), true), "2.5");
  EXPECT_EQ(parameter_get_text(text("x y"), true), "x y");
}

TEST(ParameterFormat, DumpNestsDottedNamesAndSortsKeys)
{
  ParameterValue names = value_of(ParameterType::PARAMETER_STRING_ARRAY);
  // The string "true" is dumped as 'true' in quotes, since unquoted it would load back as a
  // boolean.
  names.string_array_value = {"one", "true"};
  ParameterValue empty = value_of(ParameterType::PARAMETER_INTEGER_ARRAY);
  // Names are split only at dots, so "/parameter_events" stays one key, and "qos_overrides"
  // gathers both of its entries under one nested mapping.
  const std::vector<std::string> parameter_names = {
    "use_sim_time",
    "rate",
    "qos_overrides./parameter_events.publisher.durability",
    "names",
    "qos_overrides./parameter_events.publisher.depth",
    "e",
    "b"};
  // Values pair with parameter_names by index, so "e" gets the empty integer array, which is
  // dumped as [].
  const std::vector<ParameterValue> values = {
    boolean(false), floating(2.5), text("volatile"), names, integer(1000), empty, text("x")};
  EXPECT_EQ(
    parameter_dump_yaml("/talker", parameter_names, values),
    "/talker:\n"
    "  ros__parameters:\n"
    "    b: x\n"
    "    e: []\n"
    "    names:\n"
    "    - one\n"
    "    - 'true'\n"
    "    qos_overrides:\n"
    "      /parameter_events:\n"
    "        publisher:\n"
    "          depth: 1000\n"
    "          durability: volatile\n"
    "    rate: 2.5\n"
    "    use_sim_time: false\n");
}

TEST(ParameterFormat, DumpKeepsAParameterThatIsAlsoAPrefixAndEscapesNonAscii)
{
  // Because "a" holds a value itself, "a.b" cannot nest under it and stays a flat dotted key
  // sorted after "a". The non-ASCII string is double-quoted, with each such character written as a
  // \x escape.
  EXPECT_EQ(
    parameter_dump_yaml(
      "/n",
      {"a.b", "a", "s"},
      {integer(2),
       integer(1),
       text("gr\xC3\xBC\xC3\x9F"
            "e")}),
    "/n:\n"
    "  ros__parameters:\n"
    "    a: 1\n"
    "    a.b: 2\n"
    "    s: \"gr\\xFC\\xDFe\"\n");
}

}  // namespace
}  // namespace ros2cli
