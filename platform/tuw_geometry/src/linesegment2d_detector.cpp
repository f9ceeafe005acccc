// SPDX-License-Identifier: Apache-2.0

#include "tuw_geometry/linesegment2d_detector.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace tuw
{

namespace
{

/// Gap lengths are compared in single precision, as the robots' tuning assumes. Saturating keeps
/// the narrowing defined for distances beyond the float range.
float to_float(double value)
{
  constexpr double kMax = std::numeric_limits<float>::max();
  if (value > kMax) {
    return std::numeric_limits<float>::infinity();
  }
  return static_cast<float>(value);
}

float gap_after(const std::vector<Point2D> & points, std::size_t index)
{
  return to_float(points[index].distanceTo(points[index + 1]));
}

/// Whether `from + min_points < to`, with a possibly negative minimum and no unsigned wrap.
bool spans_more_than(std::size_t from, int min_points, std::size_t to)
{
  return static_cast<long long>(from) + min_points < static_cast<long long>(to);
}

}  // namespace

std::vector<LineSegment2D> & LineSegment2DDetector::start(
  const std::vector<Point2D> & points, std::vector<LineSegment2D> & segments)
{
  split_work_ = 0;
  runs_cut_short_ = 0;
  find_connected_runs(points);
  for (const IndexRange & run : runs_) {
    split_run(points, run, segments);
  }
  return segments;
}

void LineSegment2DDetector::find_connected_runs(const std::vector<Point2D> & points)
{
  runs_.clear();
  const std::size_t count = points.size();
  // Fewer than three remaining points can never form a run that is kept.
  std::size_t first = 0;
  while (first + 2 < count) {
    std::size_t second = first + 1;
    bool ended_at_gap = false;
    if (config_.threshold_split_neighbor) {
      // The gap between `first` and `first + 1` is never tested, and the first test compares a
      // gap with four times itself; only a later jump can end the run.
      float threshold = 4.0F * gap_after(points, second);
      // The gap after the last point does not exist, so the last point is never a cut.
      for (; second + 1 < count; ++second) {
        const float gap = gap_after(points, second);
        if (gap > threshold) {
          ended_at_gap = true;
          break;
        }
        threshold = 4.0F * gap;
      }
    } else {
      second = count - 1;
    }
    // A run cut at a gap needs four points, one that reaches the end of the list three.
    const std::size_t min_span = ended_at_gap ? 3 : 2;
    if (second - first >= min_span) {
      runs_.emplace_back(first, second);
    }
    first = second + 1;
  }
}

std::size_t LineSegment2DDetector::farthest_from_chord(
  const std::vector<Point2D> & points, std::size_t idx0, std::size_t idx1)
{
  // LineSegment2D::distanceTo for every point, the same arithmetic without the root: roots are
  // monotonic, so the farthest point is found on the squares. The first farthest point wins, and
  // two squares that differ in their last bit can share a root, so an earlier point whose square
  // has the largest root is looked for afterwards among the few squares that close.
  const Point2D & p0 = points[idx0];
  const double dx = points[idx1].x() - p0.x();
  const double dy = points[idx1].y() - p0.y();
  const double length_sq = dx * dx + dy * dy;
  squared_.resize(idx1 - idx0);
  double s_max = 0.0;
  std::size_t idx_max = idx0;
  for (std::size_t i = idx0; i < idx1; ++i) {
    const Point2D & p = points[i];
    double ex = p.x() - p0.x();
    double ey = p.y() - p0.y();
    if (length_sq > 0.0) {
      const double u = ((p.x() - p0.x()) * dx + (p.y() - p0.y()) * dy) / length_sq;
      const double t = std::clamp(u, 0.0, 1.0);
      ex = (p0.x() + t * dx) - p.x();
      ey = (p0.y() + t * dy) - p.y();
    }
    const double s = ex * ex + ey * ey;
    squared_[i - idx0] = s;
    if (s > s_max) {
      s_max = s;
      idx_max = i;
    }
  }
  const double d_max = std::sqrt(s_max);
  // Squares with the same root lie within a relative 4.5e-16 of each other.
  const double close = s_max * (1.0 - 1e-15);
  for (std::size_t i = idx0; i < idx_max; ++i) {
    const double s = squared_[i - idx0];
    if (s >= close && std::sqrt(s) == d_max) {
      return i;
    }
  }
  return idx_max;
}

void LineSegment2DDetector::split_run(
  const std::vector<Point2D> & points,
  const IndexRange & run,
  std::vector<LineSegment2D> & segments)
{
  // Depth-first over an explicit stack: the left part of a split is examined before the right
  // one, so segments come out in scan order, and no run length can exhaust the call stack.
  pending_.clear();
  pending_.push_back(run);
  const std::size_t work_bound = kSplitWorkPerPoint * (run.second - run.first + 1);
  std::size_t work = 0;
  while (!pending_.empty()) {
    const auto [idx0, idx1] = pending_.back();
    pending_.pop_back();
    if (idx1 <= idx0) {
      continue;
    }
    // Ranges are taken in scan order, so stopping here keeps exactly the leading segments.
    if (idx1 - idx0 > work_bound - work) {
      ++runs_cut_short_;
      break;
    }
    work += idx1 - idx0;
    split_work_ += idx1 - idx0;
    const std::size_t idx_max = farthest_from_chord(points, idx0, idx1);
    const LineSegment2D chord(points[idx0], points[idx1]);
    const double d_max = std::sqrt(squared_[idx_max - idx0]);
    if (d_max > config_.threshold_split) {
      // A split at the range's own start (only possible with a negative threshold) would hand
      // back the same range forever; such a range is dropped like any part too short to split.
      if (idx_max == idx0) {
        continue;
      }
      if (spans_more_than(idx_max, config_.min_points_per_line, idx1)) {
        pending_.emplace_back(idx_max, idx1);
      }
      if (spans_more_than(idx0, config_.min_points_per_line, idx_max)) {
        pending_.emplace_back(idx0, idx_max);
      }
      continue;
    }
    const double length = chord.length();
    if (length < config_.min_length) {
      continue;
    }
    // The support count is one more than the points of the range; robots are tuned to it.
    const double support = static_cast<double>(idx1 - idx0 + 2);
    if (support / length < config_.min_points_per_unit) {
      continue;
    }
    segments.push_back(chord);
  }
}

}  // namespace tuw
