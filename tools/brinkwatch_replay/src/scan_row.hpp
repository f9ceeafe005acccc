// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH_REPLAY__SCAN_ROW_HPP_
#define BRINKWATCH_REPLAY__SCAN_ROW_HPP_

#include <cstddef>
#include <cstdint>
#include <string>

#include "brinkwatch/scan_trace.hpp"
#include "builtin_interfaces/msg/time.hpp"

namespace brinkwatch_replay
{

/// The figures of one replayed scan: one line of scans.csv, one step of the timeline.
struct ScanRow
{
  std::size_t index{0};
  builtin_interfaces::msg::Time stamp;
  /// False when the bytes did not decode or the guardian dropped the scan before detection.
  bool checked{false};
  std::size_t points{0};
  std::size_t segments{0};
  std::int32_t suitable_segments{0};
  std::size_t pairs{0};
  bool nearby_feature{false};
  /// Distance from the sensor to the nearer edge centre of the closest pair; NaN without a pair.
  double nearer_edge_m{0.0};
  double time_us{0.0};
};

ScanRow make_row(
  std::size_t index,
  const builtin_interfaces::msg::Time & stamp,
  const safe_guardian::ScanTrace & trace,
  bool nearby_feature,
  double time_us);

/// "sec.nanosec" with nine digits, as `ros2 topic echo` shows a stamp's parts in one number.
std::string stamp_text(const builtin_interfaces::msg::Time & stamp);
double stamp_seconds(const builtin_interfaces::msg::Time & stamp);

}  // namespace brinkwatch_replay

#endif  // BRINKWATCH_REPLAY__SCAN_ROW_HPP_
