// SPDX-License-Identifier: Apache-2.0
// A received scan through what the guardian does with it: the input is the sample as it arrives,
// decoded by the runtime's reader, turned into points by the guardian's conversion and searched
// by the detector, with and without debug markers; the line extraction's work stays within its
// bound.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "brinkfinder/brinkfinder.hpp"
#include "brinkwatch/utils.hpp"
#include "brinkwatch_scenes/scan_points.hpp"
#include "brinkwatch_scenes/scenes.hpp"
#include "rosidl_typesupport_introspection_cpp/message_type_support_decl.hpp"
#include "sensor_msgs/msg/laser_scan.hpp"
#include "tuw_geometry/linesegment2d_detector.hpp"
#include "tuw_geometry/point2d.hpp"
#include "visualization_msgs/msg/marker.hpp"
#include "wire/cdr_reader.hpp"
#include "wire/type_info.hpp"

namespace
{

/// The guardian's sample test (min_intensity < intensity < max_intensity, min_range < range <
/// max_range) with its default window.
bool in_default_window(float range, float intensity)
{
  static const brinkwatch_scenes::SampleWindow window;
  return intensity > window.min_intensity && intensity < window.max_intensity &&
         range > window.min_range && range < window.max_range;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t * data, size_t size)
{
  static const rclcpp::wire::MessageMembers & members = rclcpp::wire::introspection_members(
    rosidl_typesupport_introspection_cpp::get_message_type_support_handle<
      sensor_msgs::msg::LaserScan>());
  auto scan = std::make_shared<sensor_msgs::msg::LaserScan>();
  std::string error;
  if (!rclcpp::wire::deserialize(members, data, size, scan.get(), nullptr, error)) {
    return 0;
  }

  std::vector<tuw::Point2D> points;
  utils::trans_from_scan_to_point(scan, points, in_default_window);

  // The demonstration settings: edges of 3 m, so that scans of a few metres reach the pairing.
  const auto settings =
    brinkwatch_scenes::make_record<method::BrinkfinderParam>(brinkwatch_scenes::demo_settings());
  method::Brinkfinder detector(settings);
  detector.run(points, nullptr);
  auto markers = std::make_shared<std::vector<visualization_msgs::msg::Marker>>();
  detector.run(points, markers);

  // The detector's first stage is the only one whose cost grows faster than the points on a
  // crafted scan; its work must stay within the bound per point whatever the input.
  tuw::LineSegment2DDetector extractor;
  extractor.config_.threshold_split_neighbor = settings->threshold_split_neighbor;
  extractor.config_.threshold_split = settings->threshold_split;
  extractor.config_.min_length = settings->min_length;
  extractor.config_.min_points_per_line = settings->min_points_per_line;
  extractor.config_.min_points_per_unit = settings->min_points_per_unit;
  std::vector<tuw::LineSegment2D> segments;
  extractor.start(points, segments);
  if (extractor.split_work() > tuw::LineSegment2DDetector::kSplitWorkPerPoint * points.size()) {
    std::fprintf(
      stderr,
      "line extraction measured %zu distances for %zu points\n",
      extractor.split_work(),
      points.size());
    std::abort();
  }
  return 0;
}
