// SPDX-License-Identifier: Apache-2.0

#include "brinkwatch_scenes/scan_points.hpp"

#include <cmath>
#include <cstddef>

namespace brinkwatch_scenes
{

// Only beams inside the open window keep a point; both bounds are exclusive. Beams past the
// shorter of ranges and intensities are ignored. Each kept point is in the scanner frame at angle
// i times angle_increment plus angle_min.
std::vector<tuw::Point2D> to_points(const SimulatedScan & scan, const SampleWindow & window)
{
  std::vector<tuw::Point2D> points;
  points.reserve(scan.ranges.size());
  for (std::size_t i = 0; i < scan.ranges.size() && i < scan.intensities.size(); ++i) {
    const double range = scan.ranges[i];
    const double intensity = scan.intensities[i];
    // The test is written as a negated conjunction, so a NaN range or intensity fails every
    // comparison and is dropped.
    if (!(intensity > window.min_intensity && intensity < window.max_intensity &&
          range > window.min_range && range < window.max_range)) {
      continue;
    }
    const double angle =
      static_cast<float>(i) * scan.config.angle_increment + scan.config.angle_min;
    points.emplace_back(std::cos(angle) * range, range * std::sin(angle));
  }
  return points;
}

}  // namespace brinkwatch_scenes
