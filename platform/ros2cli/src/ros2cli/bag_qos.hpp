// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROS2CLI__BAG_QOS_HPP_
#define ROS2CLI__BAG_QOS_HPP_

#include <optional>
#include <string>
#include <vector>

#include "rclcpp/qos.hpp"

namespace ros2cli
{

/// The `offered_qos_profiles` text of a bag's topic, as ROS 2 Humble's recorder writes it: a
/// YAML list with each publisher's history, depth, reliability, durability, deadline, lifespan,
/// liveliness, liveliness_lease_duration and avoid_ros_namespace_conventions, policies as rmw's
/// enum numbers. Durations that are not set are written as rmw's infinity
/// (9223372036 s 854775807 ns), as Humble reports them for Cyclone DDS publishers.
std::string offered_qos_profiles_yaml(const std::vector<rclcpp::QoS> & profiles);

/// The profiles of such a text; empty for an empty text. Throws std::runtime_error when the text
/// is not such a list. Both infinities rosbag2 has written (Humble's and Galactic's
/// 2147483647 s 4294967295 ns) read as "not set".
std::vector<rclcpp::QoS> parse_offered_qos_profiles(const std::string & text);

/// The QoS `ros2 bag play` publishes a topic with: reliability and durability of the recorded
/// publishers, and their depth, when they all agree; otherwise (or with none recorded) keep last
/// 10, reliable, volatile, and `disagreement` set to say so.
rclcpp::QoS playback_qos(
  const std::vector<rclcpp::QoS> & recorded, std::optional<std::string> * disagreement = nullptr);

/// The QoS `ros2 bag record` subscribes with: reliable only if every publisher is, transient
/// local only if every publisher is, so that it matches them all.
rclcpp::QoS recording_qos(const std::vector<rclcpp::QoS> & publishers);

}  // namespace ros2cli

#endif  // ROS2CLI__BAG_QOS_HPP_
