// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "support/latency_summary.hpp"

#include <algorithm>
#include <numeric>

namespace bench_support
{
namespace
{

// Nearest-rank percentile of sorted data.
double percentile(const std::vector<double> & sorted, double fraction)
{
  // The rank is rounded down from fraction times (n - 1): with 10 values, 0.90 gives 8.1 and so
  // index 8, and a single value gives index 0. Callers must pass a non-empty vector.
  const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1));
  return sorted[rank];
}

}  // namespace

LatencySummary summarize(std::vector<double> times_us)
{
  LatencySummary summary;
  if (times_us.empty()) {
    return summary;
  }
  // The median and both percentiles rely on sorted order.
  std::sort(times_us.begin(), times_us.end());
  summary.count = times_us.size();
  const std::size_t middle = times_us.size() / 2;
  // An even count averages the two middle values: with 4 values, indices 1 and 2.
  summary.median_us =
    times_us.size() % 2 == 1 ? times_us[middle] : 0.5 * (times_us[middle - 1] + times_us[middle]);
  summary.mean_us =
    std::accumulate(times_us.begin(), times_us.end(), 0.0) / static_cast<double>(times_us.size());
  summary.p90_us = percentile(times_us, 0.90);
  summary.p99_us = percentile(times_us, 0.99);
  return summary;
}

}  // namespace bench_support
