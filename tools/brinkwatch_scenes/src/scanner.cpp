// SPDX-License-Identifier: Apache-2.0

#include "brinkwatch_scenes/scanner.hpp"

#include "ray_cast.hpp"

#include <cmath>
#include <limits>
#include <optional>
#include <random>

namespace brinkwatch_scenes
{

namespace
{

constexpr double kPi = 3.14159265358979323846;

}  // namespace

// Gives the angle of the last beam. With zero beams it returns angle_min, since beam_count - 1
// would wrap around. For lidar_270, 1080 steps of 0.25 degrees from -135 degrees end at +135
// degrees.
float ScanConfig::angle_max() const
{
  return beam_count == 0 ? angle_min :
                           static_cast<float>(beam_count - 1) * angle_increment + angle_min;
}

ScanConfig lidar_270()
{
  const auto step = static_cast<float>(0.25 * kPi / 180.0);
  return {static_cast<float>(-0.75 * kPi), step, 1081, 0.05F, 30.0F};
}

// Starting at -pi with a step of 2 pi / beam_count, the last beam stops one step short of +pi, so
// no direction is scanned twice.
ScanConfig lidar_360(std::uint32_t beam_count)
{
  const auto step = static_cast<float>(2.0 * kPi / beam_count);
  return {static_cast<float>(-kPi), step, beam_count, 0.05F, 30.0F};
}

// Each beam is cast in the world frame at pose.yaw plus its beam angle. No hit or a hit beyond
// range_max reports +inf, and a hit nearer than range_min reports -inf; both carry
// kNoReturnIntensity. Any other hit reports its distance plus Gaussian error and the wall's
// intensity. The same seed gives the same scan.
SimulatedScan cast_scan(
  const World & world, const Pose2D & pose, const ScanConfig & config, const NoiseModel & noise)
{
  SimulatedScan scan{config, {}, {}};
  scan.ranges.reserve(config.beam_count);
  scan.intensities.reserve(config.beam_count);
  std::mt19937 rng(noise.seed);
  std::normal_distribution<double> range_error(0.0, noise.range_sigma);
  constexpr float kInf = std::numeric_limits<float>::infinity();
  for (std::uint32_t i = 0; i < config.beam_count; ++i) {
    const float beam = static_cast<float>(i) * config.angle_increment + config.angle_min;
    const std::optional<Hit> hit =
      nearest_hit(world, pose.x, pose.y, pose.yaw + static_cast<double>(beam));
    // Drawn for every beam, so that one beam's fate does not shift the noise of the others.
    const double error = noise.range_sigma > 0.0 ? range_error(rng) : 0.0;
    // The limits are tested on the true distance before noise, so the noise added afterwards can
    // move a reported range slightly outside range_min to range_max.
    if (!hit || hit->distance > config.range_max) {
      scan.ranges.push_back(kInf);
      scan.intensities.push_back(kNoReturnIntensity);
    } else if (hit->distance < config.range_min) {
      scan.ranges.push_back(-kInf);
      scan.intensities.push_back(kNoReturnIntensity);
    } else {
      scan.ranges.push_back(static_cast<float>(hit->distance + error));
      scan.intensities.push_back(hit->wall->intensity);
    }
  }
  return scan;
}

}  // namespace brinkwatch_scenes
