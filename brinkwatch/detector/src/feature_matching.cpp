// SPDX-License-Identifier: Apache-2.0

#include "feature_matching.hpp"

#include <algorithm>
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

/// Distance of \p p from the infinite line through \p segment.
double line_distance(const tuw::LineSegment2D & segment, const tuw::Point2D & p)
{
  const double dx = segment.x1() - segment.x0();
  const double dy = segment.y1() - segment.y0();
  return std::abs(dx * (p.y() - segment.y0()) - dy * (p.x() - segment.x0())) / segment.length();
}

double spacing(const tuw::LineSegment2D & a, const tuw::LineSegment2D & b, bool perpendicular)
{
  if (!perpendicular) {
    return a.pc().distanceTo(b.pc());
  }
  // Between the lines, not the centres: two collinear pieces of one wall are 0 apart however
  // far their centres lie from each other.
  return (line_distance(a, b.pc()) + line_distance(b, a.pc())) / 2.0;
}

/// Unit direction of \p a, and the positions along it of \p a's and \p b's endpoints.
struct AlongA
{
  double ux;
  double uy;
  double along(const tuw::LineSegment2D & a, const tuw::Point2D & p) const
  {
    return (p.x() - a.x0()) * ux + (p.y() - a.y0()) * uy;
  }
};

AlongA along_a(const tuw::LineSegment2D & a)
{
  return {(a.x1() - a.x0()) / a.length(), (a.y1() - a.y0()) / a.length()};
}

double overlap(const tuw::LineSegment2D & a, const tuw::LineSegment2D & b)
{
  const AlongA axis = along_a(a);
  const double b0 = axis.along(a, b.p0());
  const double b1 = axis.along(a, b.p1());
  return std::min(a.length(), std::max(b0, b1)) - std::max(0.0, std::min(b0, b1));
}

double nearness(const tuw::LineSegment2D & segment, bool closest_point)
{
  return closest_point ? segment.distanceTo(tuw::Point2D(0.0, 0.0)) : segment.pc().radius();
}

/// The endpoint nearer the sensor: p0 (true) or p1.
bool near_end_is_p0(const tuw::LineSegment2D & segment)
{
  return segment.p0().radius() <= segment.p1().radius();
}

bool near_ends_line_up(const tuw::LineSegment2D & a, const tuw::LineSegment2D & b, double tolerance)
{
  const AlongA axis = along_a(a);
  const double a_near = axis.along(a, near_end_is_p0(a) ? a.p0() : a.p1());
  const double b_near = axis.along(a, near_end_is_p0(b) ? b.p0() : b.p1());
  return std::abs(a_near - b_near) <= tolerance;
}

/// Beyond the end, a point in front of it means something hides where the edge goes on.
constexpr double kHiddenEndMargin = 0.1;

bool near_end_observed(
  const tuw::LineSegment2D & segment, const SupportRange & support, const ScanSupport & scan)
{
  if (support.first == kNoSupport) {
    return false;
  }
  const bool at_p0 = near_end_is_p0(segment);
  const std::size_t end = at_p0 ? support.first : support.last;
  if ((at_p0 && end == 0) || (!at_p0 && end + 1 >= scan.points.size())) {
    return false;  // the scan ends there: the edge may go on out of view
  }
  const std::size_t beyond = at_p0 ? end - 1 : end + 1;
  return scan.points[beyond].radius() >= scan.points[end].radius() - kHiddenEndMargin;
}

bool is_feature(
  const tuw::LineSegment2D & a,
  const tuw::LineSegment2D & b,
  const BrinkfinderParam & param,
  const SupportRange * support_a,
  const SupportRange * support_b,
  const ScanSupport * scan)
{
  if (!is_parallel(a, b, param.feature_angle_sin_err)) {
    return false;
  }
  const double d = spacing(a, b, param.perpendicular_spacing);
  if (!(param.feature_distance_min <= d && d <= param.feature_distance_max)) {
    return false;
  }
  if (!(nearness(a, param.nearness_by_closest_point) <= param.unsafe_distance ||
        nearness(b, param.nearness_by_closest_point) <= param.unsafe_distance)) {
    return false;
  }
  if (param.min_edge_overlap > 0.0 && !(overlap(a, b) >= param.min_edge_overlap)) {
    return false;
  }
  if (param.entrance_alignment > 0.0 && !near_ends_line_up(a, b, param.entrance_alignment)) {
    return false;
  }
  if (param.observed_ends) {
    if (scan == nullptr || support_a == nullptr || support_b == nullptr) {
      return false;
    }
    return near_end_observed(a, *support_a, *scan) && near_end_observed(b, *support_b, *scan);
  }
  return true;
}

}  // namespace

std::int32_t move_suitable_to_front(
  std::vector<tuw::LineSegment2D> & segments,
  const BrinkfinderParam & param,
  std::vector<SupportRange> * supports)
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
      if (supports != nullptr) {
        std::swap(
          (*supports)[static_cast<std::size_t>(i)],
          (*supports)[static_cast<std::size_t>(suitable)]);
      }
    }
    ++suitable;
  }
  return suitable;
}

std::vector<FeaturePair> find_feature_pairs(
  const std::vector<tuw::LineSegment2D> & segments,
  std::int32_t suitable_count,
  const BrinkfinderParam & param,
  WorkBudget & budget,
  const ScanSupport * scan)
{
  std::vector<FeaturePair> features;
  const auto count = static_cast<std::size_t>(suitable_count);
  for (std::size_t a = 0; a + 1 < count; ++a) {
    for (std::size_t b = a + 1; b < count; ++b) {
      if (!budget.take(1)) {
        return features;
      }
      const SupportRange * support_a = scan != nullptr ? &scan->supports[a] : nullptr;
      const SupportRange * support_b = scan != nullptr ? &scan->supports[b] : nullptr;
      if (is_feature(segments[a], segments[b], param, support_a, support_b, scan)) {
        features.push_back({segments[a], segments[b]});
        break;
      }
    }
  }
  return features;
}

}  // namespace method
