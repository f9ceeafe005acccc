// SPDX-License-Identifier: Apache-2.0

#include "replay_summary.hpp"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace brinkwatch_replay
{

namespace
{

/// Mean and largest value of one figure over the checked scans.
struct Spread
{
  // Sums each figure so print can divide by the number of checked scans. The largest value starts
  // at zero, so a figure that never rises above zero reports a max of 0.
  double total{0.0};
  double largest{0.0};

  void add(double value)
  {
    total += value;
    largest = std::max(largest, value);
  }
};

// Formats two doubles into a 96-byte buffer. snprintf cuts off anything longer, so each pattern
// and its two numbers must stay short.
std::string format(const char * pattern, double a, double b)
{
  char text[96];
  std::snprintf(text, sizeof(text), pattern, a, b);
  return text;
}

}  // namespace

void ReplaySummary::add(const ScanRow & row)
{
  // Keeps only the earliest row with a nearby feature, in the order rows are added. Later hits
  // leave it unchanged.
  if (row.nearby_feature && !first_hit_) {
    first_hit_ = row;
  }
  rows_.push_back(row);
}

void ReplaySummary::print(std::ostream & out, double elapsed_s) const
{
  std::size_t checked = 0;
  std::size_t hits = 0;
  Spread points;
  Spread segments;
  Spread suitable;
  Spread pairs;
  std::vector<double> times;
  times.reserve(rows_.size());
  for (const auto & row : rows_) {
    // Hits are counted over every row, checked or not. Only checked rows feed the spreads and the
    // times, so their means divide by the checked count.
    hits += row.nearby_feature ? 1 : 0;
    if (!row.checked) {
      continue;
    }
    ++checked;
    points.add(static_cast<double>(row.points));
    segments.add(static_cast<double>(row.segments));
    suitable.add(static_cast<double>(row.suitable_segments));
    pairs.add(static_cast<double>(row.pairs));
    times.push_back(row.time_us);
  }
  // Undecodable scans have no row, so the total adds them back. For example, 38 rows and 2
  // undecodable give 40 scans; with 35 checked, 3 are reported as dropped.
  const std::size_t scans = rows_.size() + undecodable_;
  out << "scans: " << scans << " (" << checked << " checked, " << undecodable_ << " not decodable, "
      << rows_.size() - checked << " dropped by the guardian)\n";
  out << "scans with a nearby feature: " << hits << "\n";
  if (first_hit_) {
    // Measured from the first row's stamp, not from the bag's own start. The empty check keeps
    // rows_[0] in range.
    const double into_bag =
      rows_.empty() ? 0.0 : stamp_seconds(first_hit_->stamp) - stamp_seconds(rows_[0].stamp);
    out << "first nearby feature: scan " << first_hit_->index << ", stamp "
        << stamp_text(first_hit_->stamp)
        << format(
             " (%.3f s into the bag), nearer edge centre "
             "%.3f m from the sensor\n",
             into_bag,
             first_hit_->nearer_edge_m);
  } else {
    out << "first nearby feature: none\n";
  }
  // Returning here keeps n nonzero and times non-empty for the divisions and for times.back()
  // below.
  if (checked == 0) {
    out << "per scan: no scan was checked\n";
    return;
  }
  const auto n = static_cast<double>(checked);
  out << "per scan (mean / max): points kept "
      << format("%.1f / %.0f", points.total / n, points.largest) << ", segments "
      << format("%.1f / %.0f", segments.total / n, segments.largest) << ", suitable segments "
      << format("%.2f / %.0f", suitable.total / n, suitable.largest) << ", pairs "
      << format("%.2f / %.0f", pairs.total / n, pairs.largest) << "\n";
  // Sorted for the median, taken at index size/2. That is index 2 of 5 times, or the upper middle
  // of an even count, e.g. index 2 of 4.
  std::sort(times.begin(), times.end());
  double total_us = 0.0;
  for (double time : times) {
    total_us += time;
  }
  out << "time per scan (guardian): mean "
      << format("%.1f us, median %.1f us", total_us / n, times[times.size() / 2])
      << format(", max %.1f us over %.0f scans\n", times.back(), n);
  // Skipped when no wall time was given, so the rate never divides by zero.
  if (elapsed_s > 0.0) {
    out << "replay: " << scans
        << format(
             " scans in %.3f s, %.0f scans/s (reading, decoding and "
             "checking)\n",
             elapsed_s,
             static_cast<double>(scans) / elapsed_s);
  }
}

}  // namespace brinkwatch_replay
