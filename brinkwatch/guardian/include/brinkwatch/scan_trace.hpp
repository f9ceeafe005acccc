// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH__SCAN_TRACE_HPP_
#define BRINKWATCH__SCAN_TRACE_HPP_

#include <cstdint>
#include <utility>
#include <vector>

#include "tuw_geometry/linesegment2d.hpp"
#include "tuw_geometry/point2d.hpp"

namespace safe_guardian
{

/// What the guardian's scan path saw in one scan, stage by stage, for tools that show its work.
struct ScanTrace
{
  /// False when the scan was dropped before detection (guardian not configured, too many beams).
  bool checked{false};
  /// The points of the samples inside the intensity and range windows, in scan order.
  std::vector<tuw::Point2D> points;
  /// Every extracted segment after the refit, those of the expected edge length first.
  std::vector<tuw::LineSegment2D> segments;
  /// How many segments, from the front of `segments`, have the expected edge length.
  std::int32_t suitable_count{0};
  /// The edge pairs that made a nearby feature.
  std::vector<std::pair<tuw::LineSegment2D, tuw::LineSegment2D>> pairs;
  /// The distance within which an edge centre makes a pair nearby, as configured.
  double unsafe_distance{0.0};
};

}  // namespace safe_guardian

#endif  // BRINKWATCH__SCAN_TRACE_HPP_
