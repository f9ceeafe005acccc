// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__SIGNAL_HANDLER_HPP_
#define RCLCPP__SIGNAL_HANDLER_HPP_

#include <csignal>
#include <mutex>
#include <thread>

#include "rclcpp/utilities.hpp"

namespace rclcpp
{
namespace detail
{

/// Turns SIGINT/SIGTERM into a context shutdown.
///
/// Nothing a shutdown does (locks, DDS guard conditions) is allowed inside a signal handler, so
/// the handler only writes one byte into a pipe; a watcher thread reads it and shuts the
/// contexts down, which wakes their executors through their guard conditions.
class SignalHandler
{
public:
  static SignalHandler & instance();

  bool install(SignalHandlerOptions options);
  bool uninstall();
  bool installed() const;
  SignalHandlerOptions options() const;

private:
  SignalHandler() = default;
  ~SignalHandler();

  static void on_signal(int signal_number);
  void watch();

  mutable std::mutex mutex_;
  bool installed_ = false;
  SignalHandlerOptions options_ = SignalHandlerOptions::None;
  struct sigaction previous_sigint_
  {
  };
  struct sigaction previous_sigterm_
  {
  };
  int pipe_[2] = {-1, -1};
  std::thread watcher_;
};

}  // namespace detail
}  // namespace rclcpp

#endif  // RCLCPP__SIGNAL_HANDLER_HPP_
