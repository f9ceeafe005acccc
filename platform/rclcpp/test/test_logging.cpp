// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// Throttled logging: one line per period per call site, and the count of the held-back ones.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "rclcpp/clock.hpp"
#include "rclcpp/logging.hpp"
#include "support/stderr_capture.hpp"

namespace
{

// Nanoseconds in a millisecond: pass takes its times and period in nanoseconds.
constexpr int64_t kMs = 1000000;

TEST(LogThrottle, PassesOncePerPeriodAndCountsTheRest)
{
  struct Step
  {
    int64_t now_ms;
    bool passes;
    uint64_t suppressed;  // reported when it passes
  };
  // Period is 1000 ms: 0 passes; 1 and 999 are held; 1000 passes and reports those two; 1500 is
  // held and reported by 5000; 4000 lies before the last pass, so it starts a new period with
  // nothing to report, and 4001 falls inside it.
  const std::vector<Step> steps = {
    {0, true, 0},
    {1, false, 0},
    {999, false, 0},
    {1000, true, 2},
    {1500, false, 0},
    {5000, true, 1},
    {4000, true, 0},  // the clock went back: a new period starts
    {4001, false, 0},
  };
  rclcpp::detail::LogThrottle throttle;
  for (const auto & step : steps) {
    SCOPED_TRACE(step.now_ms);
    // Preset to a value no step expects, so a pass that leaves it unwritten fails.
    uint64_t suppressed = 12345;
    ASSERT_EQ(throttle.pass(step.now_ms * kMs, 1000 * kMs, suppressed), step.passes);
    if (step.passes) {
      EXPECT_EQ(suppressed, step.suppressed);
    }
  }
}

TEST(LogThrottle, LineAfterHeldBackOnesSaysHowMany)
{
  const auto logger = rclcpp::get_logger("throttle_test");
  rclcpp::detail::LogThrottle throttle;
  support::StderrCapture capture;
  // With a 5 ms period over 0 to 9 ms, 0 prints plain, 1 to 4 are held, 5 prints with a count of
  // 4, and 6 to 9 stay held, so two lines in all.
  for (int64_t ms = 0; ms < 10; ++ms) {
    rclcpp::detail::log_throttled(
      throttle, logger, rclcpp::Logger::Level::Warn, ms * kMs, std::chrono::milliseconds(5), "x");
  }
  const std::string log = capture.text();
  EXPECT_NE(log.find("]: x\n"), std::string::npos) << log;
  EXPECT_NE(log.find("]: x (4 similar lines suppressed)\n"), std::string::npos) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
}

TEST(LogThrottle, MacrosPrintOncePerCallSiteAndPeriod)
{
  const auto logger = rclcpp::get_logger("throttle_test");
  rclcpp::Clock clock;
  support::StderrCapture capture;
  // The two macros are separate call sites with a 60 s period, so each prints only its first
  // round: two lines.
  for (int i = 0; i < 100; ++i) {
    RCLCPP_WARN_THROTTLE(logger, clock, 60000, "burst %d", i);
    RCLCPP_ERROR_STREAM_THROTTLE(logger, clock, 60000, "stream " << i);
  }
  const std::string log = capture.text();
  EXPECT_NE(log.find("[WARN] "), std::string::npos) << log;
  EXPECT_NE(log.find("[throttle_test]: burst 0\n"), std::string::npos) << log;
  EXPECT_NE(log.find("[throttle_test]: stream 0\n"), std::string::npos) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
}

}  // namespace
