// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__TIME_HPP_
#define RCLCPP__TIME_HPP_

#include <cstdint>

#include "builtin_interfaces/msg/time.hpp"
#include "rclcpp/duration.hpp"
#include "rclcpp/visibility_control.hpp"

/// Clock kinds with the names and values of rcl's enum, which this library stands in for.
typedef enum rcl_clock_type_e {
  RCL_CLOCK_UNINITIALIZED = 0,
  RCL_ROS_TIME,
  RCL_SYSTEM_TIME,
  RCL_STEADY_TIME
} rcl_clock_type_t;

namespace rclcpp
{

/// A point in time of one clock, nanoseconds since that clock's epoch.
class RCLCPP_PUBLIC Time
{
public:
  Time(int32_t seconds, uint32_t nanoseconds, rcl_clock_type_t clock_type = RCL_SYSTEM_TIME);
  explicit Time(int64_t nanoseconds = 0, rcl_clock_type_t clock_type = RCL_SYSTEM_TIME);
  Time(  // NOLINT(runtime/explicit)
    const builtin_interfaces::msg::Time & time_msg,
    rcl_clock_type_t clock_type = RCL_ROS_TIME);

  operator builtin_interfaces::msg::Time() const;

  int64_t nanoseconds() const
  {
    return nanoseconds_;
  }
  double seconds() const
  {
    return static_cast<double>(nanoseconds_) * 1e-9;
  }
  rcl_clock_type_t get_clock_type() const
  {
    return clock_type_;
  }

  bool operator==(const Time & rhs) const
  {
    return nanoseconds_ == rhs.nanoseconds_;
  }
  bool operator!=(const Time & rhs) const
  {
    return nanoseconds_ != rhs.nanoseconds_;
  }
  bool operator<(const Time & rhs) const
  {
    return nanoseconds_ < rhs.nanoseconds_;
  }
  bool operator<=(const Time & rhs) const
  {
    return nanoseconds_ <= rhs.nanoseconds_;
  }
  bool operator>(const Time & rhs) const
  {
    return nanoseconds_ > rhs.nanoseconds_;
  }
  bool operator>=(const Time & rhs) const
  {
    return nanoseconds_ >= rhs.nanoseconds_;
  }
  Time operator+(const Duration & rhs) const;
  Time operator-(const Duration & rhs) const;
  Duration operator-(const Time & rhs) const;

private:
  int64_t nanoseconds_;
  rcl_clock_type_t clock_type_;
};

}  // namespace rclcpp

#endif  // RCLCPP__TIME_HPP_
