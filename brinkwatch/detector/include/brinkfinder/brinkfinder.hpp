// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKFINDER__BRINKFINDER_HPP_
#define BRINKFINDER__BRINKFINDER_HPP_

#include <cstdint>
#include <memory>
#include <vector>

#include "brinkfinder/visibility_control.hpp"
#include "tuw_geometry/linesegment2d_detector.hpp"
#include "tuw_geometry/point2d.hpp"
#include "visualization_msgs/msg/marker.hpp"

namespace method
{

/// Settings of one escalator detector. Lengths and distances in metres, in the sensor frame.
struct BrinkfinderParam
{
  /// The first five go unchanged to the line extractor when the detector is built.
  bool threshold_split_neighbor{true};
  double threshold_split{0.05};
  double min_length{0.1};
  std::int32_t min_points_per_line{20};
  std::int32_t min_points_per_unit{10};

  /// The rest is read at every run(), so a change applies from the next scan on.
  /// Expected length L of a feature edge.
  double line_feature_length{0.0};
  /// Relative length tolerance: edges of (1 - e) L to (1 + e) L count.
  double line_feature_err_precent{0.0};
  /// Largest absolute sine of the angle between the two edges of a feature.
  double feature_angle_sin_err{0.0};
  /// Accepted distance between the centres of the two edges.
  double feature_distance_min{0.0};
  double feature_distance_max{0.0};
  /// At least one edge centre must lie within this distance of the sensor.
  double unsafe_distance{0.0};
};

/// Looks for an escalator in one scan: two straight edges of the expected length, parallel, a
/// plausible distance apart, one of them close to the sensor.
/**
 * Not thread-safe: the line extractor keeps working state, so one detector serves one thread.
 */
class BRINKFINDER_PUBLIC Brinkfinder
{
public:
  /// Keeps \p param (shared) and configures a line extractor from its five extraction fields.
  /// Those are a snapshot; the matching fields are read again at every run().
  explicit Brinkfinder(std::shared_ptr<BrinkfinderParam> param);

  /// Whether \p points (scan order, sensor frame, metres) show an escalator feature close by.
  /**
   * \param[in] points scan points in the order of their beams; may be empty
   * \param[in,out] markers when set, a line-list marker of all segments and, if a feature was
   *   found, one of the feature edges are appended; existing entries are left alone
   * \return true if at least one feature pair was found; false otherwise and when the detector
   *   was built without a parameter record
   */
  bool run(
    const std::vector<tuw::Point2D> & points,
    std::shared_ptr<std::vector<visualization_msgs::msg::Marker>> markers);

private:
  std::shared_ptr<BrinkfinderParam> param_;
  std::shared_ptr<tuw::LineSegment2DDetector> line_detector_;
};

}  // namespace method

#endif  // BRINKFINDER__BRINKFINDER_HPP_
