// SPDX-License-Identifier: Apache-2.0

#include "blind_scan_warnings.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace safe_guardian
{

// Every cause gets its own throttle with the same interval, indexed by Cause.
BlindScanWarnings::BlindScanWarnings(std::chrono::steady_clock::duration interval, Clock clock)
: clock_(std::move(clock)), throttles_(kCount, quorvane::LogThrottle(interval))
{
}

std::vector<std::string> BlindScanWarnings::due(const sensor_msgs::msg::LaserScan & scan)
{
  std::vector<std::string> warnings;
  // Cleared on every call, so causes() reflects only the latest scan, even an empty one.
  causes_.clear();
  const std::size_t ranges = scan.ranges.size();
  // A scan with no ranges names no cause and never reads the clock.
  if (ranges == 0) {
    return warnings;
  }
  // A sample is judged by the intensity of the same index; those without one are dropped.
  const std::size_t intensities = scan.intensities.size();
  if (intensities == 0) {
    name(
      kNoIntensities,
      fmt::format("scan has 0 intensities for {} ranges: every sample is dropped", ranges),
      warnings);
  } else if (intensities < ranges) {
    // With 3 intensities for 5 ranges, the message reports 2 dropped samples.
    name(
      kTooFewIntensities,
      fmt::format(
        "scan has {} intensities for {} ranges: {} samples are dropped",
        intensities,
        ranges,
        ranges - intensities),
      warnings);
  }
  // Only intensities paired with a range are checked. With 2 ranges and intensities {NaN, NaN, 1,
  // 2}, every paired value is NaN.
  const auto paired_end =
    scan.intensities.begin() + static_cast<std::ptrdiff_t>(std::min(intensities, ranges));
  // all_of is true on an empty range, so without the size test an empty intensity list would also
  // name the NaN cause.
  if (intensities != 0 && std::all_of(scan.intensities.begin(), paired_end, [](float v) {
        return std::isnan(v);
      })) {
    name(kNanIntensities, "scan has only NaN intensities: every sample is dropped", warnings);
  }
  // One scan can name several causes at once.
  if (!std::isfinite(scan.angle_min) || !std::isfinite(scan.angle_increment)) {
    name(
      kNoAngles,
      fmt::format(
        "scan has angle_min {} and angle_increment {}: no sample has a direction",
        scan.angle_min,
        scan.angle_increment),
      warnings);
  }
  return warnings;
}

void BlindScanWarnings::name(Cause cause, std::string text, std::vector<std::string> & warnings)
{
  // The cause is recorded before throttling, so causes() also lists throttled ones.
  causes_.push_back(text);
  std::uint64_t unmentioned = 0;
  // This is the only clock read, so a scan without a cause never reads the clock.
  if (!throttles_[cause].admit(clock_(), unmentioned)) {
    return;
  }
  if (unmentioned != 0) {
    text += fmt::format(" ({} more such scans since the last warning)", unmentioned);
  }
  warnings.push_back(std::move(text));
}

}  // namespace safe_guardian
