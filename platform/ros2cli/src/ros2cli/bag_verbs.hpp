// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROS2CLI__BAG_VERBS_HPP_
#define ROS2CLI__BAG_VERBS_HPP_

#include <ostream>

#include "ros2cli/command_line.hpp"
#include "ros2cli/ros_session.hpp"

namespace ros2cli
{

/// `ros2 bag info`: reads only the bag's files, no DDS. Throws CommandError naming the file
/// when the bag cannot be read.
int run_bag_info(const Invocation & invocation, std::ostream & out);

/// `ros2 bag play` and `ros2 bag record`.
int run_bag_verb(
  const Invocation & invocation, RosSession & session, std::ostream & out, std::ostream & err);

}  // namespace ros2cli

#endif  // ROS2CLI__BAG_VERBS_HPP_
