// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>

#include "ros2cli/rate_monitor.hpp"

namespace ros2cli
{
namespace
{

using std::chrono::milliseconds;

std::string report(RateMonitor & monitor)
{
  std::ostringstream out;
  monitor.report(out);
  return out.str();
}

TEST(RateMonitor, ReportsRateSpreadAndWindowOfInterArrivalTimes)
{
  RateMonitor monitor(100);
  const auto start = RateMonitor::Clock::time_point();
  EXPECT_EQ(report(monitor), "");  // nothing received yet
  monitor.message_received(start);
  EXPECT_EQ(report(monitor), "");  // one message has no rate
  // Gaps of 100, 100, 200 and 200 ms: mean 150 ms, standard deviation 50 ms.
  int offset = 0;
  for (int gap : {100, 100, 200, 200}) {
    offset += gap;
    monitor.message_received(start + milliseconds(offset));
  }
  EXPECT_EQ(
    report(monitor),
    "average rate: 6.667\n\tmin: 0.100s max: 0.200s std dev: 0.05000s window: 4\n");
  // Without new messages there is nothing new to say.
  EXPECT_EQ(report(monitor), "");
}

TEST(RateMonitor, OnlyTheLastWindowCounts)
{
  RateMonitor monitor(2);
  const auto start = RateMonitor::Clock::time_point();
  int offset = 0;
  monitor.message_received(start);
  for (int gap : {500, 500, 100, 100}) {
    offset += gap;
    monitor.message_received(start + milliseconds(offset));
  }
  EXPECT_EQ(
    report(monitor),
    "average rate: 10.000\n\tmin: 0.100s max: 0.100s std dev: 0.00000s window: 2\n");
}

}  // namespace
}  // namespace ros2cli
