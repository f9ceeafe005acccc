// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKFINDER__SEGMENT_REFIT_HPP_
#define BRINKFINDER__SEGMENT_REFIT_HPP_

#include <cstddef>
#include <limits>
#include <vector>

#include "tuw_geometry/linesegment2d.hpp"
#include "tuw_geometry/point2d.hpp"
#include "work_budget.hpp"

namespace method
{

/// Largest distance (metres) at which an input point is taken for a segment's endpoint.
constexpr double kEndpointTolerance = 1e-4;

/// Moves the endpoints of every segment onto the least-squares line through the points that the
/// segment covers, keeping each segment's direction.
/**
 * A segment's support is the run of input points from the first one within kEndpointTolerance
 * of its start point up to the first one, from there on, within the tolerance of its end point.
 * A segment with no such start or end point has no support and keeps its endpoints.
 *
 * The endpoint searches take their steps from \p search_budget, the fits their rows from
 * \p fit_budget. When either is spent, the segments not yet refitted are removed, so that only
 * segments refitted as usual go on to the matching.
 */
/// The input points a segment was fitted to: indices of its first and last point.
struct SupportRange
{
  /// Both equal kNoSupport when the segment has none (or was not refitted).
  std::size_t first;
  std::size_t last;
};
constexpr std::size_t kNoSupport = std::numeric_limits<std::size_t>::max();

/**
 * When \p supports is given, it receives one support range per segment left in \p segments.
 * Segments shorter than \p shortest_wanted are left as they are (with no support): refitting
 * moves both endpoints to their feet on a line, which never makes a segment longer, so such a
 * segment cannot reach a length of \p shortest_wanted or more by it.
 * \p known_supports, one per segment, are taken as the supports instead of searching for
 * them (an extractor that knows where its segments came from); they must lie within \p points.
 */
void refit_segments(
  const std::vector<tuw::Point2D> & points,
  std::vector<tuw::LineSegment2D> & segments,
  WorkBudget & search_budget,
  WorkBudget & fit_budget,
  std::vector<SupportRange> * supports = nullptr,
  double shortest_wanted = -std::numeric_limits<double>::infinity(),
  const std::vector<SupportRange> * known_supports = nullptr);

}  // namespace method

#endif  // BRINKFINDER__SEGMENT_REFIT_HPP_
