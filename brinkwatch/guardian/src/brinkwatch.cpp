// SPDX-License-Identifier: Apache-2.0

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "brinkwatch/utils.hpp"
#include "brinkwatch_impl.hpp"
#include "declare_and_get.hpp"
#include "quorvane/log_throttle.hpp"
#include "quorvane/logger.hpp"
#include "rclcpp/create_publisher.hpp"
#include "rclcpp/create_subscription.hpp"
#include "rclcpp/qos.hpp"

namespace safe_guardian
{

namespace
{
// Each parameter gets a fresh descriptor: no description, no range, not read-only, statically typed.
rcl_interfaces::msg::ParameterDescriptor plain_descriptor()
{
  return rcl_interfaces::msg::ParameterDescriptor();
}

// Integer parameters are read as `int`: the range makes the parameter services refuse what would
// not fit, instead of a narrowing read turning 4294967301 into 5.
rcl_interfaces::msg::ParameterDescriptor int_descriptor(int64_t min_value, int64_t max_value)
{
  rcl_interfaces::msg::ParameterDescriptor descriptor;
  descriptor.integer_range.resize(1);
  descriptor.integer_range[0].from_value = min_value;
  descriptor.integer_range[0].to_value = max_value;
  descriptor.integer_range[0].step = 1;
  return descriptor;
}

// Defaults of the double settings, which a value that would blind the guardian falls back to.
constexpr double kMinIntensity = 110.0;
constexpr double kMaxIntensity = 1000.0;
constexpr double kMinRange = 0.0;
constexpr double kMaxRange = 10.0;
constexpr double kThresholdSplit = 0.01;
constexpr double kMinLength = 0.05;
constexpr double kLineFeatureLength = 10.0;
constexpr double kLineFeatureErrPrecent = 0.1;
constexpr double kFeatureAngleSinErr = 0.1;
constexpr double kFeatureDistanceMin = 0.7;
constexpr double kFeatureDistanceMax = 2.5;
constexpr double kUnsafeDistance = 1.0;
constexpr double kMaxBreakpointAngle = 90.0;

/// A double setting as read, the default it falls back to, and whether a negative value means
/// anything (where it does not, every comparison it takes part in fails).
struct DoubleSetting
{
  const char * name;
  double & value;
  double default_value;
  bool negative_allowed;
};

// A stream of oversized scans would log this for each of them; one per period instead.
void warn_scan_too_long(std::size_t beams, std::int64_t max_scan_beams)
{
  static quorvane::LogThrottle throttle;
  std::uint64_t suppressed = 0;
  if (!throttle.admit(quorvane::LogThrottle::Clock::now(), suppressed)) {
    return;
  }
  LOG_WARN(
    "SafeGuardianNode scan of {} beams exceeds max_scan_beams {}, dropped ({} such scans since "
    "the last warning).",
    static_cast<std::uint64_t>(beams),
    max_scan_beams,
    suppressed);
}
}  // namespace

BrinkwatchImpl::BrinkwatchImpl(
  std::shared_ptr<rclcpp::node_interfaces::NodeParametersInterface> parameters_interface,
  std::shared_ptr<rclcpp::node_interfaces::NodeTopicsInterface> topics_interface,
  WatchHost host)
: node_parameters(std::move(parameters_interface)),
  node_topics(std::move(topics_interface)),
  watch_host(std::move(host))
{
}

bool BrinkwatchImpl::on_configure()
{
  detector_ready = false;
  auto param = std::make_shared<method::BrinkfinderParam>();

  const auto & params = node_parameters;
  scan_topic_name =
    declare_and_get<std::string>(params, "scan_topic_name", "filter_scan", plain_descriptor());
  min_intensity =
    declare_and_get<double>(params, "min_intensity", kMinIntensity, plain_descriptor());
  max_intensity =
    declare_and_get<double>(params, "max_intensity", kMaxIntensity, plain_descriptor());
  min_range = declare_and_get<double>(params, "min_range", kMinRange, plain_descriptor());
  max_range = declare_and_get<double>(params, "max_range", kMaxRange, plain_descriptor());
  enable_pub_exception =
    declare_and_get<bool>(params, "enable_pub_exception", false, plain_descriptor());
  only_pub_once = declare_and_get<bool>(params, "only_pub_once", true, plain_descriptor());
  debug = declare_and_get<bool>(params, "debug", false, plain_descriptor());

  param->threshold_split_neighbor =
    declare_and_get<bool>(params, "threshold_split_neighbor", true, plain_descriptor());
  param->threshold_split =
    declare_and_get<double>(params, "threshold_split", kThresholdSplit, plain_descriptor());
  param->min_length = declare_and_get<double>(params, "min_length", kMinLength, plain_descriptor());
  const auto min_points_per_line = declare_and_get_int("min_points_per_line", 5);
  if (!min_points_per_line) {
    return false;
  }
  param->min_points_per_line = *min_points_per_line;
  const auto min_points_per_unit = declare_and_get_int("min_points_per_unit", 5);
  if (!min_points_per_unit) {
    return false;
  }
  param->min_points_per_unit = *min_points_per_unit;
  param->line_feature_length =
    declare_and_get<double>(params, "line_feature_length", kLineFeatureLength, plain_descriptor());
  param->line_feature_err_precent = declare_and_get<double>(
    params, "line_feature_err_precent", kLineFeatureErrPrecent, plain_descriptor());
  param->feature_angle_sin_err = declare_and_get<double>(
    params, "feature_angle_sin_err", kFeatureAngleSinErr, plain_descriptor());
  param->feature_distance_min = declare_and_get<double>(
    params, "feature_distance_min", kFeatureDistanceMin, plain_descriptor());
  param->feature_distance_max = declare_and_get<double>(
    params, "feature_distance_max", kFeatureDistanceMax, plain_descriptor());
  param->unsafe_distance =
    declare_and_get<double>(params, "unsafe_distance", kUnsafeDistance, plain_descriptor());
  max_scan_beams = declare_and_get<std::int64_t>(
    params, "max_scan_beams", kDefaultMaxScanBeams, plain_descriptor());

  // Options for real scanners; every default keeps the detector as it is without them.
  param->breakpoint_angle =
    declare_and_get<double>(params, "breakpoint_angle", 0.0, plain_descriptor());
  param->range_noise = declare_and_get<double>(params, "range_noise", 0.0, plain_descriptor());
  param->threshold_split_per_metre =
    declare_and_get<double>(params, "threshold_split_per_metre", 0.0, plain_descriptor());
  param->merge_angle_sin =
    declare_and_get<double>(params, "merge_angle_sin", 0.0, plain_descriptor());
  param->merge_gap = declare_and_get<double>(params, "merge_gap", 0.0, plain_descriptor());
  param->merge_residual =
    declare_and_get<double>(params, "merge_residual", 0.0, plain_descriptor());
  param->perpendicular_spacing =
    declare_and_get<bool>(params, "perpendicular_spacing", false, plain_descriptor());
  param->min_edge_overlap =
    declare_and_get<double>(params, "min_edge_overlap", 0.0, plain_descriptor());
  param->nearness_by_closest_point =
    declare_and_get<bool>(params, "nearness_by_closest_point", false, plain_descriptor());
  param->entrance_alignment =
    declare_and_get<double>(params, "entrance_alignment", 0.0, plain_descriptor());
  param->observed_ends = declare_and_get<bool>(params, "observed_ends", false, plain_descriptor());
  const auto confirm_scans = declare_and_get_int("confirm_scans", 1);
  if (!confirm_scans) {
    return false;
  }
  const auto confirm_window = declare_and_get_int("confirm_window", 1);
  if (!confirm_window) {
    return false;
  }

  // Illegal values are corrected or flagged but never fail the configuration: the detector is
  // built either way, and values it cannot match simply yield no feature.
  if (param->line_feature_length < 0) {
    LOG_WARN("SafeGuardianNode line_feature_length is illegal, set to default 0.");
    param->line_feature_length = 0.0;
  }
  if (param->line_feature_err_precent >= 1.0) {
    LOG_WARN(
      "SafeGuardianNode line_feature_err_precent {} is illegal (must be below 1.0), set to "
      "default 0.1.",
      param->line_feature_err_precent);
    param->line_feature_err_precent = 0.1;
  }
  if (param->feature_distance_min < 0) {
    LOG_WARN("SafeGuardianNode feature_distance_min is illegal, set to default 0.");
    param->feature_distance_min = 0.0;
  }
  if (param->feature_distance_max < 0) {
    LOG_WARN("SafeGuardianNode feature_distance_max is illegal, set to default 0.");
    param->feature_distance_max = 0.0;
  }
  if (param->feature_distance_max - param->feature_distance_min < 0.001) {
    LOG_WARN(
      "SafeGuardianNode feature_distance_min is larger than feature_distance_max, detect will be "
      "ignore.");
  }
  if (param->unsafe_distance < 0) {
    LOG_WARN("SafeGuardianNode unsafe_distance is illegal, detect will be ignore.");
  }
  if (max_scan_beams < 1) {
    LOG_WARN(
      "SafeGuardianNode max_scan_beams {} is illegal (must be at least 1), set to default {}.",
      max_scan_beams,
      kDefaultMaxScanBeams);
    max_scan_beams = kDefaultMaxScanBeams;
  }
  if (!read_watch_settings()) {
    return false;
  }

  // Values that would switch detection off without a word (NaN passes every check above, a
  // negative tolerance matches nothing, an empty window drops every sample) fall back to their
  // defaults. The corrections above keep their own behaviour; these lines follow them.
  const std::array<DoubleSetting, 20> settings{{
    {"min_intensity", min_intensity, kMinIntensity, true},
    {"max_intensity", max_intensity, kMaxIntensity, true},
    {"min_range", min_range, kMinRange, true},
    {"max_range", max_range, kMaxRange, true},
    {"threshold_split", param->threshold_split, kThresholdSplit, false},
    {"min_length", param->min_length, kMinLength, false},
    {"line_feature_length", param->line_feature_length, kLineFeatureLength, true},
    {"line_feature_err_precent", param->line_feature_err_precent, kLineFeatureErrPrecent, false},
    {"feature_angle_sin_err", param->feature_angle_sin_err, kFeatureAngleSinErr, false},
    {"feature_distance_min", param->feature_distance_min, kFeatureDistanceMin, true},
    {"feature_distance_max", param->feature_distance_max, kFeatureDistanceMax, true},
    {"unsafe_distance", param->unsafe_distance, kUnsafeDistance, true},
    {"breakpoint_angle", param->breakpoint_angle, 0.0, false},
    {"range_noise", param->range_noise, 0.0, false},
    {"threshold_split_per_metre", param->threshold_split_per_metre, 0.0, false},
    {"merge_angle_sin", param->merge_angle_sin, 0.0, false},
    {"merge_gap", param->merge_gap, 0.0, false},
    {"merge_residual", param->merge_residual, 0.0, false},
    {"min_edge_overlap", param->min_edge_overlap, 0.0, false},
    {"entrance_alignment", param->entrance_alignment, 0.0, false},
  }};
  for (const auto & setting : settings) {
    if (!std::isfinite(setting.value)) {
      LOG_WARN(
        "SafeGuardianNode {} {} is illegal (must be finite), set to default {}.",
        setting.name,
        setting.value,
        setting.default_value);
      setting.value = setting.default_value;
    } else if (!setting.negative_allowed && setting.value < 0) {
      LOG_WARN(
        "SafeGuardianNode {} {} is illegal (must not be negative), set to default {}.",
        setting.name,
        setting.value,
        setting.default_value);
      setting.value = setting.default_value;
    }
  }
  // Beams meet a surface at most 90 degrees off its normal: a breakpoint angle of 90 or more
  // would cut every run at every point.
  if (param->breakpoint_angle >= kMaxBreakpointAngle) {
    LOG_WARN(
      "SafeGuardianNode breakpoint_angle {} is illegal (must be below {}), set to default 0.",
      param->breakpoint_angle,
      kMaxBreakpointAngle);
    param->breakpoint_angle = 0.0;
  }
  if (
    *confirm_window < 1 || *confirm_window > method::ScanConfirmation::kMaxWindow ||
    *confirm_scans < 1 || *confirm_scans > *confirm_window) {
    LOG_WARN(
      "SafeGuardianNode confirm_scans {} of confirm_window {} is illegal (must be 1 <= "
      "confirm_scans <= confirm_window <= {}), set both to default 1.",
      *confirm_scans,
      *confirm_window,
      method::ScanConfirmation::kMaxWindow);
    confirmation = method::ScanConfirmation();
  } else {
    confirmation = method::ScanConfirmation(*confirm_scans, *confirm_window);
  }
  if (min_intensity >= max_intensity) {
    LOG_WARN(
      "SafeGuardianNode min_intensity {} is not below max_intensity {}, set both to default {} "
      "and {}.",
      min_intensity,
      max_intensity,
      kMinIntensity,
      kMaxIntensity);
    min_intensity = kMinIntensity;
    max_intensity = kMaxIntensity;
  }
  if (min_range >= max_range) {
    LOG_WARN(
      "SafeGuardianNode min_range {} is not below max_range {}, set both to default {} and {}.",
      min_range,
      max_range,
      kMinRange,
      kMaxRange);
    min_range = kMinRange;
    max_range = kMaxRange;
  }

  view_geometry = ViewGeometry{
    param->unsafe_distance, param->line_feature_length, param->line_feature_err_precent, max_range};
  detector = std::make_shared<method::Brinkfinder>(std::move(param));
  detector_ready = true;
  return true;
}

std::optional<int> BrinkwatchImpl::declare_and_get_int(
  const std::string & name, int default_value, int64_t min_value, int64_t max_value)
{
  // The value is looked at as stored, 64 bits wide, before it is declared or read as `int`: a
  // launch override outside the range would make the declaration throw, and a host may have
  // declared the parameter itself without the range.
  int64_t value = default_value;
  if (node_parameters->has_parameter(name)) {
    value = node_parameters->get_parameter(name).get_value<int64_t>();
  } else {
    const auto & overrides = node_parameters->get_parameter_overrides();
    const auto found = overrides.find(name);
    if (found != overrides.end() && found->second.get_type() == rclcpp::PARAMETER_INTEGER) {
      value = found->second.get<int64_t>();
    }
  }
  if (value < min_value || value > max_value) {
    LOG_ERROR(
      "SafeGuardianNode {} {} is outside [{}, {}], configure failed.",
      name,
      value,
      min_value,
      max_value);
    return std::nullopt;
  }
  return declare_and_get<int>(
    node_parameters, name, default_value, int_descriptor(min_value, max_value));
}

bool BrinkwatchImpl::on_activate()
{
  // Every endpoint is made before any is stored: when the client library refuses one (a scan topic
  // name it rejects), those made before it go with the exception instead of staying advertised.
  auto report_publisher = rclcpp::create_publisher<quorvane_protocol::msg::ExceptionHandle>(
    node_parameters, node_topics, "/exception_handle", rclcpp::QoS(1));
  auto subscription = rclcpp::create_subscription<sensor_msgs::msg::LaserScan>(
    node_parameters,
    node_topics,
    scan_topic_name,
    rclcpp::QoS(1),
    std::bind(&BrinkwatchImpl::laser_callback, this, std::placeholders::_1));
  if (debug) {
    marker_publisher = rclcpp::create_publisher<visualization_msgs::msg::Marker>(
      node_parameters, node_topics, "safe_guardian_marker", rclcpp::QoS(1));
  }
  exception_publisher = std::move(report_publisher);
  scan_subscription = std::move(subscription);
  // Scans from before a deactivation say nothing about where the robot is now.
  confirmation.reset();
  // A watch left by the one-shot stop goes first: its live view holds the port.
  watch.reset();
  if (watch_settings.any()) {
    watch = std::make_unique<GuardWatch>(
      watch_settings,
      watch_host,
      node_topics,
      scan_topic_name,
      view_geometry,
      enable_pub_exception,
      [this](int32_t code, const rclcpp::Time & stamp, const std::string & frame_id) {
        return publish_watch_report(code, stamp, frame_id);
      });
    watch->start();
  }
  return true;
}

bool BrinkwatchImpl::on_deactivate()
{
  watch.reset();
  release_endpoints();
  return true;
}

bool BrinkwatchImpl::on_cleanup()
{
  // The flag goes first so that nothing can see a ready guardian without its detector.
  detector_ready = false;
  detector.reset();
  return true;
}

void BrinkwatchImpl::release_endpoints()
{
  scan_subscription.reset();
  exception_publisher.reset();
  marker_publisher.reset();
}

bool BrinkwatchImpl::keeps_sample(float range, float intensity) const
{
  return intensity > min_intensity && intensity < max_intensity && range > min_range &&
         range < max_range;
}

bool BrinkwatchImpl::check_scan(
  const std::shared_ptr<sensor_msgs::msg::LaserScan> & scan,
  const std::shared_ptr<std::vector<visualization_msgs::msg::Marker>> & markers,
  ScanTrace * trace)
{
  if (trace) {
    *trace = ScanTrace();
  }
  if (!detector || !detector_ready) {
    LOG_ERROR("SafeGuardianNode configure error");
    return false;
  }
  if (scan->ranges.size() > static_cast<std::uint64_t>(max_scan_beams)) {
    warn_scan_too_long(scan->ranges.size(), max_scan_beams);
    return false;
  }
  // Such scans are handled like any other and simply show no feature; the lines say why.
  for (const auto & warning : blind_scan_warnings.due(*scan)) {
    LOG_WARN("SafeGuardianNode {}", warning);
  }

  std::vector<tuw::Point2D> points;
  utils::trans_from_scan_to_point(
    scan, points, [this](float range, float intensity) { return keeps_sample(range, intensity); });

  bool nearby_feature = false;
  if (!trace) {
    nearby_feature = detector->run(points, markers);
  } else {
    method::BrinkfinderTrace detection;
    nearby_feature = detector->run(points, markers, &detection);
    trace->checked = true;
    trace->points = std::move(points);
    trace->segments = std::move(detection.segments);
    trace->suitable_count = detection.suitable_count;
    trace->pairs = std::move(detection.pairs);
    trace->unsafe_distance = detection.unsafe_distance;
  }
  // With the default 1 of 1 every scan stands alone.
  return confirmation.add(nearby_feature);
}

void BrinkwatchImpl::laser_callback(std::shared_ptr<sensor_msgs::msg::LaserScan> scan)
{
  if (watch) {
    watch->scan_arrived(scan->header.frame_id);
  }
  std::shared_ptr<std::vector<visualization_msgs::msg::Marker>> markers;
  if (debug || (watch && watch->wants_markers())) {
    markers = std::make_shared<std::vector<visualization_msgs::msg::Marker>>();
  }
  // The watch shows what the detector saw; only then is a trace worth its copies.
  ScanTrace trace;
  const bool nearby_feature = check_scan(scan, markers, watch ? &trace : nullptr);
  if (markers) {
    for (auto & marker : *markers) {
      marker.header = scan->header;
    }
    if (debug && marker_publisher) {
      for (const auto & marker : *markers) {
        marker_publisher->publish(marker);
      }
    }
  }
  if (watch && trace.checked) {
    watch->scan_handled(scan, trace, markers, nearby_feature, blind_scan_warnings.causes());
  }

  if (!nearby_feature || !enable_pub_exception) {
    return;
  }
  LOG_INFO("Brinkwatch find nearby feature, upload and stop.");
  quorvane_protocol::msg::ExceptionHandle report;
  report.header = scan->header;
  report.code = kNearbyFeatureCode;
  exception_publisher->publish(report);
  if (watch) {
    watch->report_sent(report);
  }
  if (only_pub_once) {
    // Dropping the subscription from inside its own callback is safe: the executor holds its own
    // reference until the callback returns.
    release_endpoints();
    if (watch) {
      // The silence that follows is intended.
      watch->stop();
    }
  }
}

}  // namespace safe_guardian
