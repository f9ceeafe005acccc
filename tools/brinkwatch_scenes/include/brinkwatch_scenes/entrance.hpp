// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH_SCENES__ENTRANCE_HPP_
#define BRINKWATCH_SCENES__ENTRANCE_HPP_

#include <cstdint>
#include <string>
#include <vector>

#include "brinkwatch_scenes/visibility_control.hpp"
#include "brinkwatch_scenes/world.hpp"

namespace brinkwatch_scenes
{

/// An escalator entrance as a scanner 0.15 to 0.4 m above the floor sees it.
/**
 * Frame: the balustrades' fronts at x = 0, the escalator running along +x, centred on y = 0.
 * The inner faces of the two balustrades (the skirts) are the feature's edges.
 */
struct EntranceSpec
{
  /// Down escalators are the drop; up escalators are as dangerous to drive onto.
  bool down{true};
  /// Between the skirts, metres.
  double spacing{1.2};
  /// From the balustrades' fronts to the first moving step.
  double first_step{0.5};
  /// Length of the skirts that the scan plane meets: the landing plus the first part of the
  /// incline (down: until the balustrade drops below the plane; up: until the steps rise
  /// through it, where their riser closes the view).
  double visible_length{2.5};
  /// Thickness of each balustrade.
  double balustrade_width{0.15};
  /// A second escalator, the other way, beside the right balustrade.
  bool twin{false};
  /// Hall walls on both sides, this far outside the balustrades.
  double hall_margin{3.0};
  std::uint32_t pillars{1};
  /// People standing or walking beside the entrance; with hard scenes also one on the landing.
  std::uint32_t people{1};
  bool person_on_landing{false};
  /// Seed of the placement of pillars and people.
  std::uint32_t seed{1};
};

/// A spec drawn at random from the ranges above: spacing 1.0 to 1.6 m, first step 0.3 to
/// 0.7 m, visible length from the scan height (0.15 to 0.4 m) and the escalator's direction.
/// \p hard adds people (one on the landing in a third of the scenes).
BRINKWATCH_SCENES_PUBLIC EntranceSpec random_entrance(std::uint32_t seed, bool hard = false);

/// The hall with the escalator: balustrades, riser (up), hall walls, pillars and people.
BRINKWATCH_SCENES_PUBLIC World entrance_world(const EntranceSpec & spec);

/// The inner faces of the two balustrades: what a detector should find.
BRINKWATCH_SCENES_PUBLIC std::vector<Wall> entrance_edges(const EntranceSpec & spec);

/// A drive through an entrance scene: poses 5 cm apart and, for each, the distance left along
/// the path to the first step (negative once past it).
struct Drive
{
  std::string kind;
  /// Whether the drive ends on the first step; passing drives never reach it.
  bool toward_hazard;
  std::vector<Pose2D> poses;
  std::vector<double> distance_left;
};

/// Straight on, and from the left and from the right at 20 to 30 degrees: each from \p start
/// metres out to the first step. Then two passes that never reach it: along the outside of the
/// left balustrade and across the front of the entrance. Deterministic in \p seed.
BRINKWATCH_SCENES_PUBLIC std::vector<Drive> entrance_drives(
  const EntranceSpec & spec, std::uint32_t seed, double start = 4.0);

/// Distance from \p pose to the nearest point of either edge.
BRINKWATCH_SCENES_PUBLIC double distance_to_edges(const EntranceSpec & spec, const Pose2D & pose);

}  // namespace brinkwatch_scenes

#endif  // BRINKWATCH_SCENES__ENTRANCE_HPP_
