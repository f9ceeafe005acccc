// SPDX-License-Identifier: Apache-2.0

#include "brinkfinder/brinkfinder.hpp"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "debug_markers.hpp"
#include "feature_matching.hpp"
#include "quorvane/log_throttle.hpp"
#include "quorvane/logger.hpp"
#include "segment_refit.hpp"
#include "tolerant_extraction.hpp"
#include "work_budget.hpp"

namespace method
{

namespace
{

// The extractor carried with this workspace bounds the work of its split and counts the runs it
// cut short; the one of tuw_geometry's ROS package has no such count, and the detector builds
// against both.
template<typename Extractor, typename = void>
struct CountsRunsCutShort : std::false_type
{
};

template<typename Extractor>
struct CountsRunsCutShort<
  Extractor,
  std::void_t<decltype(std::declval<const Extractor &>().runs_cut_short())>> : std::true_type
{
};

template<typename Extractor>
bool extraction_cut_short([[maybe_unused]] const Extractor & extractor)
{
  if constexpr (CountsRunsCutShort<Extractor>::value) {
    return extractor.runs_cut_short() > 0;
  } else {
    return false;
  }
}

/// The stage that stopped at its work bound first, or nullptr if every stage ran to its end.
const char * stopped_stage(
  bool extraction, const WorkBudget & search, const WorkBudget & fit, const WorkBudget & pairing)
{
  if (extraction) {
    return "line extraction";
  }
  if (search.spent() || fit.spent()) {
    return "refit";
  }
  if (pairing.spent()) {
    return "pairing";
  }
  return nullptr;
}

// Every crafted scan would log this line; one per period, with a count of the rest, as
// rclcpp's throttled macros do per call site.
void warn_too_complex(std::size_t points, const char * stage)
{
  static quorvane::LogThrottle throttle;
  std::uint64_t suppressed = 0;
  if (!throttle.admit(quorvane::LogThrottle::Clock::now(), suppressed)) {
    return;
  }
  LOG_WARN(
    "Brinkfinder scan of {} points is too complex: {} stopped at its work bound, only what was "
    "found before counts ({} such scans since the last warning).",
    static_cast<std::uint64_t>(points),
    stage,
    suppressed);
}

}  // namespace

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
  if (param_->breakpoint_angle > 0.0) {
    tolerant_extractor_ = std::make_shared<TolerantExtractor>(*param_);
  }
}

bool Brinkfinder::run(
  const std::vector<tuw::Point2D> & points,
  std::shared_ptr<std::vector<visualization_msgs::msg::Marker>> markers,
  BrinkfinderTrace * trace)
{
  if (!param_ || !line_detector_) {
    LOG_ERROR("Brinkfinder init fail.");
    return false;
  }

  // Room for the segments of a typical scan at once, instead of growing step by step.
  constexpr std::size_t kTypicalSegments = 64;
  std::vector<tuw::LineSegment2D> segments;
  segments.reserve(kTypicalSegments);
  // The tolerant extractor knows which points each segment covers; the refit need not search.
  std::vector<SupportRange> extracted_supports;
  if (tolerant_extractor_) {
    extracted_supports.reserve(kTypicalSegments);
  }
  if (tolerant_extractor_) {
    tolerant_extractor_->start(points, segments, &extracted_supports);
  } else {
    line_detector_->start(points, segments);
  }
  LOG_DEBUG("detected_segments lens {}.", static_cast<std::uint64_t>(segments.size()));

  // Each stage gets its own bound, so that a scan stopped in one stage is still matched on what
  // that stage delivered. Whatever a stopped stage leaves out, the result can only lose pairs,
  // never gain one: every segment and pair that is kept is one the whole scan would give.
  WorkBudget search_budget(points.size(), kSearchStepsPerPoint);
  WorkBudget fit_budget(points.size(), kFitRowsPerPoint);
  // Only the markers show segments too short to be an edge; without them such segments are left
  // unrefitted, which changes no result (refitting never lengthens a segment).
  const double shortest_wanted =
    markers ? -std::numeric_limits<double>::infinity() :
              (1.0 - param_->line_feature_err_precent) * param_->line_feature_length;
  std::vector<SupportRange> supports;
  refit_segments(
    points,
    segments,
    search_budget,
    fit_budget,
    &supports,
    shortest_wanted,
    tolerant_extractor_ ? &extracted_supports : nullptr);

  const std::int32_t suitable_count = move_suitable_to_front(segments, *param_, &supports);
  LOG_DEBUG("detected_segments suit lens {}.", suitable_count);

  WorkBudget pairing_budget(points.size(), kPairTestsPerPoint);
  const ScanSupport scan{points, supports};
  const std::vector<FeaturePair> features =
    find_feature_pairs(segments, suitable_count, *param_, pairing_budget, &scan);
  LOG_DEBUG("find_features lens {}.", static_cast<std::uint64_t>(features.size()));

  if (
    const char * stage = stopped_stage(
      (tolerant_extractor_ && tolerant_extractor_->cut_short()) ||
        extraction_cut_short(*line_detector_),
      search_budget,
      fit_budget,
      pairing_budget)) {
    warn_too_complex(points.size(), stage);
  }

  if (markers) {
    append_debug_markers(segments, features, *markers);
  }
  if (trace) {
    trace->suitable_count = suitable_count;
    trace->unsafe_distance = param_->unsafe_distance;
    trace->pairs.clear();
    for (const FeaturePair & feature : features) {
      trace->pairs.emplace_back(feature.first, feature.second);
    }
    trace->segments = std::move(segments);
  }
  return !features.empty();
}

}  // namespace method
