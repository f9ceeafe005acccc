// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// Expected texts are Python's: PyYAML's safe_load of the values, set_message_fields on the rclpy
// message, then repr() of it, as `ros2 topic pub` of ROS 2 Humble prints them.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "rmw_dds_common/msg/gid.hpp"
#include "ros2cli/message_fill.hpp"
#include "ros2cli/message_repr.hpp"
#include "rosidl_typesupport_introspection_cpp/message_type_support_decl.hpp"
#include "sensor_msgs/msg/laser_scan.hpp"
#include "std_msgs/msg/string.hpp"
#include "visualization_msgs/msg/marker.hpp"

namespace ros2cli
{
namespace
{

namespace introspection = rosidl_typesupport_introspection_cpp;

// Checks fill_message_from_yaml, which reads a YAML mapping and writes its values into a message
// through the type's introspection members, together with message_repr, which prints the filled
// message as Python's repr would. members_of fetches the MessageMembers table for a C++ type. One
// fill_and_repr overload fills a message the caller owns, so its C++ fields can be checked
// afterwards; the other fills a default-constructed one. Tests cover YAML 1.1 typing of plain
// scalars and its conversion into field types, nested and fixed-size arrays, megabyte inputs, and
// the reasons carried by MessageFillError.
template<typename MessageT>
const introspection::MessageMembers & members_of()
{
  return *static_cast<const introspection::MessageMembers *>(
    introspection::get_message_type_support_handle<MessageT>()->data);
}

template<typename MessageT>
std::string fill_and_repr(const std::string & yaml, MessageT & message)
{
  // Fields absent from the YAML keep their defaults, as nanosec=0 in the LaserScan case shows.
  fill_message_from_yaml(members_of<MessageT>(), &message, yaml);
  return message_repr(members_of<MessageT>(), &message);
}

template<typename MessageT>
std::string fill_and_repr(const std::string & yaml)
{
  MessageT message;
  return fill_and_repr(yaml, message);
}

TEST(TopicPubMessage, ValuesAreTypedAsPyYamlAndConvertedAsPython)
{
  const struct
  {
    const char * yaml;
    const char * repr;
  } strings[] = {
    {"{data: hello}", "std_msgs.msg.String(data='hello')"},
    {"{}", "std_msgs.msg.String(data='')"},
    {"data: 5", "std_msgs.msg.String(data='5')"},
    {"data: 1.0e+3", "std_msgs.msg.String(data='1000.0')"},
    {"data: 1e3", "std_msgs.msg.String(data='1e3')"},
    {"data: yes", "std_msgs.msg.String(data='True')"},
    {"data: 'yes'", "std_msgs.msg.String(data='yes')"},
    {"data: ~", "std_msgs.msg.String(data='None')"},
    {"data: it's", "std_msgs.msg.String(data=\"it's\")"},
    {"data: 0x1f", "std_msgs.msg.String(data='31')"},
  };
  // A plain scalar is typed by YAML 1.1 first and then turned into the string field with Python's
  // str(). So 1.0e+3 is a float and becomes '1000.0', 1e3 lacks a dot and stays text, yes becomes
  // 'True', ~ becomes 'None', and 0x1f becomes '31'.
  for (const auto & c : strings) {
    EXPECT_EQ(fill_and_repr<std_msgs::msg::String>(c.yaml), c.repr) << c.yaml;
  }

  sensor_msgs::msg::LaserScan scan;
  // The quoted '30' is still converted to the float 30.0, and the integer ranges become floats.
  // The scalar angle_min prints as -0.1, while the sequence element 0.1 prints with its float32
  // value.
  EXPECT_EQ(
    fill_and_repr(
      "{header: {stamp: {sec: 3}, frame_id: laser}, angle_min: -0.1, range_max: '30', "
      "ranges: [1, 2.5, 0.1], intensities: []}",
      scan),
    "sensor_msgs.msg.LaserScan(header=std_msgs.msg.Header(stamp=builtin_interfaces.msg.Time("
    "sec=3, nanosec=0), frame_id='laser'), angle_min=-0.1, angle_max=0.0, angle_increment=0.0, "
    "time_increment=0.0, scan_time=0.0, range_min=0.0, range_max=30.0, "
    "ranges=[1.0, 2.5, 0.10000000149011612], intensities=[])");
  EXPECT_FLOAT_EQ(scan.angle_min, -0.1f);
  EXPECT_EQ(scan.ranges.size(), 3u);
}

TEST(TopicPubMessage, NestedSequencesBooleansAndFixedArraysPrintAsPython)
{
  visualization_msgs::msg::Marker marker;
  // frame_locked: 1 becomes True and omitted point coordinates become 0.0. The YAML escape \t puts
  // a real tab into text, which repr writes back as \t.
  const std::string repr = fill_and_repr(
    "{ns: a, id: -3, frame_locked: 1, points: [{x: 1}, {y: -2.5}], text: \"x\\ty\"}", marker);
  EXPECT_NE(repr.find("ns='a', id=-3,"), std::string::npos) << repr;
  EXPECT_NE(repr.find("frame_locked=True,"), std::string::npos) << repr;
  EXPECT_NE(
    repr.find("points=[geometry_msgs.msg.Point(x=1.0, y=0.0, z=0.0), "
              "geometry_msgs.msg.Point(x=0.0, y=-2.5, z=0.0)]"),
    std::string::npos)
    << repr;
  EXPECT_NE(repr.find("text='x\\ty'"), std::string::npos) << repr;
  EXPECT_EQ(marker.points.size(), 2u);

  // numpy's repr of a uint8[24]: elements padded to one width, wrapped at 75 columns.
  EXPECT_EQ(
    fill_and_repr<rmw_dds_common::msg::Gid>(
      "{data: [1, 16, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]}"),
    "rmw_dds_common.msg.Gid(data=array([  1,  16,   0,   0,   0, 255,   0,   0,   0,   0,   0,"
    "   0,   0,\n         0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0], dtype=uint8))");
}

TEST(TopicPubMessage, MegabyteValuesAreTypedWithoutRecursion)
{
  // A plain megabyte-long scalar goes through every YAML 1.1 type check before it is a string.
  std::string text;
  // 1 << 19 repeats of "1e" make 1,048,576 characters that match none of the numeric forms, so the
  // field receives the text unchanged.
  for (size_t i = 0; i < (1 << 19); ++i) {
    text += "1e";
  }
  std_msgs::msg::String message;
  fill_message_from_yaml(members_of<std_msgs::msg::String>(), &message, "{data: " + text + "}");
  EXPECT_TRUE(message.data == text);

  // A megabyte of digits in a float field: Python's float() of it is inf.
  sensor_msgs::msg::LaserScan scan;
  // Quotes keep the digits a YAML string, so the value reaches the float field through
  // string-to-float conversion.
  fill_message_from_yaml(
    members_of<sensor_msgs::msg::LaserScan>(),
    &scan,
    "{range_max: '" + std::string(1 << 20, '1') + "'}");
  EXPECT_TRUE(std::isinf(scan.range_max));
}

TEST(TopicPubMessage, ValuesThatDoNotFitAreRefusedWithPythonsReason)
{
  // Each YAML text is filled into a LaserScan. 2147483648 is one above the int32 range of sec, and
  // 1.0e+39 is beyond the float32 range of angle_min.
  const struct
  {
    const char * yaml;
    const char * message;
  } cases[] = {
    {"hello", "The passed value needs to be a dictionary in YAML format"},
    {"[1, 2]", "The passed value needs to be a dictionary in YAML format"},
    {"{nope: 1}", "Failed to populate field: 'LaserScan' object has no attribute 'nope'"},
    {"{header: 5}", "Failed to populate field: 'int' object has no attribute 'items'"},
    {"{header: {stamp: {sec: abc}}}",
     "Failed to populate field: invalid literal for int() with base 10: 'abc'"},
    {"{header: {stamp: {sec: 2147483648}}}",
     "Failed to populate field: The 'sec' field must be an integer in [-2147483648, "
     "2147483647]"},
    {"{header: {stamp: {nanosec: .inf}}}",
     "Failed to populate field: cannot convert float infinity to integer"},
    {"{angle_min: fast}", "Failed to populate field: could not convert string to float: 'fast'"},
    {"{angle_min: 1.0e+39}",
     "Failed to populate field: The 'angle_min' field must be a float in [-3.402823e+38, "
     "3.402823e+38]"},
    {"{ranges: 5}", "Failed to populate field: The 'ranges' field must be a set or sequence"},
    {"{header: {frame_id: [a]}}",
     "Failed to populate field: The 'frame_id' field must be a single value, got a list"},
    {"{ranges: [1, 2", "Could not read the values as YAML"},
  };
  for (const auto & c : cases) {
    // A fresh scan for each case keeps an earlier partial fill from affecting the next one.
    sensor_msgs::msg::LaserScan scan;
    try {
      fill_message_from_yaml(members_of<sensor_msgs::msg::LaserScan>(), &scan, c.yaml);
      ADD_FAILURE() << "accepted " << c.yaml;
    } catch (const MessageFillError & error) {
      // rfind with position 0 can only match at the start, so the message must begin with the
      // expected text and may continue after it.
      EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
    }
  }
  // A fixed-size array takes exactly its length.
  rmw_dds_common::msg::Gid gid;
  EXPECT_THROW(
    fill_message_from_yaml(members_of<rmw_dds_common::msg::Gid>(), &gid, "{data: [1, 2]}"),
    MessageFillError);
}

}  // namespace
}  // namespace ros2cli
