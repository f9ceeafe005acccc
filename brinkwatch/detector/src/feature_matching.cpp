// SPDX-License-Identifier: Apache-2.0

#include "feature_matching.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace method
{

namespace
{

// Every test below is written as "accept when the bound holds", so a NaN (from a degenerate
// segment or a NaN setting) rejects instead of slipping through a failed comparison.

bool is_parallel(const tuw::LineSegment2D & a, const tuw::LineSegment2D & b, double max_sine)
{
  const double dx_a = a.x0() - a.x1();
  const double dy_a = a.y0() - a.y1();
  const double dx_b = b.x0() - b.x1();
  const double dy_b = b.y0() - b.y1();
  const double sine = std::abs(dx_a * dy_b - dx_b * dy_a) / a.length() / b.length();
  return sine <= max_sine;
}

bool has_feature_spacing(
  const tuw::Point2D & centre_a, const tuw::Point2D & centre_b, const BrinkfinderParam & param)
{
  const double spacing = centre_a.distanceTo(centre_b);
  return param.feature_distance_min <= spacing && spacing <= param.feature_distance_max;
}

bool is_near(
  const tuw::Point2D & centre_a, const tuw::Point2D & centre_b, const BrinkfinderParam & param)
{
  return centre_a.radius() <= param.unsafe_distance || centre_b.radius() <= param.unsafe_distance;
}

bool is_feature(
  const tuw::LineSegment2D & a, const tuw::LineSegment2D & b, const BrinkfinderParam & param)
{
  if (!is_parallel(a, b, param.feature_angle_sin_err)) {
    return false;
  }
  const tuw::Point2D centre_a = a.pc();
  const tuw::Point2D centre_b = b.pc();
  return has_feature_spacing(centre_a, centre_b, param) && is_near(centre_a, centre_b, param);
}

}  // namespace

std::int32_t move_suitable_to_front(
  std::vector<tuw::LineSegment2D> & segments, const BrinkfinderParam & param)
{
  const double expected = param.line_feature_length;
  const double tolerance = param.line_feature_err_precent;
  const double shortest = (1.0 - tolerance) * expected;
  const double longest = (1.0 + tolerance) * expected;
  const auto count = static_cast<std::int32_t>(segments.size());
  std::int32_t suitable = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    const double length = segments[static_cast<std::size_t>(i)].length();
    if (!(shortest <= length && length <= longest)) {
      continue;
    }
    if (i != suitable) {
      std::swap(
        segments[static_cast<std::size_t>(i)], segments[static_cast<std::size_t>(suitable)]);
    }
    ++suitable;
  }
  return suitable;
}

std::vector<FeaturePair> find_feature_pairs(
  const std::vector<tuw::LineSegment2D> & segments,
  std::int32_t suitable_count,
  const BrinkfinderParam & param,
  WorkBudget & budget)
{
  std::vector<FeaturePair> features;
  const auto count = static_cast<std::size_t>(suitable_count);
  for (std::size_t a = 0; a + 1 < count; ++a) {
    for (std::size_t b = a + 1; b < count; ++b) {
      if (!budget.take(1)) {
        return features;
      }
      if (is_feature(segments[a], segments[b], param)) {
        features.push_back({segments[a], segments[b]});
        break;
      }
    }
  }
  return features;
}

}  // namespace method
