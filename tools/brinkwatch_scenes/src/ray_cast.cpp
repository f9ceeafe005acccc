// SPDX-License-Identifier: Apache-2.0

#include "ray_cast.hpp"

#include <cmath>

namespace brinkwatch_scenes
{

namespace
{

/// Distance along the unit ray (dx, dy) from (ox, oy) to \p wall, if the ray meets it ahead.
std::optional<double> ray_distance(double ox, double oy, double dx, double dy, const Wall & wall)
{
  const double ex = wall.x1 - wall.x0;
  const double ey = wall.y1 - wall.y0;
  const double denominator = dx * ey - dy * ex;
  if (denominator == 0.0) {
    return std::nullopt;  // parallel: a beam grazing along a wall sees nothing of it
  }
  const double wx = wall.x0 - ox;
  const double wy = wall.y0 - oy;
  const double t = (wx * ey - wy * ex) / denominator;  // along the ray
  const double s = (wx * dy - wy * dx) / denominator;  // along the wall, 0..1
  if (t <= 0.0 || s < 0.0 || s > 1.0) {
    return std::nullopt;
  }
  return t;
}

}  // namespace

std::optional<Hit> nearest_hit(const World & world, double ox, double oy, double angle)
{
  const double dx = std::cos(angle);
  const double dy = std::sin(angle);
  std::optional<Hit> nearest;
  for (const Wall & wall : world.walls) {
    const std::optional<double> t = ray_distance(ox, oy, dx, dy, wall);
    if (t && (!nearest || *t < nearest->distance)) {
      nearest = Hit{*t, &wall, 0.0};
    }
  }
  if (nearest) {
    const Wall & wall = *nearest->wall;
    const double length = std::hypot(wall.x1 - wall.x0, wall.y1 - wall.y0);
    // The beam's component across the wall, over the wall's length: |sin| of beam to wall.
    nearest->incidence_cos = std::abs(dx * (wall.y1 - wall.y0) - dy * (wall.x1 - wall.x0)) / length;
  }
  return nearest;
}

}  // namespace brinkwatch_scenes
