// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__EXCEPTIONS__EXCEPTIONS_HPP_
#define RCLCPP__EXCEPTIONS__EXCEPTIONS_HPP_

// The exceptions are defined in rclcpp/exceptions.hpp; this header keeps the include path code
// written for ROS 2 uses.
#include "rclcpp/exceptions.hpp"

#endif  // RCLCPP__EXCEPTIONS__EXCEPTIONS_HPP_
