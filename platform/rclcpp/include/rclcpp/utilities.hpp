// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__UTILITIES_HPP_
#define RCLCPP__UTILITIES_HPP_

#include <chrono>
#include <string>
#include <vector>

#include "rclcpp/context.hpp"
#include "rclcpp/init_options.hpp"
#include "rclcpp/visibility_control.hpp"

namespace rclcpp
{

/// Which signals rclcpp handles: SIGINT and/or SIGTERM shut every context created with
/// InitOptions::shutdown_on_signal down and wake the executors spinning on them.
enum class SignalHandlerOptions {
  All,
  SigInt,
  SigTerm,
  None,
};

RCLCPP_PUBLIC void init(
  int argc,
  char const * const * argv,
  const InitOptions & init_options = InitOptions(),
  SignalHandlerOptions signal_handler_options = SignalHandlerOptions::All);

RCLCPP_PUBLIC bool install_signal_handlers(
  SignalHandlerOptions signal_handler_options = SignalHandlerOptions::All);
RCLCPP_PUBLIC bool signal_handlers_installed();
RCLCPP_PUBLIC SignalHandlerOptions get_current_signal_handler_options();
RCLCPP_PUBLIC bool uninstall_signal_handlers();

/// Command-line arguments without the ROS ones (`--ros-args ... [--]` blocks).
RCLCPP_PUBLIC std::vector<std::string> remove_ros_arguments(int argc, char const * const * argv);

RCLCPP_PUBLIC bool ok(rclcpp::Context::SharedPtr context = nullptr);
RCLCPP_PUBLIC bool shutdown(
  rclcpp::Context::SharedPtr context = nullptr,
  const std::string & reason = "user called rclcpp::shutdown()");
RCLCPP_PUBLIC void on_shutdown(
  std::function<void()> callback, rclcpp::Context::SharedPtr context = nullptr);
RCLCPP_PUBLIC bool sleep_for(
  const std::chrono::nanoseconds & nanoseconds, rclcpp::Context::SharedPtr context = nullptr);

}  // namespace rclcpp

#endif  // RCLCPP__UTILITIES_HPP_
