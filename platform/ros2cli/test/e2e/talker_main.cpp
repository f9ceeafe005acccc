// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// The peer the command-line tool is tested against: a node "talker" publishing a fixed laser
// scan on "/scan" at 10 Hz, offering a few parameters and holding a publisher on "/quiet" that
// never publishes, and a lifecycle node
// "lifecycle_talker" left in its initial state. Runs until SIGINT or SIGTERM.

#include <chrono>
#include <memory>

#include "rclcpp/rclcpp.hpp"
#include "rclcpp_lifecycle/lifecycle_node.hpp"
#include "sensor_msgs/msg/laser_scan.hpp"
#include "std_msgs/msg/header.hpp"

namespace
{

/// Always the same scan, so the tool's output can be compared byte for byte.
sensor_msgs::msg::LaserScan fixed_scan(const std::string & frame_id)
{
  sensor_msgs::msg::LaserScan scan;
  scan.header.stamp.sec = 1700000000;
  scan.header.stamp.nanosec = 250000000;
  scan.header.frame_id = frame_id;
  scan.angle_min = -0.5f;
  scan.angle_max = 0.5f;
  scan.angle_increment = 0.5f;
  scan.scan_time = 0.1f;
  scan.range_min = 0.1f;
  scan.range_max = 30.0f;
  scan.ranges = {1.0f, 2.5f, 0.1f};
  scan.intensities = {100.0f, 100.0f, 7.0f};
  return scan;
}

}  // namespace

int main(int argc, char ** argv)
{
  rclcpp::init(argc, argv);
  auto talker = std::make_shared<rclcpp::Node>("talker");
  talker->declare_parameter("rate", 10.0);
  talker->declare_parameter("frame_id", std::string("laser"));
  talker->declare_parameter("count", 5);
  talker->declare_parameter("enabled", true);
  talker->declare_parameter("sensor.ranges", std::vector<double>{0.5, 30.0});

  auto publisher = talker->create_publisher<sensor_msgs::msg::LaserScan>("scan", 10);
  auto silent_publisher = talker->create_publisher<std_msgs::msg::Header>("quiet", 10);
  auto lifecycle_talker = std::make_shared<rclcpp_lifecycle::LifecycleNode>("lifecycle_talker");

  rclcpp::executors::SingleThreadedExecutor executor;
  executor.add_node(talker);
  executor.add_node(lifecycle_talker->get_node_base_interface());
  auto next_publish = std::chrono::steady_clock::now();
  while (rclcpp::ok()) {
    if (std::chrono::steady_clock::now() >= next_publish) {
      publisher->publish(fixed_scan(talker->get_parameter("frame_id").as_string()));
      next_publish += std::chrono::milliseconds(100);
    }
    executor.spin_once(std::chrono::milliseconds(10));
  }
  rclcpp::shutdown();
  return 0;
}
