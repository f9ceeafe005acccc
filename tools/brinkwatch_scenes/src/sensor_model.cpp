// SPDX-License-Identifier: Apache-2.0

#include "brinkwatch_scenes/sensor_model.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <random>

#include "ray_cast.hpp"

namespace brinkwatch_scenes
{

namespace
{

constexpr double kPi = 3.14159265358979323846;

SensorModel full_circle(const char * name, std::uint32_t beams, float range_min, float range_max)
{
  SensorModel model;
  model.name = name;
  const auto step = static_cast<float>(2.0 * kPi / beams);
  model.scan = {static_cast<float>(-kPi), step, beams, range_min, range_max};
  return model;
}

/// Ranges as the scanner sees them before noise: +inf where nothing returns.
struct TrueReturn
{
  double range;
  float intensity;
};

}  // namespace

SensorModel scanner_270_1081(double range_sigma)
{
  SensorModel model;
  model.name = "lidar_270_1081";
  model.scan = lidar_270();
  model.range_sigma = range_sigma;
  return model;
}

SensorModel scanner_360_720(double range_sigma)
{
  SensorModel model = full_circle("lidar_360_720", 720, 0.1F, 25.0F);
  model.range_sigma = range_sigma;
  return model;
}

SensorModel scanner_360_360(double range_sigma)
{
  SensorModel model = full_circle("lidar_360_360", 360, 0.15F, 12.0F);
  model.range_sigma = range_sigma;
  return model;
}

std::vector<SensorModel> scanner_classes(double range_sigma)
{
  return {
    scanner_270_1081(range_sigma), scanner_360_720(range_sigma), scanner_360_360(range_sigma)};
}

SimulatedScan sense(
  const World & world, const Pose2D & pose, const SensorModel & model, std::uint32_t seed)
{
  const ScanConfig & config = model.scan;
  const std::size_t beams = config.beam_count;
  std::mt19937 rng(seed);
  std::normal_distribution<double> gauss(0.0, 1.0);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  constexpr double kInf = std::numeric_limits<double>::infinity();

  // Each beam draws the same five numbers whatever it hits, so one beam's fate never shifts the
  // draws of the others: a moved pose changes only the beams whose geometry changed.
  struct Draws
  {
    double noise;
    double dropout;
    double mix_chance;
    double mix_share;
    double intensity;
  };
  std::vector<Draws> draws(beams);
  for (Draws & d : draws) {
    d = {gauss(rng), unit(rng), unit(rng), unit(rng), gauss(rng)};
  }

  std::vector<TrueReturn> truth(beams, TrueReturn{kInf, kNoReturnIntensity});
  for (std::size_t i = 0; i < beams; ++i) {
    const float beam = static_cast<float>(i) * config.angle_increment + config.angle_min;
    const std::optional<Hit> hit =
      nearest_hit(world, pose.x, pose.y, pose.yaw + static_cast<double>(beam));
    if (!hit) {
      continue;
    }
    double drop = model.dropout + static_cast<double>(hit->wall->dropout);
    if (hit->incidence_cos < model.grazing_incidence_cos) {
      drop += model.grazing_dropout;
    }
    if (draws[i].dropout < drop) {
      continue;
    }
    const double weakening = 0.6 + 0.4 * hit->incidence_cos;
    const double intensity = static_cast<double>(hit->wall->intensity) * weakening *
                             (1.0 + model.intensity_spread * draws[i].intensity);
    truth[i] = {hit->distance, static_cast<float>(std::max(0.0, intensity))};
  }

  SimulatedScan scan{config, std::vector<float>(beams), std::vector<float>(beams)};
  for (std::size_t i = 0; i < beams; ++i) {
    double range = truth[i].range;
    float intensity = truth[i].intensity;
    if (std::isfinite(range) && model.mixed_pixel > 0.0) {
      // The spot of a beam at a range jump falls partly on both surfaces; the scanner reports a
      // range between them. Only the nearer side of a jump can be hit (the farther one is
      // partly hidden), and only towards a neighbour that returned.
      for (const std::size_t n : {i - 1, i + 1}) {
        if (n >= beams || !std::isfinite(truth[n].range)) {
          continue;
        }
        const double jump = truth[n].range - range;
        if (jump > model.mixed_pixel_jump && draws[i].mix_chance < model.mixed_pixel) {
          range += draws[i].mix_share * jump;
          break;
        }
      }
    }
    if (!std::isfinite(range)) {
      scan.ranges[i] = std::numeric_limits<float>::infinity();
      scan.intensities[i] = kNoReturnIntensity;
      continue;
    }
    const double sigma = model.range_sigma * (1.0 + range / model.sigma_doubling_range);
    range += sigma * draws[i].noise;
    if (range > static_cast<double>(config.range_max)) {
      scan.ranges[i] = std::numeric_limits<float>::infinity();
      intensity = kNoReturnIntensity;
    } else if (range < static_cast<double>(config.range_min)) {
      scan.ranges[i] = -std::numeric_limits<float>::infinity();
      intensity = kNoReturnIntensity;
    } else {
      scan.ranges[i] = static_cast<float>(range);
    }
    scan.intensities[i] = intensity;
  }
  return scan;
}

}  // namespace brinkwatch_scenes
