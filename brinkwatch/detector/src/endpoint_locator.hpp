// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKFINDER__ENDPOINT_LOCATOR_HPP_
#define BRINKFINDER__ENDPOINT_LOCATOR_HPP_

#include <cstddef>
#include <optional>
#include <vector>

#include "tuw_geometry/point2d.hpp"
#include "work_budget.hpp"

namespace method
{

/// Finds the first scan point within a distance tolerance of a given point, for many queries
/// over one point list.
/**
 * Gives exactly the answer of measuring every point from the start index on, but skips whole
 * blocks of consecutive points whose bounding box is out of reach. Scan points are spatially
 * coherent, so the boxes are small and most of a long scan is skipped by a few comparisons.
 * The point list must outlive the locator and stay unchanged.
 */
class EndpointLocator
{
public:
  EndpointLocator(const std::vector<tuw::Point2D> & points, double tolerance);

  /// Smallest index i >= \p from with points[i].distanceTo(\p target) <= tolerance, if any.
  /// Each box and each point tested takes a step of \p budget; nullopt once it is spent.
  std::optional<std::size_t> find(
    std::size_t from, const tuw::Point2D & target, WorkBudget & budget) const;

private:
  struct Box
  {
    double min_x;
    double max_x;
    double min_y;
    double max_y;
  };

  static constexpr std::size_t kBlockSize = 16;

  bool within_reach(const Box & box, const tuw::Point2D & target) const;
  std::optional<std::size_t> find_in(
    std::size_t begin, std::size_t end, const tuw::Point2D & target) const;

  const std::vector<tuw::Point2D> & points_;
  double tolerance_;
  /// Box of points [k * kBlockSize, (k + 1) * kBlockSize), NaN coordinates left out.
  std::vector<Box> boxes_;
};

}  // namespace method

#endif  // BRINKFINDER__ENDPOINT_LOCATOR_HPP_
