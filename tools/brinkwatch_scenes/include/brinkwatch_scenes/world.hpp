// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH_SCENES__WORLD_HPP_
#define BRINKWATCH_SCENES__WORLD_HPP_

#include <vector>

namespace brinkwatch_scenes
{

/// A straight piece of something a laser beam bounces off, in world metres.
struct Wall
{
  double x0;
  double y0;
  double x1;
  double y1;
  /// Intensity the scanner reports for a return from this wall (device units).
  float intensity;
  /// Share of the beams hitting this wall that return nothing, on top of the scanner's own
  /// dropouts (polished steel or glass); only the sensor models of sensor_model.hpp use it.
  float dropout{0.0F};
};

/// A flat 2D world: walls only, no floor, nothing transparent.
struct World
{
  std::vector<Wall> walls;

  /// Adds the walls of \p other to this world.
  World & add(const World & other)
  {
    walls.insert(walls.end(), other.walls.begin(), other.walls.end());
    return *this;
  }

  /// Moves every wall by (\p dx, \p dy) metres.
  World & translate(double dx, double dy)
  {
    for (Wall & wall : walls) {
      wall.x0 += dx;
      wall.x1 += dx;
      wall.y0 += dy;
      wall.y1 += dy;
    }
    return *this;
  }
};

/// Position and heading of the scanner in the world: x, y in metres, yaw in radians
/// (counter-clockwise from the world's x axis). Beam angle 0 points along the heading.
struct Pose2D
{
  double x;
  double y;
  double yaw;
};

}  // namespace brinkwatch_scenes

#endif  // BRINKWATCH_SCENES__WORLD_HPP_
