// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__CONTEXTS__DEFAULT_CONTEXT_HPP_
#define RCLCPP__CONTEXTS__DEFAULT_CONTEXT_HPP_

// rclcpp::contexts::get_global_default_context() lives with the Context class here; this header
// keeps the include path code written for ROS 2 uses.
#include "rclcpp/context.hpp"

#endif  // RCLCPP__CONTEXTS__DEFAULT_CONTEXT_HPP_
