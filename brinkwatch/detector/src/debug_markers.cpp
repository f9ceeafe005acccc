// SPDX-License-Identifier: Apache-2.0

#include "debug_markers.hpp"

#include <cstdint>
#include <vector>

#include "geometry_msgs/msg/point.hpp"

namespace method
{

namespace
{

// A fixed namespace and fixed ids mean that each run's markers replace the previous ones with the
// same id in a viewer, instead of piling up.
constexpr const char * kNamespace = "safe_guardian";
constexpr std::int32_t kSegmentMarkerId = 1;
constexpr std::int32_t kFeatureMarkerId = 0;

// The 0-255 red and green values are scaled to 0..1 (184 gives about 0.72), with blue at zero and
// full opacity.
visualization_msgs::msg::Marker line_list(
  std::int32_t id, double width, std::uint8_t red, std::uint8_t green)
{
  visualization_msgs::msg::Marker marker;
  marker.ns = kNamespace;
  marker.id = id;
  marker.type = visualization_msgs::msg::Marker::LINE_LIST;
  marker.action = visualization_msgs::msg::Marker::ADD;
  marker.scale.x = width;
  marker.color.r = static_cast<float>(red) / 255.0F;
  marker.color.g = static_cast<float>(green) / 255.0F;
  marker.color.b = 0.0F;
  marker.color.a = 1.0F;
  return marker;
}

void add_segment(const tuw::LineSegment2D & segment, visualization_msgs::msg::Marker & marker)
{
  // A line list draws one line per consecutive pair of points, so each segment adds exactly its
  // two ends, placed in the scan plane at z = 0.
  for (const tuw::Point2D * end : {&segment.p0(), &segment.p1()}) {
    geometry_msgs::msg::Point point;
    point.x = end->x();
    point.y = end->y();
    point.z = 0.0;
    marker.points.push_back(point);
  }
}

}  // namespace

void append_debug_markers(
  const std::vector<tuw::LineSegment2D> & segments,
  const std::vector<FeaturePair> & features,
  std::vector<visualization_msgs::msg::Marker> & markers)
{
  // Thin lines for every segment; this marker is appended even when there are no segments, and
  // then it holds no points.
  visualization_msgs::msg::Marker segment_marker = line_list(kSegmentMarkerId, 0.02, 184, 245);
  segment_marker.points.reserve(2 * segments.size());
  for (const tuw::LineSegment2D & segment : segments) {
    add_segment(segment, segment_marker);
  }
  markers.push_back(segment_marker);

  if (features.empty()) {
    return;
  }
  // Thicker lines for feature edges, with four points per pair (two edges of two ends each).
  visualization_msgs::msg::Marker feature_marker = line_list(kFeatureMarkerId, 0.05, 245, 61);
  feature_marker.points.reserve(4 * features.size());
  for (const FeaturePair & feature : features) {
    add_segment(feature.first, feature_marker);
    add_segment(feature.second, feature_marker);
  }
  markers.push_back(feature_marker);
}

}  // namespace method
