// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROS2CLI__VERBS_HPP_
#define ROS2CLI__VERBS_HPP_

#include <ostream>

#include "ros2cli/command_line.hpp"
#include "ros2cli/ros_session.hpp"

namespace ros2cli
{

/// Each verb prints its result on `out`, warnings and refusals on `err`, and returns the exit
/// status; failures that ROS 2's tools report and exit on are thrown as CommandError.
int run_node_verb(
  const Invocation & invocation, RosSession & session, std::ostream & out, std::ostream & err);
int run_topic_verb(
  const Invocation & invocation, RosSession & session, std::ostream & out, std::ostream & err);
int run_service_verb(
  const Invocation & invocation, RosSession & session, std::ostream & out, std::ostream & err);
int run_param_verb(
  const Invocation & invocation, RosSession & session, std::ostream & out, std::ostream & err);
int run_lifecycle_verb(
  const Invocation & invocation, RosSession & session, std::ostream & out, std::ostream & err);

}  // namespace ros2cli

#endif  // ROS2CLI__VERBS_HPP_
