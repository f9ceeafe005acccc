// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH_SCENES__CRAFTED_SCANS_HPP_
#define BRINKWATCH_SCENES__CRAFTED_SCANS_HPP_

#include <cstdint>

#include "brinkwatch_scenes/scanner.hpp"
#include "brinkwatch_scenes/visibility_control.hpp"

namespace brinkwatch_scenes
{

/// Scans no surroundings produce, built to cost a line extractor as much as possible.

/// Beam k at angle k * pi / 2 with the range falling linearly from 9.9 m to 0.05 m and
/// intensity 500: four arms of a square spiral in beam order, one connected run in which every
/// split peels off a single point (the unbounded split costs the square of the beams).
BRINKWATCH_SCENES_PUBLIC SimulatedScan peeling_spiral(std::uint32_t beams);

}  // namespace brinkwatch_scenes

#endif  // BRINKWATCH_SCENES__CRAFTED_SCANS_HPP_
