// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__CLOCK_HPP_
#define RCLCPP__CLOCK_HPP_

#include <atomic>
#include <cstdint>
#include <memory>

#include "rclcpp/macros.hpp"
#include "rclcpp/time.hpp"
#include "rclcpp/visibility_control.hpp"

namespace rclcpp
{

namespace detail
{
class TimeSource;
}  // namespace detail

/// Reads the time of one clock. A ROS time clock follows the system time unless its node's
/// time source switched it to the time published on /clock (parameter `use_sim_time`).
class RCLCPP_PUBLIC Clock
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS(Clock)

  explicit Clock(rcl_clock_type_t clock_type = RCL_SYSTEM_TIME);

  Clock(const Clock &) = delete;
  Clock & operator=(const Clock &) = delete;

  /// For a ROS time clock on simulated time: the last time received (zero before the first).
  Time now() const;
  rcl_clock_type_t get_clock_type() const
  {
    return clock_type_;
  }
  /// Whether this ROS time clock follows /clock rather than the system time.
  bool ros_time_is_active() const;

private:
  friend class detail::TimeSource;

  /// Switches a ROS time clock to `nanoseconds` and keeps it there until the next call or
  /// disable_ros_time().
  void set_ros_time(int64_t nanoseconds);
  void disable_ros_time();

  rcl_clock_type_t clock_type_;
  std::atomic<int64_t> ros_time_ns_{0};
  std::atomic_bool ros_time_active_{false};
};

}  // namespace rclcpp

#endif  // RCLCPP__CLOCK_HPP_
