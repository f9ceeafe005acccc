// SPDX-License-Identifier: Apache-2.0

#include "brinkfinder/brinkfinder.hpp"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "debug_markers.hpp"
#include "feature_matching.hpp"
#include "quorvane/logger.hpp"
#include "segment_refit.hpp"

namespace method
{

Brinkfinder::Brinkfinder(std::shared_ptr<BrinkfinderParam> param)
: param_(std::move(param)), line_detector_(std::make_shared<tuw::LineSegment2DDetector>())
{
  // Without a record run() refuses to work and says so, instead of reading through null here.
  if (!param_) {
    return;
  }
  tuw::LineSegment2DDetectorParameter & config = line_detector_->config_;
  config.threshold_split_neighbor = param_->threshold_split_neighbor;
  config.threshold_split = param_->threshold_split;
  config.min_length = param_->min_length;
  config.min_points_per_line = param_->min_points_per_line;
  config.min_points_per_unit = param_->min_points_per_unit;
}

bool Brinkfinder::run(
  const std::vector<tuw::Point2D> & points,
  std::shared_ptr<std::vector<visualization_msgs::msg::Marker>> markers)
{
  if (!param_ || !line_detector_) {
    LOG_ERROR("Brinkfinder init fail.");
    return false;
  }

  std::vector<tuw::LineSegment2D> segments;
  line_detector_->start(points, segments);
  LOG_DEBUG("detected_segments lens {}.", static_cast<std::uint64_t>(segments.size()));

  refit_segments(points, segments);

  const std::int32_t suitable_count = move_suitable_to_front(segments, *param_);
  LOG_DEBUG("detected_segments suit lens {}.", suitable_count);

  const std::vector<FeaturePair> features = find_feature_pairs(segments, suitable_count, *param_);
  LOG_DEBUG("find_features lens {}.", static_cast<std::uint64_t>(features.size()));

  if (markers) {
    append_debug_markers(segments, features, *markers);
  }
  return !features.empty();
}

}  // namespace method
