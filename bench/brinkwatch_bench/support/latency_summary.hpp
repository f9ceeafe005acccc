// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef BRINKWATCH_BENCH__SUPPORT__LATENCY_SUMMARY_HPP_
#define BRINKWATCH_BENCH__SUPPORT__LATENCY_SUMMARY_HPP_

#include <cstddef>
#include <vector>

namespace bench_support
{

struct LatencySummary
{
  std::size_t count = 0;
  double median_us = 0.0;
  double mean_us = 0.0;
  double p90_us = 0.0;
  double p99_us = 0.0;
};

/// Median and friends of a set of times in microseconds; all zero for an empty set.
LatencySummary summarize(std::vector<double> times_us);

}  // namespace bench_support

#endif  // BRINKWATCH_BENCH__SUPPORT__LATENCY_SUMMARY_HPP_
