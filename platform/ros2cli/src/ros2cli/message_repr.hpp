// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROS2CLI__MESSAGE_REPR_HPP_
#define ROS2CLI__MESSAGE_REPR_HPP_

#include <string>

#include "rosidl_typesupport_introspection_cpp/message_introspection.hpp"

namespace ros2cli
{

/// Python's repr() of the message as rclpy holds it, which `ros2 topic pub` prints:
/// "std_msgs.msg.String(data='hi')", nested messages the same way, numeric sequences as lists
/// ("[1.0, 2.5]"), numeric fixed-size arrays as numpy arrays ("array([0., 0., 0.])"), byte
/// fields as bytes (b'\x00'). A float32 field shows the shortest text that reads back to its
/// value, which is what was given for it.
std::string message_repr(
  const rosidl_typesupport_introspection_cpp::MessageMembers & members, const void * message);

}  // namespace ros2cli

#endif  // ROS2CLI__MESSAGE_REPR_HPP_
