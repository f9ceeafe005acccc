// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKFINDER__DEBUG_MARKERS_HPP_
#define BRINKFINDER__DEBUG_MARKERS_HPP_

#include <vector>

#include "feature_matching.hpp"
#include "tuw_geometry/linesegment2d.hpp"
#include "visualization_msgs/msg/marker.hpp"

namespace method
{

/// Appends a line-list marker of all \p segments and, if there are features, one of their edges.
/// Headers stay empty: the caller stamps the markers with its scan's header.
void append_debug_markers(
  const std::vector<tuw::LineSegment2D> & segments,
  const std::vector<FeaturePair> & features,
  std::vector<visualization_msgs::msg::Marker> & markers);

}  // namespace method

#endif  // BRINKFINDER__DEBUG_MARKERS_HPP_
