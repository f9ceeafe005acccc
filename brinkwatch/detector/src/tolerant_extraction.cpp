// SPDX-License-Identifier: Apache-2.0

#include "tolerant_extraction.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace method
{

namespace
{

constexpr double kPi = 3.14159265358979323846;
/// The range noise is taken to double by this range, as scanners' data sheets give it.
constexpr double kNoiseDoublingRange = 10.0;

double noise_at(double sigma, double range)
{
  return sigma * (1.0 + range / kNoiseDoublingRange);
}

/// Orthogonal least squares over points[first..last]: the direction of the line and the root
/// mean square distance of the points from it. Chords through the end points would tilt with
/// every noisy end point; the fit does not.
struct LineFit
{
  double ux;
  double uy;
  double rms;
};

LineFit fit_line(const std::vector<tuw::Point2D> & points, std::size_t first, std::size_t last)
{
  const auto n = static_cast<double>(last - first + 1);
  double mx = 0.0;
  double my = 0.0;
  for (std::size_t i = first; i <= last; ++i) {
    mx += points[i].x();
    my += points[i].y();
  }
  mx /= n;
  my /= n;
  double sxx = 0.0;
  double syy = 0.0;
  double sxy = 0.0;
  for (std::size_t i = first; i <= last; ++i) {
    const double dx = points[i].x() - mx;
    const double dy = points[i].y() - my;
    sxx += dx * dx;
    syy += dy * dy;
    sxy += dx * dy;
  }
  sxx /= n;
  syy /= n;
  sxy /= n;
  const double angle = 0.5 * std::atan2(2.0 * sxy, sxx - syy);
  const double half_spread = std::sqrt((sxx - syy) * (sxx - syy) / 4.0 + sxy * sxy);
  const double across = (sxx + syy) / 2.0 - half_spread;
  return {std::cos(angle), std::sin(angle), std::sqrt(std::max(0.0, across))};
}

}  // namespace

TolerantExtractor::TolerantExtractor(const BrinkfinderParam & param)
: param_(param),
  sin_angle_(std::sin(param.breakpoint_angle * kPi / 180.0)),
  cos_angle_(std::cos(param.breakpoint_angle * kPi / 180.0))
{
}

bool TolerantExtractor::is_breakpoint(
  const tuw::Point2D & a, double range_a, const tuw::Point2D & b, double range_b) const
{
  // The angle between the two beams as the points show it, so that a dropped beam widens it.
  // Scaled by both ranges: cross = sin(gap) r_a r_b, dot = cos(gap) r_a r_b, and
  // rest = sin(angle - gap) r_a r_b, positive while the gap is narrower than the angle.
  const double cross = std::abs(a.x() * b.y() - a.y() * b.x());
  const double dot = a.x() * b.x() + a.y() * b.y();
  const double rest = sin_angle_ * dot - cos_angle_ * cross;
  if (!(dot > cos_angle_ * range_a * range_b) || !(rest > 0.0)) {
    return true;
  }
  // gap <= range_a cross / rest + 3 sigma, multiplied through by rest (> 0): no division.
  const double allowed = range_a * cross + 3.0 * noise_at(param_.range_noise, range_a) * rest;
  const double dx = b.x() - a.x();
  const double dy = b.y() - a.y();
  return !((dx * dx + dy * dy) * rest * rest <= allowed * allowed);
}

void TolerantExtractor::find_runs(const std::vector<tuw::Point2D> & points)
{
  runs_.clear();
  ranges_.resize(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    ranges_[i] = points[i].radius();
  }
  std::size_t first = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (
      i + 1 == points.size() ||
      is_breakpoint(points[i], ranges_[i], points[i + 1], ranges_[i + 1])) {
      if (i >= first + 2) {
        runs_.emplace_back(first, i);
      }
      first = i + 1;
    }
  }
}

bool TolerantExtractor::keeps(
  const std::vector<tuw::Point2D> & points, const IndexRange & range) const
{
  const double length = points[range.first].distanceTo(points[range.second]);
  if (!(length >= param_.min_length)) {
    return false;
  }
  // One more than the points of the range, as the extractor of the original counts support.
  const double support = static_cast<double>(range.second - range.first + 2);
  return support / length >= param_.min_points_per_unit;
}

void TolerantExtractor::split_run(const std::vector<tuw::Point2D> & points, const IndexRange & run)
{
  // Depth first, the left part before the right one, so that segments come out in scan order.
  pending_.clear();
  pending_.push_back(run);
  const auto min_points = static_cast<long long>(param_.min_points_per_line);
  while (!pending_.empty()) {
    const auto [idx0, idx1] = pending_.back();
    pending_.pop_back();
    if (idx1 - idx0 > work_left_) {
      cut_short_ = true;
      pending_.clear();
      return;
    }
    work_left_ -= idx1 - idx0;
    // The farthest point from the chord's line by the cross product alone: no root or division
    // per point. (Points of a run project onto its chord but for noise at its ends.)
    const double x0 = points[idx0].x();
    const double y0 = points[idx0].y();
    const double dx = points[idx1].x() - x0;
    const double dy = points[idx1].y() - y0;
    double cross_max = 0.0;
    std::size_t idx_max = idx0;
    for (std::size_t i = idx0; i < idx1; ++i) {
      const double cross = std::abs(dx * (points[i].y() - y0) - dy * (points[i].x() - x0));
      if (cross > cross_max) {
        cross_max = cross;
        idx_max = i;
      }
    }
    const double length = std::sqrt(dx * dx + dy * dy);
    const double d_max = length > 0.0 ? cross_max / length : 0.0;
    const double threshold =
      param_.threshold_split + param_.threshold_split_per_metre * ranges_[idx_max];
    if (d_max > threshold && idx_max != idx0) {
      if (static_cast<long long>(idx_max) + min_points < static_cast<long long>(idx1)) {
        pending_.emplace_back(idx_max, idx1);
      }
      if (static_cast<long long>(idx0) + min_points < static_cast<long long>(idx_max)) {
        pending_.emplace_back(idx0, idx_max);
      }
      continue;
    }
    if (!(d_max > threshold) && keeps(points, {idx0, idx1})) {
      found_.emplace_back(idx0, idx1);
    }
  }
}

void TolerantExtractor::merge(const std::vector<tuw::Point2D> & points)
{
  if (!(param_.merge_angle_sin > 0.0) || found_.size() < 2) {
    return;
  }
  // Both lists are members and trade places, so their storage is kept from scan to scan.
  std::vector<IndexRange> & merged = merged_;
  merged.clear();
  merged.push_back(found_.front());
  for (std::size_t k = 1; k < found_.size(); ++k) {
    IndexRange & last = merged.back();
    const IndexRange & next = found_[k];
    bool joins = points[last.second].distanceTo(points[next.first]) <= param_.merge_gap;
    if (joins) {
      // Three fits over the points of both: two passes each.
      const std::size_t work = 6 * (next.second - last.first + 1);
      if (work > work_left_) {
        cut_short_ = true;
        merged.insert(merged.end(), found_.begin() + static_cast<std::ptrdiff_t>(k), found_.end());
        break;
      }
      work_left_ -= work;
      const LineFit a = fit_line(points, last.first, last.second);
      const LineFit b = fit_line(points, next.first, next.second);
      const double sine = std::abs(a.ux * b.uy - a.uy * b.ux);
      joins = sine <= param_.merge_angle_sin &&
              fit_line(points, last.first, next.second).rms <= param_.merge_residual;
    }
    if (joins) {
      last.second = next.second;
    } else {
      merged.push_back(next);
    }
  }
  found_.swap(merged);
}

void TolerantExtractor::start(
  const std::vector<tuw::Point2D> & points,
  std::vector<tuw::LineSegment2D> & segments,
  std::vector<SupportRange> * supports)
{
  cut_short_ = false;
  found_.clear();
  work_left_ = kWorkPerPoint * (points.size() + 1);
  find_runs(points);
  for (const IndexRange & run : runs_) {
    split_run(points, run);
    if (cut_short_) {
      break;
    }
  }
  merge(points);
  segments.reserve(segments.size() + found_.size());
  for (const IndexRange & range : found_) {
    segments.emplace_back(points[range.first], points[range.second]);
    if (supports != nullptr) {
      supports->push_back({range.first, range.second});
    }
  }
}

}  // namespace method
