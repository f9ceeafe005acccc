// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include <chrono>
#include <cmath>
#include <limits>

#include "rclcpp/clock.hpp"
#include "rclcpp/duration.hpp"
#include "rclcpp/time.hpp"

namespace rclcpp
{

namespace
{
constexpr int64_t kNanosPerSecond = 1000000000LL;

/// ROS messages keep nanosec in [0, 1e9) also for negative values: -1.7 s is {-2, 300000000}.
template<typename MessageT>
MessageT to_message(int64_t nanoseconds)
{
  // C++ division truncates toward zero, so -1700000000 ns first gives sec -1 and nsec -700000000,
  // and the correction below turns that into {-2, 300000000}.
  int64_t sec = nanoseconds / kNanosPerSecond;
  int64_t nsec = nanoseconds % kNanosPerSecond;
  if (nsec < 0) {
    nsec += kNanosPerSecond;
    sec -= 1;
  }
  MessageT msg;
  msg.sec = static_cast<int32_t>(sec);
  msg.nanosec = static_cast<uint32_t>(nsec);
  return msg;
}
}  // namespace

// The nanoseconds are added without normalising, so excess carries into seconds: {1, 1500000000}
// is 2.5 s.
Duration::Duration(int32_t seconds, uint32_t nanoseconds)
: nanoseconds_(static_cast<int64_t>(seconds) * kNanosPerSecond + nanoseconds)
{
}

Duration::Duration(const builtin_interfaces::msg::Duration & duration)
: Duration(duration.sec, duration.nanosec)
{
}

Duration Duration::from_seconds(double seconds)
{
  // llround rounds to the nearest nanosecond, with halves going away from zero: 1.5e-9 s becomes 2
  // ns.
  return from_nanoseconds(static_cast<int64_t>(std::llround(seconds * 1e9)));
}

Duration Duration::from_nanoseconds(int64_t nanoseconds)
{
  return Duration(std::chrono::nanoseconds(nanoseconds));
}

Duration Duration::max()
{
  // This is the largest value a Duration message can carry: the int32 maximum in seconds plus
  // 999999999 ns.
  return Duration(std::numeric_limits<int32_t>::max(), 999999999u);
}

Duration::operator builtin_interfaces::msg::Duration() const
{
  return to_message<builtin_interfaces::msg::Duration>(nanoseconds_);
}

Duration Duration::operator+(const Duration & rhs) const
{
  return from_nanoseconds(nanoseconds_ + rhs.nanoseconds_);
}

Duration Duration::operator-(const Duration & rhs) const
{
  return from_nanoseconds(nanoseconds_ - rhs.nanoseconds_);
}

Time::Time(int32_t seconds, uint32_t nanoseconds, rcl_clock_type_t clock_type)
: nanoseconds_(static_cast<int64_t>(seconds) * kNanosPerSecond + nanoseconds),
  clock_type_(clock_type)
{
}

Time::Time(int64_t nanoseconds, rcl_clock_type_t clock_type)
: nanoseconds_(nanoseconds), clock_type_(clock_type)
{
}

Time::Time(const builtin_interfaces::msg::Time & time_msg, rcl_clock_type_t clock_type)
: Time(time_msg.sec, time_msg.nanosec, clock_type)
{
}

Time::operator builtin_interfaces::msg::Time() const
{
  return to_message<builtin_interfaces::msg::Time>(nanoseconds_);
}

Time Time::operator+(const Duration & rhs) const
{
  // The result keeps this time's clock type, because a Duration carries none.
  return Time(nanoseconds_ + rhs.nanoseconds(), clock_type_);
}

Time Time::operator-(const Duration & rhs) const
{
  return Time(nanoseconds_ - rhs.nanoseconds(), clock_type_);
}

Duration Time::operator-(const Time & rhs) const
{
  return Duration::from_nanoseconds(nanoseconds_ - rhs.nanoseconds_);
}

Clock::Clock(rcl_clock_type_t clock_type) : clock_type_(clock_type)
{
}

bool Clock::ros_time_is_active() const
{
  // Only a clock of type RCL_ROS_TIME can follow /clock, so set_ros_time on any other type leaves
  // this false.
  return clock_type_ == RCL_ROS_TIME && ros_time_active_;
}

void Clock::set_ros_time(int64_t nanoseconds)
{
  // The time first: a reader that sees the switch also sees a time received on /clock.
  ros_time_ns_ = nanoseconds;
  // For a clock that is not RCL_ROS_TIME, the time is stored but the switch stays off.
  ros_time_active_ = clock_type_ == RCL_ROS_TIME;
}

void Clock::disable_ros_time()
{
  // Only the switch goes off; the stored time stays until the next set_ros_time.
  ros_time_active_ = false;
}

Time Clock::now() const
{
  // When ROS time is active the clock returns the stored time. Otherwise RCL_STEADY_TIME reads
  // steady_clock, and every other type, including an inactive RCL_ROS_TIME, reads system_clock.
  if (ros_time_is_active()) {
    return Time(ros_time_ns_.load(), clock_type_);
  }
  int64_t ns = 0;
  if (clock_type_ == RCL_STEADY_TIME) {
    ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
           std::chrono::steady_clock::now().time_since_epoch())
           .count();
  } else {
    ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
           std::chrono::system_clock::now().time_since_epoch())
           .count();
  }
  return Time(ns, clock_type_);
}

}  // namespace rclcpp
