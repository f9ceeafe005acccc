// SPDX-License-Identifier: Apache-2.0

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "quorvane/log_throttle.hpp"

namespace
{

using quorvane::LogThrottle;
using std::chrono::milliseconds;

// Drives one LogThrottle with a ten-second period through timed calls to admit and checks which
// pass and how many refused calls each passing one reports. Example: 1 ms and 9999 ms are refused,
// so the pass at exactly 10000 ms reports 2.
TEST(LogThrottle, FirstLineAtOnceThenOnePerPeriodWithTheHeldBackCount)
{
  LogThrottle throttle(std::chrono::seconds(10));
  const LogThrottle::Clock::time_point start{std::chrono::hours(1)};
  struct Step
  {
    milliseconds at;
    bool admitted;
    std::uint64_t suppressed;
  };
  const std::vector<Step> steps = {
    {milliseconds(0), true, 0},
    {milliseconds(1), false, 0},
    {milliseconds(9999), false, 0},
    {milliseconds(10000), true, 2},
    {milliseconds(10001), false, 0},
    {milliseconds(60000), true, 1},
    {milliseconds(70000), true, 0},
  };
  for (const Step & step : steps) {
    // 999 is never expected, so a passing admit that leaves the count unwritten fails the check.
    std::uint64_t suppressed = 999;
    EXPECT_EQ(throttle.admit(start + step.at, suppressed), step.admitted) << step.at.count();
    if (step.admitted) {
      EXPECT_EQ(suppressed, step.suppressed) << step.at.count();
    }
  }
}

}  // namespace
