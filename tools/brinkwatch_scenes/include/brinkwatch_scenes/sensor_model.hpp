// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH_SCENES__SENSOR_MODEL_HPP_
#define BRINKWATCH_SCENES__SENSOR_MODEL_HPP_

#include <cstdint>
#include <string>
#include <vector>

#include "brinkwatch_scenes/scanner.hpp"
#include "brinkwatch_scenes/visibility_control.hpp"
#include "brinkwatch_scenes/world.hpp"

namespace brinkwatch_scenes
{

/// How a real scanner of one class measures: beam layout and its faults.
struct SensorModel
{
  /// Short name of the scanner class, used in file and figure names.
  std::string name;
  ScanConfig scan;
  /// Range noise: sigma(r) = range_sigma * (1 + r / sigma_doubling_range), metres.
  double range_sigma{0.0};
  double sigma_doubling_range{10.0};
  /// Share of beams that return nothing anywhere.
  double dropout{0.01};
  /// Share of beams that return nothing when they meet a surface more steeply than
  /// grazing_incidence_cos (|cos| of the angle to the surface normal).
  double grazing_dropout{0.4};
  double grazing_incidence_cos{0.26};
  /// Where neighbouring beams' ranges jump by more than mixed_pixel_jump metres, share of the
  /// beams at the jump that report a range between foreground and background.
  double mixed_pixel{0.5};
  double mixed_pixel_jump{0.15};
  /// Relative spread of the intensities around the surface's value.
  double intensity_spread{0.05};
};

/// 270 degrees at 0.25 degree steps (1081 beams), 0.05 to 30 m: common safety scanners.
BRINKWATCH_SCENES_PUBLIC SensorModel scanner_270_1081(double range_sigma = 0.0);
/// Full circle at 0.5 degree steps (720 beams), 0.1 to 25 m.
BRINKWATCH_SCENES_PUBLIC SensorModel scanner_360_720(double range_sigma = 0.0);
/// Full circle at 1 degree steps (360 beams), 0.15 to 12 m: low-cost rotating scanners.
BRINKWATCH_SCENES_PUBLIC SensorModel scanner_360_360(double range_sigma = 0.0);
/// The three classes above.
BRINKWATCH_SCENES_PUBLIC std::vector<SensorModel> scanner_classes(double range_sigma = 0.0);

/// One scan of \p world from \p pose as \p model measures it. Every random draw comes from
/// \p seed, in a fixed number per beam, so the same seed gives the same scan.
/**
 * Dropped beams report +infinity with kNoReturnIntensity, like beams that hit nothing. Returned
 * intensities are the surface's, weakened towards grazing incidence (down to 60 %) and spread
 * by intensity_spread.
 */
BRINKWATCH_SCENES_PUBLIC SimulatedScan
sense(const World & world, const Pose2D & pose, const SensorModel & model, std::uint32_t seed);

}  // namespace brinkwatch_scenes

#endif  // BRINKWATCH_SCENES__SENSOR_MODEL_HPP_
