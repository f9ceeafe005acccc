// SPDX-License-Identifier: Apache-2.0

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "brinkwatch/utils.hpp"

namespace utils
{

bool trans_from_scan_to_point(
  std::shared_ptr<sensor_msgs::msg::LaserScan> scan,
  std::vector<tuw::Point2D> & points,
  const std::function<bool(float, float)> & filter)
{
  const auto & ranges = scan->ranges;
  const auto & intensities = scan->intensities;
  points.reserve(ranges.size());
  points.clear();

  // A sample needs its intensity to be judged; samples past the end of `intensities` are dropped.
  const size_t samples = std::min(ranges.size(), intensities.size());
  for (size_t i = 0; i < samples; ++i) {
    const float range = ranges[i];
    if (!filter(range, intensities[i])) {
      continue;
    }
    // The angle is built in single precision, as the scan's own fields are.
    const float angle = static_cast<float>(i) * scan->angle_increment + scan->angle_min;
    double sin_a = 0.0;
    double cos_a = 0.0;
    ::sincos(static_cast<double>(angle), &sin_a, &cos_a);
    const double r = static_cast<double>(range);
    points.emplace_back(cos_a * r, r * sin_a);
  }
  return true;
}

}  // namespace utils
