// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// Expected texts were produced by feeding the same values through the conversion ROS 2 Humble's
// `ros2 topic echo` uses (fields in order, float32 widened to a Python float, PyYAML block style).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "rcl_interfaces/msg/parameter_descriptor.hpp"
#include "rcl_interfaces/msg/parameter_value.hpp"
#include "ros2cli/message_yaml.hpp"
#include "rosidl_typesupport_introspection_cpp/message_type_support_decl.hpp"
#include "sensor_msgs/msg/laser_scan.hpp"
#include "std_msgs/msg/string.hpp"
#include "visualization_msgs/msg/marker.hpp"

namespace ros2cli
{
namespace
{

namespace introspection = rosidl_typesupport_introspection_cpp;

// Checks that message_to_yaml renders a message as the block YAML of `ros2 topic echo`, driven by
// the introspection description of its type. The echo helper looks up the MessageMembers table for
// the C++ type and passes it with a type-erased pointer to the message. Each test builds a
// message, sets a few fields and compares the text, whole or in part. Cases cover widened float32
// values, infinity and NaN, nested messages and sequences of them, byte and string elements,
// cutting by truncate_length, and the no_arr and no_str summaries.
template<typename MessageT>
std::string echo(const MessageT & message, const MessageYamlOptions & options = {})
{
  const auto * type_support = introspection::get_message_type_support_handle<MessageT>();
  // The introspection handle's data field points at the MessageMembers table of field names, types
  // and offsets, and message_to_yaml reads the message at &message through it. The table and
  // MessageT must therefore describe the same type.
  const auto & members = *static_cast<const introspection::MessageMembers *>(type_support->data);
  return message_to_yaml(members, &message, options);
}

sensor_msgs::msg::LaserScan laser_scan()
{
  sensor_msgs::msg::LaserScan scan;
  scan.header.stamp.sec = 1700000000;
  scan.header.stamp.nanosec = 500;
  scan.header.frame_id = "laser";
  // The float nearest -pi/2 is not the double -pi/2, so the widened value prints as
  // -1.5707963705062866; likewise 0.01f prints as 0.009999999776482582.
  scan.angle_min = static_cast<float>(-M_PI / 2);
  scan.angle_max = static_cast<float>(M_PI / 2);
  scan.angle_increment = 0.01f;
  scan.scan_time = 0.1f;
  scan.range_min = 0.05f;
  scan.range_max = 30.0f;
  // The elements cover an exact value, infinity, NaN, a widened 0.1f, and a value small enough to
  // print in exponent form as -1.0000000116860974e-07.
  scan.ranges = {
    1.0f,
    2.5f,
    std::numeric_limits<float>::infinity(),
    std::numeric_limits<float>::quiet_NaN(),
    0.1f,
    -1e-7f};
  return scan;
}

TEST(MessageYaml, LaserScanPrintsAsRosTopicEcho)
{
  // Untouched fields print their defaults (time_increment: 0.0). An empty sequence prints "[]" on
  // its key's line, while a filled one puts each element on a "- " line at the key's own indent.
  EXPECT_EQ(
    echo(laser_scan()),
    "header:\n"
    "  stamp:\n"
    "    sec: 1700000000\n"
    "    nanosec: 500\n"
    "  frame_id: laser\n"
    "angle_min: -1.5707963705062866\n"
    "angle_max: 1.5707963705062866\n"
    "angle_increment: 0.009999999776482582\n"
    "time_increment: 0.0\n"
    "scan_time: 0.10000000149011612\n"
    "range_min: 0.05000000074505806\n"
    "range_max: 30.0\n"
    "ranges:\n"
    "- 1.0\n"
    "- 2.5\n"
    "- .inf\n"
    "- .nan\n"
    "- 0.10000000149011612\n"
    "- -1.0000000116860974e-07\n"
    "intensities: []\n");
}

TEST(MessageYaml, MarkerWithNestedMessagesSequencesOfMessagesAndEmptyStrings)
{
  visualization_msgs::msg::Marker marker;
  marker.ns = "edges";
  marker.id = -3;
  marker.type = visualization_msgs::msg::Marker::LINE_LIST;
  marker.scale.x = 0.05;
  marker.color.r = 1.0f;
  // The color fields are float32, so 0.8f prints as 0.800000011920929, while scale.x is float64
  // and prints 0.05 as given.
  marker.color.a = 0.8f;
  marker.points.resize(2);
  marker.points[0].x = 1.0;
  marker.points[0].y = 2.0;
  marker.points[1].x = 3.0;
  marker.points[1].y = 4.0;
  // This is expected as 'yes' in quotes, because a bare yes would read back as a YAML 1.1 boolean;
  // empty strings likewise print as ''.
  marker.text = "yes";
  // The type constant prints as its number. Each point starts its first field on the "- " line,
  // with the rest indented two spaces beneath.
  EXPECT_EQ(
    echo(marker),
    "header:\n"
    "  stamp:\n"
    "    sec: 0\n"
    "    nanosec: 0\n"
    "  frame_id: ''\n"
    "ns: edges\n"
    "id: -3\n"
    "type: 5\n"
    "action: 0\n"
    "pose:\n"
    "  position:\n"
    "    x: 0.0\n"
    "    y: 0.0\n"
    "    z: 0.0\n"
    "  orientation:\n"
    "    x: 0.0\n"
    "    y: 0.0\n"
    "    z: 0.0\n"
    "    w: 1.0\n"
    "scale:\n"
    "  x: 0.05\n"
    "  y: 0.0\n"
    "  z: 0.0\n"
    "color:\n"
    "  r: 1.0\n"
    "  g: 0.0\n"
    "  b: 0.0\n"
    "  a: 0.800000011920929\n"
    "lifetime:\n"
    "  sec: 0\n"
    "  nanosec: 0\n"
    "frame_locked: false\n"
    "points:\n"
    "- x: 1.0\n"
    "  y: 2.0\n"
    "  z: 0.0\n"
    "- x: 3.0\n"
    "  y: 4.0\n"
    "  z: 0.0\n"
    "colors: []\n"
    "texture_resource: ''\n"
    "texture:\n"
    "  header:\n"
    "    stamp:\n"
    "      sec: 0\n"
    "      nanosec: 0\n"
    "    frame_id: ''\n"
    "  format: ''\n"
    "  data: []\n"
    "uv_coordinates: []\n"
    "text: 'yes'\n"
    "mesh_resource: ''\n"
    "mesh_file:\n"
    "  filename: ''\n"
    "  data: []\n"
    "mesh_use_embedded_materials: false\n");
}

TEST(MessageYaml, BoolByteIntegerAndStringSequences)
{
  rcl_interfaces::msg::ParameterValue value;
  value.type = 9;
  // Each byte prints as a one-character string: 0x41 as A, the zero byte double-quoted with an
  // escape, and 0xFF as a UTF-8 encoded character rather than a raw byte.
  value.byte_array_value = {0x41, 0x00, 0xFF};
  value.bool_array_value = {true, false};
  value.integer_array_value = {-1, std::numeric_limits<int64_t>::max()};
  value.string_array_value = {"a b", ""};
  EXPECT_EQ(
    echo(value),
    "type: 9\n"
    "bool_value: false\n"
    "integer_value: 0\n"
    "double_value: 0.0\n"
    "string_value: ''\n"
    "byte_array_value:\n"
    "- A\n"
    "- \"\\0\"\n"
    "- \xC3\xBF\n"
    "bool_array_value:\n"
    "- true\n"
    "- false\n"
    "integer_array_value:\n"
    "- -1\n"
    "- 9223372036854775807\n"
    "double_array_value: []\n"
    "string_array_value:\n"
    "- a b\n"
    "- ''\n");
}

TEST(MessageYaml, LongSequencesAndStringsAreTruncatedUnlessFullLengthIsAsked)
{
  sensor_msgs::msg::LaserScan scan;
  scan.header.frame_id = std::string(5, 'f');
  scan.ranges.assign(7, 1.0f);
  MessageYamlOptions options;
  // With a limit of 3, the five-character frame_id keeps "fff" plus "...", and the seven ranges
  // keep three elements followed by a quoted '...' item.
  options.truncate_length = 3;
  const std::string truncated = echo(scan, options);
  EXPECT_NE(truncated.find("  frame_id: fff...\n"), std::string::npos) << truncated;
  EXPECT_NE(truncated.find("ranges:\n- 1.0\n- 1.0\n- 1.0\n- '...'\nintensities"), std::string::npos)
    << truncated;

  // An empty optional means no limit, so every character and element prints.
  options.truncate_length.reset();
  const std::string full = echo(scan, options);
  EXPECT_NE(full.find("  frame_id: fffff\n"), std::string::npos) << full;
  EXPECT_NE(
    full.find("- 1.0\n- 1.0\n- 1.0\n- 1.0\n- 1.0\n- 1.0\n- 1.0\nintensities"), std::string::npos)
    << full;

  // Exactly at the limit nothing is cut.
  options.truncate_length = 7;
  // No '...' appears anywhere, since neither the 7 ranges nor the 5-character frame_id exceeds 7.
  EXPECT_EQ(echo(scan, options).find("'...'"), std::string::npos);
}

TEST(MessageYaml, MegabyteStringsArePrintedWholeWithFullLength)
{
  // What `ros2 topic echo -f` prints for a megabyte of digits: quoted, since it reads as a number.
  std_msgs::msg::String message;
  message.data.assign(1 << 20, '7');
  MessageYamlOptions options;
  options.truncate_length.reset();
  // EXPECT_TRUE on == reports only the expression on failure, whereas EXPECT_EQ would print both
  // megabyte strings.
  EXPECT_TRUE(echo(message, options) == "data: '" + message.data + "'\n");
}

TEST(MessageYaml, ArraysAndStringsCanBeSummarised)
{
  rcl_interfaces::msg::ParameterDescriptor descriptor;
  // The name holds six bytes but is reported as length 5, so the length counts decoded characters,
  // not bytes.
  descriptor.name = "r\xC3\xA4nge";
  descriptor.floating_point_range.resize(1);
  MessageYamlOptions options;
  options.no_arr = true;
  options.no_str = true;
  const std::string text = echo(descriptor, options);
  EXPECT_NE(text.find("name: '<string length: <5>>'\n"), std::string::npos) << text;
  EXPECT_NE(
    text.find("floating_point_range: '<sequence type: rcl_interfaces/msg/FloatingPointRange[1], "
              "length: 1>'\n"),
    std::string::npos)
    << text;

  sensor_msgs::msg::LaserScan scan;
  scan.ranges.resize(3);
  // Summaries are single-quoted, since their text holds ": ". They name the element type, here
  // plain float for a float32 sequence.
  EXPECT_NE(
    echo(scan, options).find("ranges: '<sequence type: float, length: 3>'\n"), std::string::npos);
}

}  // namespace
}  // namespace ros2cli
