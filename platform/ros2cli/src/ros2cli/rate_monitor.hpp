// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROS2CLI__RATE_MONITOR_HPP_
#define ROS2CLI__RATE_MONITOR_HPP_

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <ostream>

namespace ros2cli
{

/// Receive-rate statistics over a sliding window of inter-arrival times, reported as
/// `ros2 topic hz` reports them.
class RateMonitor
{
public:
  using Clock = std::chrono::steady_clock;

  /// \param window how many inter-arrival times the statistics cover (at least one).
  explicit RateMonitor(size_t window);

  void message_received(Clock::time_point when);

  /// "average rate: R\n\tmin: As max: Bs std dev: Cs window: N\n" with N the number of
  /// inter-arrival times in the window; nothing when no message came in since the last report
  /// or fewer than two arrived so far.
  void report(std::ostream & out);

private:
  size_t window_;
  std::deque<double> deltas_;
  std::optional<Clock::time_point> last_;
  size_t received_ = 0;
  size_t reported_at_ = 0;
};

}  // namespace ros2cli

#endif  // ROS2CLI__RATE_MONITOR_HPP_
