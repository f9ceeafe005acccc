// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// Expected texts are what ROS 2 Humble's `ros2 topic info -v` and `ros2 node info` print.

#include <gtest/gtest.h>

#include <string>

#include "ros2cli/graph_format.hpp"

namespace ros2cli
{
namespace
{

// Checks the text of one endpoint, including how infinite and finite durations are shown.
TEST(GraphFormat, TopicEndpointShowsNodeGidAndQosWithInfiniteDurations)
{
  TopicEndpointInfo info;
  info.node_name = "talker";
  info.node_namespace = "/";
  info.topic_type = "sensor_msgs/msg/LaserScan";
  info.endpoint_type = "PUBLISHER";
  // Only 16 bytes are given. The printed GID still has 24 bytes, the last 8 of them zero.
  info.gid = {
    0x01, 0x10, 0xab, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x12, 0x03};
  info.reliability = "RELIABLE";
  info.history = "KEEP_LAST";
  info.depth = 10;
  info.durability = "VOLATILE";
  info.liveliness = "AUTOMATIC";
  // The durations were never set, so all three print as Infinite. The text has no trailing newline
  // after the last line.
  EXPECT_EQ(
    topic_endpoint_text(info),
    "Node name: talker\n"
    "Node namespace: /\n"
    "Topic type: sensor_msgs/msg/LaserScan\n"
    "Endpoint type: PUBLISHER\n"
    "GID: 01.10.ab.00.00.00.00.00.00.00.00.00.00.00.12.03.00.00.00.00.00.00.00.00\n"
    "QoS profile:\n"
    "  Reliability: RELIABLE\n"
    "  History (Depth): KEEP_LAST (10)\n"
    "  Durability: VOLATILE\n"
    "  Lifespan: Infinite\n"
    "  Deadline: Infinite\n"
    "  Liveliness: AUTOMATIC\n"
    "  Liveliness lease duration: Infinite");

  // Keep-all has no depth to show; finite durations are in nanoseconds.
  info.history = "KEEP_ALL";
  // A finite deadline prints as a count of nanoseconds, here 100000000 nanoseconds.
  info.deadline_ns = 100000000;
  const std::string text = topic_endpoint_text(info);
  // Under keep-all, the history line has no depth in brackets.
  EXPECT_NE(text.find("  History (Depth): KEEP_ALL\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  Deadline: 100000000 nanoseconds\n"), std::string::npos) << text;
}

// Checks that every section heading is printed, with a blank line for each empty section.
TEST(GraphFormat, NodeInfoListsEverySectionAndLeavesEmptyOnesBlank)
{
  NodeInterfaces interfaces;
  interfaces.publishers = {
    {"/parameter_events", {"rcl_interfaces/msg/ParameterEvent"}},
    {"/scan", {"sensor_msgs/msg/LaserScan"}}};
  interfaces.service_servers = {{"/talker/get_parameters", {"rcl_interfaces/srv/GetParameters"}}};
  // A name with more than one type prints all of its types joined by a comma and a space.
  interfaces.action_servers = {{"/fibonacci", {"demo/action/Fibonacci", "other/action/Fib"}}};
  EXPECT_EQ(
    node_info_text("/talker", interfaces),
    "/talker\n"
    "  Subscribers:\n"
    "\n"
    "  Publishers:\n"
    "    /parameter_events: rcl_interfaces/msg/ParameterEvent\n"
    "    /scan: sensor_msgs/msg/LaserScan\n"
    "  Service Servers:\n"
    "    /talker/get_parameters: rcl_interfaces/srv/GetParameters\n"
    "  Service Clients:\n"
    "\n"
    "  Action Servers:\n"
    "    /fibonacci: demo/action/Fibonacci, other/action/Fib\n"
    "  Action Clients:\n"
    "\n");
}

}  // namespace
}  // namespace ros2cli
