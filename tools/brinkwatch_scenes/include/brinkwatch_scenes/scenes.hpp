// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH_SCENES__SCENES_HPP_
#define BRINKWATCH_SCENES__SCENES_HPP_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "brinkwatch_scenes/visibility_control.hpp"
#include "brinkwatch_scenes/world.hpp"

namespace brinkwatch_scenes
{

/// Intensity of walls, edges and clutter: inside the guardian's default window (110, 1000).
constexpr float kSurfaceIntensity = 500.0F;

/// Two parallel edges (the sides of an escalator) seen from the landing.
struct EscalatorSpec
{
  /// Length of each edge, metres.
  double edge_length{10.0};
  /// Distance between the two edges, metres.
  double spacing{1.4};
  float intensity{kSurfaceIntensity};
};

///            y
///   left     |  =========================   y = +spacing / 2
///   entrance +-------------------------------> x
///   right       =========================   y = -spacing / 2
///               x = 0              x = edge_length
BRINKWATCH_SCENES_PUBLIC World escalator_entrance(const EscalatorSpec & spec = {});

/// Between the edges, halfway along them, \p gap_to_left metres from the left edge, looking
/// along +x. With full-length edges of 10 m this is the only kind of place where both edges are
/// visible end to end and one of them has its centre within 1 m.
BRINKWATCH_SCENES_PUBLIC Pose2D
beside_edge_pose(const EscalatorSpec & spec, double gap_to_left = 0.5);

/// \p count poses (at least 2) heading along +x, from x = \p start_x to x = \p end_x, evenly
/// spaced, \p gap_to_left metres right of the left edge: a robot driving into the entrance.
BRINKWATCH_SCENES_PUBLIC std::vector<Pose2D> approach(
  const EscalatorSpec & spec,
  double start_x,
  double end_x,
  std::size_t count,
  double gap_to_left = 0.5);

/// Two long parallel walls along x, centred on the origin.
struct CorridorSpec
{
  double width{3.0};
  double length{40.0};
  float intensity{kSurfaceIntensity};
};
BRINKWATCH_SCENES_PUBLIC World corridor(const CorridorSpec & spec = {});

/// Four walls of a \p width (along x) by \p depth room centred on the origin.
BRINKWATCH_SCENES_PUBLIC World
open_room(double width = 12.0, double depth = 9.0, float intensity = kSurfaceIntensity);

/// \p count short pieces (0.2 to 1.2 m, random direction) whose centres lie between
/// \p radius_min and \p radius_max from the origin: furniture, legs, boxes. Seeded.
BRINKWATCH_SCENES_PUBLIC World clutter(
  std::uint32_t seed,
  std::size_t count = 40,
  double radius_min = 1.0,
  double radius_max = 5.0,
  float intensity = kSurfaceIntensity);

/// The eleven detector settings of the guardian, named as its node parameters.
struct DetectorSettings
{
  bool threshold_split_neighbor;
  double threshold_split;
  double min_length;
  int min_points_per_line;
  int min_points_per_unit;
  double line_feature_length;
  double line_feature_err_precent;
  double feature_angle_sin_err;
  double feature_distance_min;
  double feature_distance_max;
  double unsafe_distance;
};

/// A new record (such as method::BrinkfinderParam) holding \p settings in its fields of the same
/// names; a template so that the scenes need not depend on the detector library.
template<typename Record>
std::shared_ptr<Record> make_record(const DetectorSettings & settings)
{
  auto record = std::make_shared<Record>();
  record->threshold_split_neighbor = settings.threshold_split_neighbor;
  record->threshold_split = settings.threshold_split;
  record->min_length = settings.min_length;
  record->min_points_per_line = settings.min_points_per_line;
  record->min_points_per_unit = settings.min_points_per_unit;
  record->line_feature_length = settings.line_feature_length;
  record->line_feature_err_precent = settings.line_feature_err_precent;
  record->feature_angle_sin_err = settings.feature_angle_sin_err;
  record->feature_distance_min = settings.feature_distance_min;
  record->feature_distance_max = settings.feature_distance_max;
  record->unsafe_distance = settings.unsafe_distance;
  return record;
}

/// The guardian's node parameter defaults: edges of 10 m +-10 %, 0.7 to 2.5 m apart, one
/// centre within 1 m. Detectable with a full-circle scan from beside_edge_pose().
BRINKWATCH_SCENES_PUBLIC DetectorSettings guardian_default_settings();

/// Settings for demonstrations with a 270 degree scanner approaching the entrance of
/// demo_escalator(): edges of 3 m +-10 %, 0.7 to 2.5 m apart, one centre within 2 m. A robot
/// driving in along approach() is warned about half a metre before it reaches the entrance.
BRINKWATCH_SCENES_PUBLIC DetectorSettings demo_settings();
/// The escalator that demo_settings() expects: edges of 3 m, 1.4 m apart.
BRINKWATCH_SCENES_PUBLIC EscalatorSpec demo_escalator();

}  // namespace brinkwatch_scenes

#endif  // BRINKWATCH_SCENES__SCENES_HPP_
