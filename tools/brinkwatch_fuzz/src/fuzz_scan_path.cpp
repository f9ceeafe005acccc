// SPDX-License-Identifier: Apache-2.0
// A received scan through what the guardian does with it: the input is the sample as it arrives,
// decoded by the runtime's reader, turned into points by the guardian's conversion and searched
// by the detector, with and without debug markers.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "brinkfinder/brinkfinder.hpp"
#include "brinkwatch/utils.hpp"
#include "brinkwatch_scenes/scan_points.hpp"
#include "brinkwatch_scenes/scenes.hpp"
#include "rosidl_typesupport_introspection_cpp/message_type_support_decl.hpp"
#include "sensor_msgs/msg/laser_scan.hpp"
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
  method::Brinkfinder detector(
    brinkwatch_scenes::make_record<method::BrinkfinderParam>(brinkwatch_scenes::demo_settings()));
  detector.run(points, nullptr);
  auto markers = std::make_shared<std::vector<visualization_msgs::msg::Marker>>();
  detector.run(points, markers);

  // The detector's work bound belongs here: once the detector reports the work a run did, assert
  // that it stays within the bound for points.size() points. Until then only libFuzzer's
  // per-input -timeout (tools/scripts/run-fuzz.sh) catches a scan that costs far beyond its size.
  return 0;
}
