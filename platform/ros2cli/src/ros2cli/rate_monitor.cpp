// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "ros2cli/rate_monitor.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <ostream>

namespace ros2cli
{

// A window of 0 is raised to 1, so at least one interval is always kept.
RateMonitor::RateMonitor(size_t window) : window_(std::max<size_t>(window, 1))
{
}

void RateMonitor::message_received(Clock::time_point when)
{
  if (last_) {
    // The first message only records `last_`. Intervals start with the second message.
    deltas_.push_back(std::chrono::duration<double>(when - *last_).count());
    if (deltas_.size() > window_) {
      deltas_.pop_front();
    }
  }
  last_ = when;
  ++received_;
}

void RateMonitor::report(std::ostream & out)
{
  // Stays silent until a new message has arrived since the last report and at least one interval
  // exists.
  if (received_ == reported_at_ || deltas_.empty()) {
    return;
  }
  reported_at_ = received_;
  const double n = static_cast<double>(deltas_.size());
  const double mean = std::accumulate(deltas_.begin(), deltas_.end(), 0.0) / n;
  double variance = 0.0;
  for (double delta : deltas_) {
    variance += (delta - mean) * (delta - mean);
  }
  const auto [min_it, max_it] = std::minmax_element(deltas_.begin(), deltas_.end());
  char text[256];
  // The rate is the reciprocal of the mean interval, so a mean of 0.1s prints 10.000. The standard
  // deviation divides by n, not n - 1.
  std::snprintf(
    text,
    sizeof(text),
    "average rate: %.3f\n\tmin: %.3fs max: %.3fs std dev: %.5fs window: %zu\n",
    mean > 0.0 ? 1.0 / mean : 0.0,
    *min_it,
    *max_it,
    std::sqrt(variance / n),
    deltas_.size());
  out << text;
}

}  // namespace ros2cli
