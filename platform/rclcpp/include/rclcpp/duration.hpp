// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__DURATION_HPP_
#define RCLCPP__DURATION_HPP_

#include <chrono>
#include <cstdint>

#include "builtin_interfaces/msg/duration.hpp"
#include "rclcpp/visibility_control.hpp"

namespace rclcpp
{

/// A signed span of time with nanosecond resolution.
class RCLCPP_PUBLIC Duration
{
public:
  // Implicit, so a std::chrono value such as 250ms can be passed wherever a Duration is expected;
  // duration_cast truncates any fraction of a nanosecond toward zero.
  Duration(int32_t seconds, uint32_t nanoseconds);
  template<class Rep, class Period>
  Duration(const std::chrono::duration<Rep, Period> & duration)  // NOLINT(runtime/explicit)
  : nanoseconds_(std::chrono::duration_cast<std::chrono::nanoseconds>(duration).count())
  {
  }
  Duration(const builtin_interfaces::msg::Duration & duration);  // NOLINT(runtime/explicit)

  static Duration from_seconds(double seconds);
  static Duration from_nanoseconds(int64_t nanoseconds);
  static Duration max();

  operator builtin_interfaces::msg::Duration() const;

  int64_t nanoseconds() const
  {
    return nanoseconds_;
  }
  double seconds() const
  {
    // The value goes through a double, which holds whole numbers exactly only up to 2^53, so a
    // span longer than about 104 days of nanoseconds comes back rounded.
    return static_cast<double>(nanoseconds_) * 1e-9;
  }
  template<class DurationT>
  DurationT to_chrono() const
  {
    // duration_cast truncates toward zero: 1,999,999 ns requested as std::chrono::milliseconds
    // gives 1 ms, and -1,999,999 ns gives -1 ms.
    return std::chrono::duration_cast<DurationT>(std::chrono::nanoseconds(nanoseconds_));
  }

  // Every comparison looks only at the nanosecond count, so Durations built from different units
  // but covering the same span compare equal.
  bool operator==(const Duration & rhs) const
  {
    return nanoseconds_ == rhs.nanoseconds_;
  }
  bool operator!=(const Duration & rhs) const
  {
    return nanoseconds_ != rhs.nanoseconds_;
  }
  bool operator<(const Duration & rhs) const
  {
    return nanoseconds_ < rhs.nanoseconds_;
  }
  bool operator<=(const Duration & rhs) const
  {
    return nanoseconds_ <= rhs.nanoseconds_;
  }
  bool operator>(const Duration & rhs) const
  {
    return nanoseconds_ > rhs.nanoseconds_;
  }
  bool operator>=(const Duration & rhs) const
  {
    return nanoseconds_ >= rhs.nanoseconds_;
  }
  Duration operator+(const Duration & rhs) const;
  Duration operator-(const Duration & rhs) const;

private:
  int64_t nanoseconds_;
};

}  // namespace rclcpp

#endif  // RCLCPP__DURATION_HPP_
