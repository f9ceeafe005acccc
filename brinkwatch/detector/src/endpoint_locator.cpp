// SPDX-License-Identifier: Apache-2.0

#include "endpoint_locator.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

namespace method
{

EndpointLocator::EndpointLocator(const std::vector<tuw::Point2D> & points, double tolerance)
: points_(points), tolerance_(tolerance)
{
  constexpr double kInf = std::numeric_limits<double>::infinity();
  boxes_.reserve(points.size() / kBlockSize + 1);
  for (std::size_t begin = 0; begin < points.size(); begin += kBlockSize) {
    Box box{kInf, -kInf, kInf, -kInf};
    const std::size_t end = std::min(begin + kBlockSize, points.size());
    for (std::size_t i = begin; i < end; ++i) {
      // Written as comparisons so that a NaN coordinate never widens or poisons the box.
      const double x = points[i].x();
      const double y = points[i].y();
      box.min_x = x < box.min_x ? x : box.min_x;
      box.max_x = x > box.max_x ? x : box.max_x;
      box.min_y = y < box.min_y ? y : box.min_y;
      box.max_y = y > box.max_y ? y : box.max_y;
    }
    boxes_.push_back(box);
  }
}

bool EndpointLocator::within_reach(const Box & box, const tuw::Point2D & target) const
{
  // A distance is never below either coordinate difference, and rounded differences grow with
  // the exact ones, so a block fails this test only if none of its points can be close enough.
  return target.x() - box.max_x <= tolerance_ && box.min_x - target.x() <= tolerance_ &&
         target.y() - box.max_y <= tolerance_ && box.min_y - target.y() <= tolerance_;
}

std::optional<std::size_t> EndpointLocator::find_in(
  std::size_t begin, std::size_t end, const tuw::Point2D & target) const
{
  for (std::size_t i = begin; i < end; ++i) {
    if (points_[i].distanceTo(target) <= tolerance_) {
      return i;
    }
  }
  return std::nullopt;
}

std::optional<std::size_t> EndpointLocator::find(
  std::size_t from, const tuw::Point2D & target, WorkBudget & budget) const
{
  const std::size_t count = points_.size();
  for (std::size_t block = from / kBlockSize; block < boxes_.size(); ++block) {
    if (!budget.take(1)) {
      return std::nullopt;
    }
    if (!within_reach(boxes_[block], target)) {
      continue;
    }
    const std::size_t begin = std::max(from, block * kBlockSize);
    const std::size_t end = std::min(count, (block + 1) * kBlockSize);
    if (!budget.take(end - begin)) {
      return std::nullopt;
    }
    if (const std::optional<std::size_t> found = find_in(begin, end, target)) {
      return found;
    }
  }
  return std::nullopt;
}

}  // namespace method
