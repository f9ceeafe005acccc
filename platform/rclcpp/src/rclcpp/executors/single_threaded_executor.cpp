// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rclcpp/executors/single_threaded_executor.hpp"

#include <chrono>
#include <cstdint>

#include "rclcpp/utilities.hpp"

namespace rclcpp {
namespace executors {

SingleThreadedExecutor::SingleThreadedExecutor(const rclcpp::ExecutorOptions & options)
    : rclcpp::Executor(options)
{
}

SingleThreadedExecutor::~SingleThreadedExecutor() = default;

void SingleThreadedExecutor::spin()
{
  SpinningGuard guard(spinning, "spin() called while already spinning");
  while (rclcpp::ok(context_) && spinning.load()) {
    wait_and_execute(std::chrono::nanoseconds(-1), SIZE_MAX);
  }
}

}  // namespace executors
}  // namespace rclcpp
