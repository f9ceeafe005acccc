// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rclcpp/executors/single_threaded_executor.hpp"

#include <chrono>
#include <cstdint>
#include <stdexcept>

#include "rclcpp/utilities.hpp"
#include "rcpputils/scope_exit.hpp"

namespace rclcpp
{
namespace executors
{

SingleThreadedExecutor::SingleThreadedExecutor(const rclcpp::ExecutorOptions & options)
: rclcpp::Executor(options)
{
}

SingleThreadedExecutor::~SingleThreadedExecutor() = default;

// Loops wait_and_execute with an infinite timeout until the context is no longer ok or cancel
// clears spinning. The scope exit resets spinning even when a callback throws, so spin can be
// called again.
void SingleThreadedExecutor::spin()
{
  if (spinning.exchange(true)) {
    throw std::runtime_error("spin() called while already spinning");
  }
  RCPPUTILS_SCOPE_EXIT(this->spinning.store(false));
  while (rclcpp::ok(context_) && spinning.load()) {
    wait_and_execute(std::chrono::nanoseconds(-1), SIZE_MAX);
  }
}

}  // namespace executors
}  // namespace rclcpp
