// SPDX-License-Identifier: Apache-2.0

#ifndef TUW_GEOMETRY__LINESEGMENT2D_DETECTOR_HPP_
#define TUW_GEOMETRY__LINESEGMENT2D_DETECTOR_HPP_

#include <cstddef>
#include <utility>
#include <vector>

#include "tuw_geometry/linesegment2d.hpp"
#include "tuw_geometry/point2d.hpp"
#include "tuw_geometry/visibility_control.hpp"

namespace tuw
{

/// Settings of the line segment extractor. Robots are tuned to these exact meanings, so the
/// field order and types are part of the interface.
struct LineSegment2DDetectorParameter
{
  /// Cut the point list into connected runs where the gap to the next point jumps.
  bool threshold_split_neighbor{true};
  /// Largest distance (metres) of a point from its segment before the segment is split.
  double threshold_split{0.05};
  /// Shortest segment kept, metres.
  double min_length{0.1};
  /// A part of a split segment is looked at again only if it spans more than this many points.
  int min_points_per_line{20};
  /// Smallest support (points per metre of length) of a kept segment.
  int min_points_per_unit{10};
};

/// Splits a scan-ordered point list into straight segments: first into connected runs at gaps,
/// then each run recursively at its point farthest from the chord (split and merge without the
/// merge). Every segment found starts and ends on input points, the start earlier in the list.
/**
 * The work of a split is bounded: a run of m points may measure at most kSplitWorkPerPoint * m
 * point-to-chord distances. Scans of real surroundings need less (the runs of recorded ones at most
 * 16 per point with every setting tried); a crafted run whose every split peels off a single
 * point would otherwise cost m * m / 2. A run that reaches the bound keeps the segments it
 * yielded so far (those the unbounded split yields first) and is counted in runs_cut_short(); the
 * other runs are split as usual.
 */
class TUW_GEOMETRY_PUBLIC LineSegment2DDetector
{
public:
  /// Distances a run may measure per point of the run.
  static constexpr std::size_t kSplitWorkPerPoint = 24;

  /// Public configuration; callers write it before calling start().
  LineSegment2DDetectorParameter config_;

  LineSegment2DDetector() = default;

  /// Appends the segments found in \p points to \p segments (which is not cleared), in scan
  /// order, and returns \p segments. Never reads outside \p points; fewer than three points
  /// give no segment.
  std::vector<LineSegment2D> & start(
    const std::vector<Point2D> & points, std::vector<LineSegment2D> & segments);

  /// Point-to-chord distances measured by the last start().
  std::size_t split_work() const
  {
    return split_work_;
  }
  /// Runs of the last start() whose split stopped at the work bound.
  std::size_t runs_cut_short() const
  {
    return runs_cut_short_;
  }

private:
  /// Inclusive index range [first, second] of points.
  using IndexRange = std::pair<std::size_t, std::size_t>;

  void find_connected_runs(const std::vector<Point2D> & points);
  /// The first index in [idx0, idx1) of a point farthest from the segment idx0 -> idx1, as
  /// LineSegment2D::distanceTo measures it; squared_ then holds the squares of the distances.
  std::size_t farthest_from_chord(
    const std::vector<Point2D> & points, std::size_t idx0, std::size_t idx1);
  void split_run(
    const std::vector<Point2D> & points,
    const IndexRange & run,
    std::vector<LineSegment2D> & segments);

  /// Connected runs of the last call.
  std::vector<IndexRange> runs_;
  /// Ranges still to be examined by split_run, reused between calls to avoid allocations.
  std::vector<IndexRange> pending_;
  /// Squared distances of the points of the range being split, reused between calls.
  std::vector<double> squared_;
  std::size_t split_work_{0};
  std::size_t runs_cut_short_{0};
};

}  // namespace tuw

#endif  // TUW_GEOMETRY__LINESEGMENT2D_DETECTOR_HPP_
