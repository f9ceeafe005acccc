// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKFINDER__BRINKFINDER_HPP_
#define BRINKFINDER__BRINKFINDER_HPP_

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "brinkfinder/visibility_control.hpp"
#include "tuw_geometry/linesegment2d_detector.hpp"
#include "tuw_geometry/point2d.hpp"
#include "visualization_msgs/msg/marker.hpp"

namespace method
{

class TolerantExtractor;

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

  /// Options for real scanners. Every default keeps the behaviour above.
  /// Extraction that tolerates range noise; on when breakpoint_angle > 0, and then read once at
  /// construction like the five extraction fields. Runs are cut where the gap to the next point
  /// exceeds what a surface seen at breakpoint_angle degrees of incidence or more gives at that
  /// range and beam spacing, plus three times the range noise (adaptive breakpoints); this
  /// replaces the neighbour-gap rule, whatever threshold_split_neighbor says.
  double breakpoint_angle{0.0};
  /// Range noise of the scanner at 0 m, metres; taken to double by 10 m.
  double range_noise{0.0};
  /// The split threshold grows by this much per metre of range of the farthest point.
  double threshold_split_per_metre{0.0};
  /// Adjacent segments are merged when |sin| of the angle between their fitted lines is at most
  /// merge_angle_sin, the gap between them at most merge_gap and the points they cover lie
  /// within merge_residual (root mean square) of one fitted line. 0 merges nothing.
  double merge_angle_sin{0.0};
  double merge_gap{0.0};
  double merge_residual{0.0};

  /// Matching, read at every run(). Spacing measured between the two lines (mean distance of
  /// each centre from the other edge's line) instead of between the centres.
  bool perpendicular_spacing{false};
  /// Shortest overlap of the two edges along their direction, metres; 0 does not check.
  double min_edge_overlap{0.0};
  /// Nearness measured to the closest point of an edge instead of its centre.
  bool nearness_by_closest_point{false};
  /// The ends of the two edges nearer the sensor must line up within this many metres along
  /// the edges, as at an entrance; 0 does not check.
  double entrance_alignment{0.0};
  /// Both near ends must be seen to end: not at the end of the scan, and the next point beyond
  /// each not in front of it.
  bool observed_ends{false};
};

/// What one run found at each stage, for tools that show the detector's work.
struct BrinkfinderTrace
{
  /// Every extracted segment after the refit, those of the expected length first.
  std::vector<tuw::LineSegment2D> segments;
  /// How many segments, from the front of `segments`, have the expected length.
  std::int32_t suitable_count{0};
  /// The edge pairs that made a feature.
  std::vector<std::pair<tuw::LineSegment2D, tuw::LineSegment2D>> pairs;
  /// The unsafe distance the run matched against.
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
   * \param[out] trace when set, receives the segments and pairs of this run
   * \return true if at least one feature pair was found; false otherwise and when the detector
   *   was built without a parameter record
   */
  bool run(
    const std::vector<tuw::Point2D> & points,
    std::shared_ptr<std::vector<visualization_msgs::msg::Marker>> markers,
    BrinkfinderTrace * trace = nullptr);

private:
  std::shared_ptr<BrinkfinderParam> param_;
  std::shared_ptr<tuw::LineSegment2DDetector> line_detector_;
  /// The noise-tolerant extractor, when the record asks for it.
  std::shared_ptr<TolerantExtractor> tolerant_extractor_;
};

}  // namespace method

#endif  // BRINKFINDER__BRINKFINDER_HPP_
