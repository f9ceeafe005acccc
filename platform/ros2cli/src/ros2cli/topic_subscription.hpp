// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROS2CLI__TOPIC_SUBSCRIPTION_HPP_
#define ROS2CLI__TOPIC_SUBSCRIPTION_HPP_

#include <chrono>
#include <memory>
#include <string>

#include "rclcpp/detail/raw_endpoints.hpp"
#include "rclcpp/detail/wait_set.hpp"
#include "ros2cli/dynamic_message.hpp"
#include "ros2cli/ros_session.hpp"

namespace ros2cli
{

/// A subscription to a topic whose type is known only by name: a raw reader on the topic's DDS
/// name with the type support loaded at run time. Its QoS follows the publishers found in
/// discovery as `ros2 topic echo` chooses it: reliable only if every publisher is reliable,
/// transient local only if every publisher is, otherwise best effort and volatile, which match
/// any publisher.
class TopicSubscription
{
public:
  /// \param topic_name fully qualified ROS name, e.g. "/scan".
  /// \param type_name ROS type name, e.g. "sensor_msgs/msg/LaserScan".
  /// \throws UnknownTypeError when the type cannot be loaded.
  TopicSubscription(
    RosSession & session, const std::string & topic_name, const std::string & type_name);

  /// Waits up to `timeout` (negative: until interrupted) for the next message. Returns nullptr on
  /// timeout or interruption.
  std::unique_ptr<DynamicMessage> next(std::chrono::nanoseconds timeout);

private:
  const rosidl_message_type_support_t * type_support_;
  std::unique_ptr<rclcpp::detail::RawReader> reader_;
  rclcpp::detail::WaitSet wait_set_;
};

/// The one type of a topic in the graph, waiting up to the lookup limit for it to appear. Throws
/// CommandError when it does not or when publishers disagree on the type.
std::string discover_topic_type(RosSession & session, const std::string & topic_name);

}  // namespace ros2cli

#endif  // ROS2CLI__TOPIC_SUBSCRIPTION_HPP_
