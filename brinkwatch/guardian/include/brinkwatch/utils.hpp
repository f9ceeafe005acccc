// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH__UTILS_HPP_
#define BRINKWATCH__UTILS_HPP_

#include <functional>
#include <memory>
#include <vector>

#include "brinkwatch/visibility_control.hpp"
#include "sensor_msgs/msg/laser_scan.hpp"
#include "tuw_geometry/point2d.hpp"

namespace utils
{

/// Replaces `points` with the scanner-frame points of the samples that `filter` keeps.
/**
 * `filter` is called as (range, intensity) for each sample, in scan order. A sample without an
 * intensity (the scan carries fewer intensities than ranges) is dropped without asking the filter.
 * \return always true
 */
BRINKWATCH_PUBLIC bool trans_from_scan_to_point(
  std::shared_ptr<sensor_msgs::msg::LaserScan> scan,
  std::vector<tuw::Point2D> & points,
  const std::function<bool(float, float)> & filter);

}  // namespace utils

#endif  // BRINKWATCH__UTILS_HPP_
