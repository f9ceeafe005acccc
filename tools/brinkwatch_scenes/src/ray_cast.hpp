// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH_SCENES__SRC__RAY_CAST_HPP_
#define BRINKWATCH_SCENES__SRC__RAY_CAST_HPP_

#include <optional>

#include "brinkwatch_scenes/world.hpp"

namespace brinkwatch_scenes
{

/// Where a beam first meets the world.
struct Hit
{
  double distance;
  /// The wall that was hit.
  const Wall * wall;
  /// |cos| of the angle between the beam and the wall's normal: 1 head on, 0 grazing.
  double incidence_cos;
};

/// The nearest wall that the ray from (\p ox, \p oy) at \p angle (radians, world frame) meets.
std::optional<Hit> nearest_hit(const World & world, double ox, double oy, double angle);

}  // namespace brinkwatch_scenes

#endif  // BRINKWATCH_SCENES__SRC__RAY_CAST_HPP_
