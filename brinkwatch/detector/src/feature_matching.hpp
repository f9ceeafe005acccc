// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKFINDER__FEATURE_MATCHING_HPP_
#define BRINKFINDER__FEATURE_MATCHING_HPP_

#include <cstdint>
#include <vector>

#include "brinkfinder/brinkfinder.hpp"
#include "segment_refit.hpp"
#include "tuw_geometry/linesegment2d.hpp"
#include "tuw_geometry/point2d.hpp"
#include "work_budget.hpp"

namespace method
{

/// Two edges of one escalator feature; `first` stands before `second` among the suitable ones.
struct FeaturePair
{
  tuw::LineSegment2D first;
  tuw::LineSegment2D second;
};

/// Moves the segments of the expected length (both bounds inclusive) to the front, keeping their
/// order, and returns how many there are. Nothing is removed. \p supports, when given, holds
/// one entry per segment and is reordered alike.
std::int32_t move_suitable_to_front(
  std::vector<tuw::LineSegment2D> & segments,
  const BrinkfinderParam & param,
  std::vector<SupportRange> * supports = nullptr);

/// The scan as the matching sees it: the points and, per segment, its support. Needed only by
/// the observed_ends option.
struct ScanSupport
{
  const std::vector<tuw::Point2D> & points;
  const std::vector<SupportRange> & supports;
};

/// Pairs each of the first \p suitable_count segments with the first later one that is
/// parallel, at the expected spacing, and of which one lies near the sensor.
/// Each pair tested takes a step of \p budget; when it is spent, the pairs found so far count.
std::vector<FeaturePair> find_feature_pairs(
  const std::vector<tuw::LineSegment2D> & segments,
  std::int32_t suitable_count,
  const BrinkfinderParam & param,
  WorkBudget & budget,
  const ScanSupport * scan = nullptr);

}  // namespace method

#endif  // BRINKFINDER__FEATURE_MATCHING_HPP_
