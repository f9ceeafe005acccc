// SPDX-License-Identifier: Apache-2.0

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "brinkwatch/utils.hpp"
#include "brinkwatch_impl.hpp"
#include "declare_and_get.hpp"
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
}  // namespace

BrinkwatchImpl::BrinkwatchImpl(
  std::shared_ptr<rclcpp::node_interfaces::NodeParametersInterface> parameters_interface,
  std::shared_ptr<rclcpp::node_interfaces::NodeTopicsInterface> topics_interface)
: node_parameters(std::move(parameters_interface)), node_topics(std::move(topics_interface))
{
}

bool BrinkwatchImpl::on_configure()
{
  detector_ready = false;
  auto param = std::make_shared<method::BrinkfinderParam>();

  const auto & params = node_parameters;
  scan_topic_name =
    declare_and_get<std::string>(params, "scan_topic_name", "filter_scan", plain_descriptor());
  min_intensity = declare_and_get<double>(params, "min_intensity", 110.0, plain_descriptor());
  max_intensity = declare_and_get<double>(params, "max_intensity", 1000.0, plain_descriptor());
  min_range = declare_and_get<double>(params, "min_range", 0.0, plain_descriptor());
  max_range = declare_and_get<double>(params, "max_range", 10.0, plain_descriptor());
  enable_pub_exception =
    declare_and_get<bool>(params, "enable_pub_exception", false, plain_descriptor());
  only_pub_once = declare_and_get<bool>(params, "only_pub_once", true, plain_descriptor());
  debug = declare_and_get<bool>(params, "debug", false, plain_descriptor());

  param->threshold_split_neighbor =
    declare_and_get<bool>(params, "threshold_split_neighbor", true, plain_descriptor());
  param->threshold_split =
    declare_and_get<double>(params, "threshold_split", 0.01, plain_descriptor());
  param->min_length = declare_and_get<double>(params, "min_length", 0.05, plain_descriptor());
  param->min_points_per_line =
    declare_and_get<int>(params, "min_points_per_line", 5, plain_descriptor());
  param->min_points_per_unit =
    declare_and_get<int>(params, "min_points_per_unit", 5, plain_descriptor());
  param->line_feature_length =
    declare_and_get<double>(params, "line_feature_length", 10.0, plain_descriptor());
  param->line_feature_err_precent =
    declare_and_get<double>(params, "line_feature_err_precent", 0.1, plain_descriptor());
  param->feature_angle_sin_err =
    declare_and_get<double>(params, "feature_angle_sin_err", 0.1, plain_descriptor());
  param->feature_distance_min =
    declare_and_get<double>(params, "feature_distance_min", 0.7, plain_descriptor());
  param->feature_distance_max =
    declare_and_get<double>(params, "feature_distance_max", 2.5, plain_descriptor());
  param->unsafe_distance =
    declare_and_get<double>(params, "unsafe_distance", 1.0, plain_descriptor());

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

  detector = std::make_shared<method::Brinkfinder>(std::move(param));
  detector_ready = true;
  return true;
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
  return true;
}

bool BrinkwatchImpl::on_deactivate()
{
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

void BrinkwatchImpl::laser_callback(std::shared_ptr<sensor_msgs::msg::LaserScan> scan)
{
  if (!detector || !detector_ready) {
    LOG_ERROR("SafeGuardianNode configure error");
    return;
  }

  std::vector<tuw::Point2D> points;
  utils::trans_from_scan_to_point(
    scan, points, [this](float range, float intensity) { return keeps_sample(range, intensity); });

  bool nearby_feature = false;
  if (debug) {
    auto markers = std::make_shared<std::vector<visualization_msgs::msg::Marker>>();
    nearby_feature = detector->run(points, markers);
    if (marker_publisher) {
      for (auto & marker : *markers) {
        marker.header = scan->header;
        marker_publisher->publish(marker);
      }
    }
  } else {
    nearby_feature = detector->run(points, nullptr);
  }

  if (!nearby_feature || !enable_pub_exception) {
    return;
  }
  LOG_INFO("Brinkwatch find nearby feature, upload and stop.");
  quorvane_protocol::msg::ExceptionHandle report;
  report.header = scan->header;
  report.code = kNearbyFeatureCode;
  exception_publisher->publish(report);
  if (only_pub_once) {
    // Dropping the subscription from inside its own callback is safe: the executor holds its own
    // reference until the callback returns.
    release_endpoints();
  }
}

}  // namespace safe_guardian
