// SPDX-License-Identifier: Apache-2.0

#include "scan_row.hpp"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <limits>
#include <string>

namespace brinkwatch_replay
{

ScanRow make_row(
  std::size_t index,
  const builtin_interfaces::msg::Time & stamp,
  const safe_guardian::ScanTrace & trace,
  bool nearby_feature,
  double time_us)
{
  ScanRow row;
  row.index = index;
  row.stamp = stamp;
  row.checked = trace.checked;
  row.points = trace.points.size();
  row.segments = trace.segments.size();
  row.suitable_segments = trace.suitable_count;
  row.pairs = trace.pairs.size();
  row.nearby_feature = nearby_feature;
  // Starts as NaN. !(a <= b) is true while the value is NaN, so the first pair sets it and later
  // pairs only lower it. For example, pairs whose nearer centres lie at 2.4 m and 1.8 m leave 1.8.
  row.nearer_edge_m = std::numeric_limits<double>::quiet_NaN();
  for (const auto & pair : trace.pairs) {
    // Uses the radius of each edge's centre point; the nearer of the pair's two edges counts.
    const double nearer = std::min(pair.first.pc().radius(), pair.second.pc().radius());
    if (!(row.nearer_edge_m <= nearer)) {
      row.nearer_edge_m = nearer;
    }
  }
  row.time_us = time_us;
  return row;
}

std::string stamp_text(const builtin_interfaces::msg::Time & stamp)
{
  char text[32];
  // Nanoseconds are zero-padded to nine digits, so 5 ns prints as .000000005.
  std::snprintf(text, sizeof(text), "%" PRId32 ".%09" PRIu32, stamp.sec, stamp.nanosec);
  return text;
}

double stamp_seconds(const builtin_interfaces::msg::Time & stamp)
{
  return static_cast<double>(stamp.sec) + static_cast<double>(stamp.nanosec) * 1e-9;
}

}  // namespace brinkwatch_replay
