// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKFINDER__TOLERANT_EXTRACTION_HPP_
#define BRINKFINDER__TOLERANT_EXTRACTION_HPP_

#include <cstddef>
#include <utility>
#include <vector>

#include "brinkfinder/brinkfinder.hpp"
#include "segment_refit.hpp"
#include "tuw_geometry/linesegment2d.hpp"
#include "tuw_geometry/point2d.hpp"

namespace method
{

/// Line extraction for scanners with centimetres of range noise.
/**
 * The same three stages as tuw::LineSegment2DDetector with the same meaning of threshold_split,
 * min_length, min_points_per_line and min_points_per_unit, but:
 * - runs end at adaptive breakpoints: a gap is a break when it is longer than a surface at
 *   breakpoint_angle degrees of incidence would leave between two beams at that range, plus
 *   three times the range noise there. The neighbour-gap rule cuts a noisy edge wherever one
 *   gap is four times the one before it, which range noise of the size of the beam spacing does
 *   all the time;
 * - the split measures distances from the chord's line, and its threshold grows with the range
 *   of the farthest point;
 * - adjacent segments that continue each other are merged afterwards: close enough, nearly
 *   parallel (orthogonal least-squares directions) and together close to one line (root mean
 *   square distance of their points from the line fitted through all of them).
 * Segments start and end on input points, the start earlier in the list, in scan order.
 * The split and the merge are bounded like the other stages: at most kWorkPerPoint distances per
 * point; beyond, what is done so far is kept (splitting stops, merging stops).
 */
class TolerantExtractor
{
public:
  static constexpr std::size_t kWorkPerPoint = 24;

  explicit TolerantExtractor(const BrinkfinderParam & param);

  /// Appends the segments of \p points to \p segments and, when given, the index ranges of
  /// their points to \p supports.
  void start(
    const std::vector<tuw::Point2D> & points,
    std::vector<tuw::LineSegment2D> & segments,
    std::vector<SupportRange> * supports = nullptr);

  /// Whether the last start() stopped a stage at its work bound.
  bool cut_short() const
  {
    return cut_short_;
  }

private:
  using IndexRange = std::pair<std::size_t, std::size_t>;

  bool is_breakpoint(
    const tuw::Point2D & a, double range_a, const tuw::Point2D & b, double range_b) const;
  void find_runs(const std::vector<tuw::Point2D> & points);
  void split_run(const std::vector<tuw::Point2D> & points, const IndexRange & run);
  void merge(const std::vector<tuw::Point2D> & points);
  bool keeps(const std::vector<tuw::Point2D> & points, const IndexRange & range) const;

  BrinkfinderParam param_;
  double sin_angle_;
  double cos_angle_;
  /// Distance of each point from the sensor.
  std::vector<double> ranges_;
  std::vector<IndexRange> runs_;
  std::vector<IndexRange> pending_;
  std::vector<IndexRange> found_;
  std::vector<IndexRange> merged_;
  std::size_t work_left_{0};
  bool cut_short_{false};
};

}  // namespace method

#endif  // BRINKFINDER__TOLERANT_EXTRACTION_HPP_
