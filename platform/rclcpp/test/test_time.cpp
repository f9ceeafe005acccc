// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include <gtest/gtest.h>

#include <chrono>

#include "rclcpp/clock.hpp"
#include "rclcpp/duration.hpp"
#include "rclcpp/time.hpp"

namespace
{

// Each case splits a signed nanosecond count into whole seconds plus a nanosecond part in [0,
// 1e9), so negative counts round the seconds down: -1700000000 ns gives sec -2 and nanosec
// 300000000, since -2 s + 0.3 s = -1.7 s, and -1 gives -1 and 999999999.
TEST(Time, MessageConversionKeepsNanosecondsNonNegative)
{
  struct Case
  {
    int64_t nanoseconds;
    int32_t sec;
    uint32_t nanosec;
  };
  const Case cases[] = {
    {0, 0, 0}, {1500000000, 1, 500000000}, {-1700000000, -2, 300000000}, {-1, -1, 999999999}};
  for (const Case & c : cases) {
    SCOPED_TRACE(c.nanoseconds);
    const builtin_interfaces::msg::Duration d = rclcpp::Duration::from_nanoseconds(c.nanoseconds);
    EXPECT_EQ(d.sec, c.sec);
    EXPECT_EQ(d.nanosec, c.nanosec);
    // Both Duration and Time must turn the message back into the exact count they started from.
    EXPECT_EQ(rclcpp::Duration(d).nanoseconds(), c.nanoseconds);
    const builtin_interfaces::msg::Time t = rclcpp::Time(c.nanoseconds);
    EXPECT_EQ(t.sec, c.sec);
    EXPECT_EQ(t.nanosec, c.nanosec);
    EXPECT_EQ(rclcpp::Time(t).nanoseconds(), c.nanoseconds);
  }
}

TEST(Time, SystemClockFollowsTheSystemTime)
{
  const auto before = std::chrono::system_clock::now().time_since_epoch();
  // The clock is read between two system_clock samples, so a default Clock has to land inside
  // them.
  const rclcpp::Time now = rclcpp::Clock().now();
  const auto after = std::chrono::system_clock::now().time_since_epoch();
  EXPECT_GE(
    now.nanoseconds(), std::chrono::duration_cast<std::chrono::nanoseconds>(before).count());
  EXPECT_LE(now.nanoseconds(), std::chrono::duration_cast<std::chrono::nanoseconds>(after).count());
  // Adding and then subtracting one second must leave exactly 1e9 ns, with nothing lost to
  // rounding.
  EXPECT_EQ((now + rclcpp::Duration(1, 0) - now).nanoseconds(), 1000000000);
}

}  // namespace
