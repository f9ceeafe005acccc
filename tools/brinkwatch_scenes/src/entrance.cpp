// SPDX-License-Identifier: Apache-2.0

#include "brinkwatch_scenes/entrance.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace brinkwatch_scenes
{

namespace
{

constexpr double kPi = 3.14159265358979323846;
/// Escalators rise at 30 degrees.
const double kInclineTan = std::tan(30.0 * kPi / 180.0);
/// The balustrade's top (handrail) above the step line: a down escalator's balustrade leaves a
/// scan plane at height h once the steps have dropped by this much minus h.
constexpr double kBalustradeHeight = 1.0;
constexpr double kStep = 0.05;

// Surfaces: brushed or polished steel skirts and newels return weakly and drop beams; painted
// cladding, walls and pillars return well; clothes return weakly.
constexpr float kSkirtIntensity = 300.0F;
constexpr float kSkirtDropout = 0.05F;
constexpr float kCladdingIntensity = 600.0F;
constexpr float kRiserIntensity = 400.0F;
constexpr float kWallIntensity = 500.0F;
constexpr float kPillarIntensity = 700.0F;
constexpr float kPersonIntensity = 200.0F;

void add_polygon(World & world, const std::vector<std::pair<double, double>> & corners, float i)
{
  for (std::size_t k = 0; k < corners.size(); ++k) {
    const auto & a = corners[k];
    const auto & b = corners[(k + 1) % corners.size()];
    world.walls.push_back({a.first, a.second, b.first, b.second, i});
  }
}

/// A leg or a post: an octagon of radius \p r around (x, y).
void add_round(World & world, double x, double y, double r, float intensity)
{
  std::vector<std::pair<double, double>> corners;
  for (int k = 0; k < 8; ++k) {
    const double a = kPi / 4.0 * k;
    corners.emplace_back(x + r * std::cos(a), y + r * std::sin(a));
  }
  add_polygon(world, corners, intensity);
}

/// One balustrade whose inner face lies at y = \p inner_y, its outer face \p side (+1 left,
/// -1 right) further out; the newel at its front is rounded towards -x.
void add_balustrade(World & world, const EntranceSpec & spec, double inner_y, double side)
{
  const double w = spec.balustrade_width;
  const double outer_y = inner_y + side * w;
  const double length = spec.visible_length;
  // Up escalators: the cladding outside keeps rising with the truss and stays in the plane.
  const double outer_length = spec.down ? length : length + 2.0;
  world.walls.push_back({0.0, inner_y, length, inner_y, kSkirtIntensity, kSkirtDropout});
  world.walls.push_back({0.0, outer_y, outer_length, outer_y, kCladdingIntensity});
  const double bulge = -0.35 * w;
  world.walls.push_back(
    {0.0, inner_y, bulge, inner_y + side * 0.15 * w, kSkirtIntensity, kSkirtDropout});
  world.walls.push_back(
    {bulge,
     inner_y + side * 0.15 * w,
     bulge,
     inner_y + side * 0.85 * w,
     kSkirtIntensity,
     kSkirtDropout});
  world.walls.push_back(
    {bulge, inner_y + side * 0.85 * w, 0.0, outer_y, kSkirtIntensity, kSkirtDropout});
}

/// Both balustrades of an escalator whose centre line is y = \p centre, and its riser if it
/// goes up.
void add_escalator(World & world, const EntranceSpec & spec, double centre, bool down)
{
  const double half = spec.spacing / 2.0;
  add_balustrade(world, spec, centre + half, 1.0);
  add_balustrade(world, spec, centre - half, -1.0);
  if (!down) {
    world.walls.push_back(
      {spec.visible_length, centre - half, spec.visible_length, centre + half, kRiserIntensity});
  }
}

}  // namespace

EntranceSpec random_entrance(std::uint32_t seed, bool hard)
{
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const auto between = [&](double lo, double hi) { return lo + (hi - lo) * unit(rng); };
  EntranceSpec spec;
  spec.seed = seed;
  spec.down = unit(rng) < 0.5;
  spec.spacing = between(1.0, 1.6);
  spec.first_step = between(0.3, 0.7);
  const double scan_height = between(0.15, 0.4);
  const double flat = spec.first_step + between(0.4, 0.9);
  spec.visible_length = spec.down ? flat + (kBalustradeHeight - scan_height) / kInclineTan :
                                    flat + scan_height / kInclineTan;
  spec.balustrade_width = between(0.1, 0.2);
  spec.twin = unit(rng) < 0.35;
  spec.hall_margin = between(2.2, 5.0);
  spec.pillars = static_cast<std::uint32_t>(unit(rng) * 3.0);
  spec.people = static_cast<std::uint32_t>(unit(rng) * 3.0) + (hard ? 2U : 0U);
  spec.person_on_landing = hard && unit(rng) < 1.0 / 3.0;
  return spec;
}

std::vector<Wall> entrance_edges(const EntranceSpec & spec)
{
  const double half = spec.spacing / 2.0;
  return {
    {0.0, half, spec.visible_length, half, kSkirtIntensity, kSkirtDropout},
    {0.0, -half, spec.visible_length, -half, kSkirtIntensity, kSkirtDropout}};
}

World entrance_world(const EntranceSpec & spec)
{
  World world;
  add_escalator(world, spec, 0.0, spec.down);
  const double half = spec.spacing / 2.0;
  const double outside = half + spec.balustrade_width;
  // The twin lies right of this one, a narrow gap between the balustrades.
  const double twin_offset = spec.spacing + 2.0 * spec.balustrade_width + 0.4;
  if (spec.twin) {
    add_escalator(world, spec, -twin_offset, !spec.down);
  }

  std::mt19937 rng(spec.seed ^ 0x5bd1e995U);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const auto between = [&](double lo, double hi) { return lo + (hi - lo) * unit(rng); };

  // Hall walls along both sides, the left one broken by a doorway, and a far wall beyond.
  const double left_y = outside + spec.hall_margin;
  const double right_y = -outside - spec.hall_margin - (spec.twin ? twin_offset : 0.0);
  const double back_x = -8.0;
  const double far_x = spec.visible_length + 3.0;
  const double door = between(-5.0, -1.0);
  world.walls.push_back({back_x, left_y, door, left_y, kWallIntensity});
  world.walls.push_back({door + 1.0, left_y, far_x, left_y, kWallIntensity});
  world.walls.push_back({back_x, right_y, far_x, right_y, kWallIntensity});
  world.walls.push_back({back_x, right_y, back_x, left_y, kWallIntensity});
  // The far wall stands beside the escalators only: a down escalator's opening goes on below.
  world.walls.push_back({far_x, left_y, far_x, outside, kWallIntensity});
  const double right_outside = spec.twin ? -twin_offset - outside : -outside;
  world.walls.push_back({far_x, right_outside, far_x, right_y, kWallIntensity});

  for (std::uint32_t k = 0; k < spec.pillars; ++k) {
    const double size = between(0.4, 0.6) / 2.0;
    const double x = between(0.5, spec.visible_length + 1.5);
    const double y = between(outside + 0.5 + size, left_y - 0.5 - size);
    add_polygon(
      world,
      {{x - size, y - size}, {x + size, y - size}, {x + size, y + size}, {x - size, y + size}},
      kPillarIntensity);
  }
  const auto add_person = [&](double x, double y) {
    const double heading = between(0.0, kPi);
    const double stance = between(0.1, 0.15);
    add_round(
      world,
      x + stance * std::cos(heading),
      y + stance * std::sin(heading),
      0.06,
      kPersonIntensity);
    add_round(
      world,
      x - stance * std::cos(heading),
      y - stance * std::sin(heading),
      0.06,
      kPersonIntensity);
  };
  for (std::uint32_t k = 0; k < spec.people; ++k) {
    const double side = unit(rng) < 0.5 ? 1.0 : -1.0;
    const double offset = between(outside + 0.4, outside + std::min(2.0, spec.hall_margin - 0.3));
    add_person(between(-1.5, 1.5), side * offset);
  }
  if (spec.person_on_landing) {
    add_person(
      between(spec.first_step, std::max(spec.first_step, spec.visible_length - 0.5)),
      between(-half + 0.25, half - 0.25));
  }
  return world;
}

std::vector<Drive> entrance_drives(const EntranceSpec & spec, std::uint32_t seed, double start)
{
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const auto between = [&](double lo, double hi) { return lo + (hi - lo) * unit(rng); };
  constexpr double kNever = std::numeric_limits<double>::infinity();
  const auto steps = static_cast<int>(std::lround(start / kStep));

  // Drives that end on the first step at (first_step, end_y) heading along `yaw`.
  const auto toward = [&](const char * kind, double yaw, double end_y) {
    Drive drive{kind, true, {}, {}};
    for (int k = steps; k >= 0; --k) {
      const double left = k * kStep;
      drive.poses.push_back(
        {spec.first_step - left * std::cos(yaw), end_y - left * std::sin(yaw), yaw});
      drive.distance_left.push_back(left);
    }
    return drive;
  };
  std::vector<Drive> drives;
  drives.push_back(toward("straight", 0.0, between(-0.25, 0.25) * spec.spacing / 1.2));
  // From the left the robot heads right (negative yaw) and ends a little right of the centre,
  // so that its path passes between the newels.
  const double from_left = -between(20.0, 30.0) * kPi / 180.0;
  drives.push_back(toward("from_left", from_left, -between(0.0, 0.15)));
  const double from_right = between(20.0, 30.0) * kPi / 180.0;
  drives.push_back(toward("from_right", from_right, between(0.0, 0.15)));

  const double outside = spec.spacing / 2.0 + spec.balustrade_width;
  Drive alongside{"alongside", false, {}, {}};
  const double lane = outside + between(0.4, 1.0);
  for (double x = -3.0; x <= spec.visible_length; x += kStep) {
    alongside.poses.push_back({x, lane, 0.0});
    alongside.distance_left.push_back(kNever);
  }
  drives.push_back(alongside);
  Drive across{"across", false, {}, {}};
  const double front = -between(1.0, 2.0);
  for (double y = 2.0; y >= -2.0; y -= kStep) {
    across.poses.push_back({front, y, -kPi / 2.0});
    across.distance_left.push_back(kNever);
  }
  drives.push_back(across);
  return drives;
}

double distance_to_edges(const EntranceSpec & spec, const Pose2D & pose)
{
  double nearest = std::numeric_limits<double>::infinity();
  for (const Wall & edge : entrance_edges(spec)) {
    const double dx = edge.x1 - edge.x0;
    const double dy = edge.y1 - edge.y0;
    const double u = std::clamp(
      ((pose.x - edge.x0) * dx + (pose.y - edge.y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    nearest = std::min(nearest, std::hypot(pose.x - edge.x0 - u * dx, pose.y - edge.y0 - u * dy));
  }
  return nearest;
}

}  // namespace brinkwatch_scenes
