// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROS2CLI__OFFLINE_VERBS_HPP_
#define ROS2CLI__OFFLINE_VERBS_HPP_

#include <ostream>

#include "ros2cli/command_line.hpp"

namespace ros2cli
{

/// Verbs that read only the installed workspace, no ROS graph: `ros2 pkg ...` and
/// `ros2 interface ...`. Failures that ROS 2's tool reports are thrown as PackageError.
int run_pkg_verb(const Invocation & invocation, std::ostream & out);
int run_interface_verb(const Invocation & invocation, std::ostream & out);

}  // namespace ros2cli

#endif  // ROS2CLI__OFFLINE_VERBS_HPP_
