// SPDX-License-Identifier: Apache-2.0

#include "segment_refit.hpp"

#include "endpoint_locator.hpp"

#include <Eigen/Dense>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

namespace method
{

namespace
{

/// A line v = slope * u + intercept, where (u, v) is (x, y) or, for steep runs, (y, x).
struct FittedLine
{
  double slope;
  double intercept;
};

/// Least squares over points[first..last], minimising the residuals along v.
FittedLine fit_line(
  const std::vector<tuw::Point2D> & points, std::size_t first, std::size_t last, bool steep)
{
  // Two columns fixed at compile time keep the decomposition's small work vectors off the heap.
  using Design = Eigen::Matrix<double, Eigen::Dynamic, 2>;
  const auto rows = static_cast<Eigen::Index>(last - first + 1);
  // The design matrix and the observations live in one buffer that grows to the longest run and
  // is kept, and the decomposition works in place on it: no allocation per fit. The columns lie
  // as in a matrix of their own (the second `rows` values after the first, the observations
  // after both, all from an aligned start), so the decomposition computes exactly as on one.
  thread_local std::vector<double> storage;
  const auto needed = static_cast<std::size_t>(3 * rows);
  if (storage.size() < needed) {
    storage.resize(needed);
  }
  Eigen::Map<Design> design(storage.data(), rows, 2);
  Eigen::Map<Eigen::VectorXd> observed(storage.data() + 2 * rows, rows);
  for (Eigen::Index row = 0; row < rows; ++row) {
    const tuw::Point2D & p = points[first + static_cast<std::size_t>(row)];
    design(row, 0) = steep ? p.y() : p.x();
    design(row, 1) = 1.0;
    observed(row) = steep ? p.x() : p.y();
  }
  const Eigen::ColPivHouseholderQR<Eigen::Ref<Design>> decomposition(design);
  // decomposition.solve(observed), step by step as Eigen takes it, in the observations' own
  // storage instead of a copy of them.
  Eigen::Vector2d solution = Eigen::Vector2d::Zero();
  const Eigen::Index pivots = decomposition.nonzeroPivots();
  if (pivots > 0) {
    observed.applyOnTheLeft(decomposition.householderQ().setLength(pivots).adjoint());
    decomposition.matrixQR()
      .topLeftCorner(pivots, pivots)
      .template triangularView<Eigen::Upper>()
      .solveInPlace(observed.topRows(pivots));
    for (Eigen::Index i = 0; i < pivots; ++i) {
      solution(decomposition.colsPermutation().indices().coeff(i)) = observed(i);
    }
  }
  return {solution(0), solution(1)};
}

/// Foot of the perpendicular from (u, v) on the line, written back into u and v.
void project(const FittedLine & line, double norm, double & u, double & v)
{
  const double foot_u = ((v - line.intercept) * line.slope + u) / norm;
  v = foot_u * line.slope + line.intercept;
  u = foot_u;
}

/// Fits the line through points[first..last] and moves both endpoints of \p segment onto it.
void refit_on(
  const std::vector<tuw::Point2D> & points,
  std::size_t first,
  std::size_t last,
  tuw::LineSegment2D & segment);

SupportRange refit_segment(
  const std::vector<tuw::Point2D> & points,
  const EndpointLocator & locator,
  tuw::LineSegment2D & segment,
  WorkBudget & search_budget,
  WorkBudget & fit_budget)
{
  constexpr SupportRange kNone{kNoSupport, kNoSupport};
  const std::optional<std::size_t> first = locator.find(0, segment.p0(), search_budget);
  if (!first) {
    return kNone;
  }
  const std::optional<std::size_t> last = locator.find(*first, segment.p1(), search_budget);
  if (!last || !fit_budget.take(*last - *first + 1)) {
    return kNone;
  }
  refit_on(points, *first, *last, segment);
  return {*first, *last};
}

void refit_on(
  const std::vector<tuw::Point2D> & points,
  std::size_t first,
  std::size_t last,
  tuw::LineSegment2D & segment)
{
  // Regressing y on x cannot describe a run that goes more up than across: a vertical run
  // would leave the two columns dependent and collapse the segment onto an unrelated line. Such
  // runs regress x on y instead, the same fit in swapped roles.
  const bool steep = std::abs(segment.y1() - segment.y0()) > std::abs(segment.x1() - segment.x0());
  const FittedLine line = fit_line(points, first, last, steep);
  const double norm = 1.0 + line.slope * line.slope;

  double x0 = segment.x0();
  double y0 = segment.y0();
  double x1 = segment.x1();
  double y1 = segment.y1();
  if (steep) {
    project(line, norm, y0, x0);
    project(line, norm, y1, x1);
  } else {
    project(line, norm, x0, y0);
    project(line, norm, x1, y1);
  }
  segment.set(x0, y0, x1, y1);
}

}  // namespace

void refit_segments(
  const std::vector<tuw::Point2D> & points,
  std::vector<tuw::LineSegment2D> & segments,
  WorkBudget & search_budget,
  WorkBudget & fit_budget,
  std::vector<SupportRange> * supports,
  double shortest_wanted,
  const std::vector<SupportRange> * known_supports)
{
  const bool known = known_supports != nullptr && known_supports->size() == segments.size();
  std::optional<EndpointLocator> locator;
  if (!known) {
    locator.emplace(points, kEndpointTolerance);
  }
  if (supports != nullptr) {
    supports->assign(segments.size(), SupportRange{kNoSupport, kNoSupport});
  }
  for (std::size_t i = 0; i < segments.size(); ++i) {
    // Rounding can lengthen a refitted segment by a few ulps; the margin keeps those.
    if (segments[i].length() < shortest_wanted - 1e-9 * std::abs(shortest_wanted)) {
      continue;
    }
    SupportRange support{kNoSupport, kNoSupport};
    if (known) {
      support = (*known_supports)[i];
      if (fit_budget.take(support.last - support.first + 1)) {
        refit_on(points, support.first, support.last, segments[i]);
      }
    } else {
      support = refit_segment(points, *locator, segments[i], search_budget, fit_budget);
    }
    if (search_budget.spent() || fit_budget.spent()) {
      // The segment in hand may be half done: it goes with the rest.
      segments.resize(i);
      if (supports != nullptr) {
        supports->resize(i);
      }
      return;
    }
    if (supports != nullptr) {
      (*supports)[i] = support;
    }
  }
}

}  // namespace method
