// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKFINDER__FEATURE_MATCHING_HPP_
#define BRINKFINDER__FEATURE_MATCHING_HPP_

#include <cstdint>
#include <vector>

#include "brinkfinder/brinkfinder.hpp"
#include "tuw_geometry/linesegment2d.hpp"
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
/// order, and returns how many there are. Nothing is removed.
std::int32_t move_suitable_to_front(
  std::vector<tuw::LineSegment2D> & segments, const BrinkfinderParam & param);

/// Pairs each of the first \p suitable_count segments with the first later one that is
/// parallel, at the expected spacing, and of which one lies near the sensor.
/// Each pair tested takes a step of \p budget; when it is spent, the pairs found so far count.
std::vector<FeaturePair> find_feature_pairs(
  const std::vector<tuw::LineSegment2D> & segments,
  std::int32_t suitable_count,
  const BrinkfinderParam & param,
  WorkBudget & budget);

}  // namespace method

#endif  // BRINKFINDER__FEATURE_MATCHING_HPP_
