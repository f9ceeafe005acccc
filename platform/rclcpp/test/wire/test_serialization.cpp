// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// rclcpp::Serialization: messages to and from the CDR that rosbag2 stores, without DDS.

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "rclcpp/serialization.hpp"
#include "sensor_msgs/msg/laser_scan.hpp"
#include "std_msgs/msg/string.hpp"

namespace
{

std::vector<uint8_t> bytes_of(const rclcpp::SerializedMessage & message)
{
  const auto & raw = message.get_rcl_serialized_message();
  return std::vector<uint8_t>(raw.buffer, raw.buffer + raw.buffer_length);
}

TEST(Serialization, WritesTheWireBytesAndReadsThemBack)
{
  std_msgs::msg::String text;
  text.data = "hi";
  rclcpp::SerializedMessage serialized;
  rclcpp::Serialization<std_msgs::msg::String>().serialize_message(&text, &serialized);
  // Encapsulation (CDR, little endian), length 3, "hi\0", padding to whole 4 bytes.
  EXPECT_EQ(bytes_of(serialized), (std::vector<uint8_t>{0, 1, 0, 0, 3, 0, 0, 0, 'h', 'i', 0, 0}));

  sensor_msgs::msg::LaserScan scan;
  scan.header.stamp.sec = 1700000000;
  scan.header.stamp.nanosec = 123456789;
  scan.header.frame_id = "laser";
  scan.angle_increment = 0.25F;
  scan.ranges = {1.0F, 2.5F, 3.25F};
  scan.intensities = {7.0F};
  rclcpp::Serialization<sensor_msgs::msg::LaserScan> serialization;
  serialization.serialize_message(&scan, &serialized);
  // A copy made from the raw bytes, as from a bag's message, decodes to the same scan.
  const rclcpp::SerializedMessage copy(serialized.get_rcl_serialized_message());
  sensor_msgs::msg::LaserScan back;
  serialization.deserialize_message(&copy, &back);
  EXPECT_EQ(back, scan);
}

TEST(Serialization, MalformedBytesAreRefused)
{
  sensor_msgs::msg::LaserScan scan;
  scan.ranges.assign(100, 1.0F);
  rclcpp::Serialization<sensor_msgs::msg::LaserScan> serialization;
  rclcpp::SerializedMessage serialized;
  serialization.serialize_message(&scan, &serialized);
  // Cut short: the ranges' count now promises more than the bytes hold.
  serialized.get_rcl_serialized_message().buffer_length = 60;
  EXPECT_THROW(serialization.deserialize_message(&serialized, &scan), std::runtime_error);
  serialized.get_rcl_serialized_message().buffer_length = 2;
  EXPECT_THROW(serialization.deserialize_message(&serialized, &scan), std::runtime_error);
}

}  // namespace
