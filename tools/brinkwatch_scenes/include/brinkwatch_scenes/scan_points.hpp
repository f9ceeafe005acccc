// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH_SCENES__SCAN_POINTS_HPP_
#define BRINKWATCH_SCENES__SCAN_POINTS_HPP_

#include <vector>

#include "brinkwatch_scenes/scanner.hpp"
#include "brinkwatch_scenes/visibility_control.hpp"
#include "tuw_geometry/point2d.hpp"

namespace brinkwatch_scenes
{

/// Open windows on intensity and range; the defaults are the guardian's.
struct SampleWindow
{
  double min_intensity{110.0};
  double max_intensity{1000.0};
  double min_range{0.0};
  double max_range{10.0};
};

/// The points the guardian would hand its detector for \p scan: samples strictly inside both
/// windows, at (r cos a, r sin a) with a = angle_min + i * angle_increment in float, in beam
/// order. For tests and benchmarks that run the detector without the node.
BRINKWATCH_SCENES_PUBLIC std::vector<tuw::Point2D> to_points(
  const SimulatedScan & scan, const SampleWindow & window = {});

}  // namespace brinkwatch_scenes

#endif  // BRINKWATCH_SCENES__SCAN_POINTS_HPP_
