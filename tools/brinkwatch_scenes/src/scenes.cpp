// SPDX-License-Identifier: Apache-2.0

#include "brinkwatch_scenes/scenes.hpp"

#include <cmath>
#include <random>

namespace brinkwatch_scenes
{

// Gives two parallel edges at y = plus and minus spacing / 2, from x = 0 to edge_length.
World escalator_entrance(const EscalatorSpec & spec)
{
  const double half = spec.spacing / 2.0;
  return World{{
    {0.0, half, spec.edge_length, half, spec.intensity},
    {0.0, -half, spec.edge_length, -half, spec.intensity},
  }};
}

// The pose is halfway along the edges, gap_to_left metres inside the left edge, heading along +x.
// With spacing 1.2 and a gap of 0.2, y is 0.4.
Pose2D beside_edge_pose(const EscalatorSpec & spec, double gap_to_left)
{
  return {spec.edge_length / 2.0, spec.spacing / 2.0 - gap_to_left, 0.0};
}

// Places count poses evenly from start_x to end_x, both ends included, at a fixed y and heading.
// With 0 to 2 and count 3 the x values are 0, 1 and 2. One pose lands at start_x, and zero poses
// give an empty list.
std::vector<Pose2D> approach(
  const EscalatorSpec & spec, double start_x, double end_x, std::size_t count, double gap_to_left)
{
  std::vector<Pose2D> poses;
  const double y = spec.spacing / 2.0 - gap_to_left;
  const double steps = count > 1 ? static_cast<double>(count - 1) : 1.0;
  for (std::size_t i = 0; i < count; ++i) {
    poses.push_back({start_x + (end_x - start_x) * static_cast<double>(i) / steps, y, 0.0});
  }
  return poses;
}

// The corridor has only two side walls, centred on the origin; its ends stay open.
World corridor(const CorridorSpec & spec)
{
  const double half_length = spec.length / 2.0;
  const double half_width = spec.width / 2.0;
  return World{{
    {-half_length, half_width, half_length, half_width, spec.intensity},
    {-half_length, -half_width, half_length, -half_width, spec.intensity},
  }};
}

// The four walls close a rectangle centred on the origin, each wall starting where the one before
// it ends.
World open_room(double width, double depth, float intensity)
{
  const double x = width / 2.0;
  const double y = depth / 2.0;
  return World{{
    {-x, -y, x, -y, intensity},
    {x, -y, x, y, intensity},
    {x, y, -x, y, intensity},
    {-x, y, -x, -y, intensity},
  }};
}

// Each segment takes four draws in a fixed order, so the same seed and count give the same
// clutter. Segments are 0.2 to 1.2 m long and are centred at a random bearing and radius. Half a
// turn of heading covers every orientation, because a segment looks the same from either end.
World clutter(
  std::uint32_t seed, std::size_t count, double radius_min, double radius_max, float intensity)
{
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  World world;
  for (std::size_t i = 0; i < count; ++i) {
    const double radius = radius_min + (radius_max - radius_min) * unit(rng);
    const double bearing = 2.0 * M_PI * unit(rng);
    const double heading = M_PI * unit(rng);
    const double half = (0.2 + 1.0 * unit(rng)) / 2.0;
    const double cx = radius * std::cos(bearing);
    const double cy = radius * std::sin(bearing);
    const double hx = half * std::cos(heading);
    const double hy = half * std::sin(heading);
    world.walls.push_back({cx - hx, cy - hy, cx + hx, cy + hy, intensity});
  }
  return world;
}

DetectorSettings guardian_default_settings()
{
  // These values bind to the fields of DetectorSettings in their declaration order.
  return {true, 0.01, 0.05, 5, 5, 10.0, 0.1, 0.1, 0.7, 2.5, 1.0};
}

// The defaults are kept except for two fields: line_feature_length becomes 3.0 and unsafe_distance
// becomes 2.0.
DetectorSettings demo_settings()
{
  DetectorSettings settings = guardian_default_settings();
  settings.line_feature_length = 3.0;
  settings.unsafe_distance = 2.0;
  return settings;
}

// The escalator spec keeps its defaults except for 3 m long edges.
EscalatorSpec demo_escalator()
{
  EscalatorSpec spec;
  spec.edge_length = 3.0;
  return spec;
}

}  // namespace brinkwatch_scenes
