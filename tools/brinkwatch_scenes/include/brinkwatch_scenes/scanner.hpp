// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH_SCENES__SCANNER_HPP_
#define BRINKWATCH_SCENES__SCANNER_HPP_

#include <cstdint>
#include <vector>

#include "brinkwatch_scenes/visibility_control.hpp"
#include "brinkwatch_scenes/world.hpp"

namespace brinkwatch_scenes
{

/// Beam layout and range limits of a scanner, with the field meanings of sensor_msgs/LaserScan.
struct BRINKWATCH_SCENES_PUBLIC ScanConfig
{
  float angle_min;
  float angle_increment;
  std::uint32_t beam_count;
  float range_min;
  float range_max;

  /// Angle of the last beam.
  float angle_max() const;
};

/// 270 degree scanner with 0.25 degree steps, 1081 beams, 0.05 to 30 m: a common safety lidar.
BRINKWATCH_SCENES_PUBLIC ScanConfig lidar_270();
/// Full circle of \p beam_count beams starting behind the sensor (angle -pi), 0.05 to 30 m, as
/// merged front and rear scanners deliver it.
BRINKWATCH_SCENES_PUBLIC ScanConfig lidar_360(std::uint32_t beam_count = 1440);

/// How far the simulated measurements stray from the truth.
struct NoiseModel
{
  /// Standard deviation of the Gaussian range error, metres.
  double range_sigma{0.001};
  /// Seed of the noise; the same seed gives the same scan.
  std::uint32_t seed{1};
};

/// Intensity reported for beams that hit nothing: below every sensible intensity window.
constexpr float kNoReturnIntensity = 0.0F;

/// One simulated scan: a range and an intensity per beam.
/**
 * Beams that hit nothing within range_max report +infinity, beams that hit closer than
 * range_min report -infinity (the conventions of sensor_msgs/LaserScan); both carry
 * kNoReturnIntensity.
 */
struct SimulatedScan
{
  ScanConfig config;
  std::vector<float> ranges;
  std::vector<float> intensities;
};

/// Casts every beam of \p config from \p pose into \p world. Beam i points at
/// angle_min + i * angle_increment (computed in float, as scan consumers do) from the heading.
BRINKWATCH_SCENES_PUBLIC SimulatedScan cast_scan(
  const World & world,
  const Pose2D & pose,
  const ScanConfig & config,
  const NoiseModel & noise = {});

}  // namespace brinkwatch_scenes

#endif  // BRINKWATCH_SCENES__SCANNER_HPP_
