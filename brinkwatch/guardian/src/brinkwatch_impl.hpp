// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH__SRC__BRINKWATCH_IMPL_HPP_
#define BRINKWATCH__SRC__BRINKWATCH_IMPL_HPP_

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "blind_scan_warnings.hpp"
#include "brinkfinder/brinkfinder.hpp"
#include "brinkfinder/scan_confirmation.hpp"
#include "brinkwatch/scan_trace.hpp"
#include "guard_watch.hpp"
#include "quorvane_protocol/msg/exception_handle.hpp"
#include "rclcpp/node_interfaces/node_parameters_interface.hpp"
#include "rclcpp/node_interfaces/node_topics_interface.hpp"
#include "rclcpp/publisher.hpp"
#include "rclcpp/subscription.hpp"
#include "sensor_msgs/msg/laser_scan.hpp"
#include "visualization_msgs/msg/marker.hpp"

namespace safe_guardian
{

/// Hazard code of a nearby escalator entrance in an ExceptionHandle report.
constexpr int32_t kNearbyFeatureCode = 102400001;

/// Default bound on the beams of one scan, far above any scanner's.
constexpr std::int64_t kDefaultMaxScanBeams = 100000;

/// State of one guardian: its parameters, its detector and its endpoints.
/**
 * Holds the node's interfaces, never the node, so that any owner of the two interfaces can host it.
 * The endpoints exist only between activation and deactivation (or the one-shot stop after the
 * first report); releasing a member removes that endpoint from the graph.
 */
class BrinkwatchImpl
{
public:
  BrinkwatchImpl(
    std::shared_ptr<rclcpp::node_interfaces::NodeParametersInterface> node_parameters,
    std::shared_ptr<rclcpp::node_interfaces::NodeTopicsInterface> node_topics,
    WatchHost watch_host = WatchHost());

  bool on_configure();
  bool on_activate();
  bool on_deactivate();
  bool on_cleanup();

  /// The scan path up to the verdict: checks, sample window, detector. Publishes nothing.
  /// \return true if a nearby feature was found
  bool check_scan(
    const std::shared_ptr<sensor_msgs::msg::LaserScan> & scan,
    const std::shared_ptr<std::vector<visualization_msgs::msg::Marker>> & markers,
    ScanTrace * trace);

private:
  void laser_callback(std::shared_ptr<sensor_msgs::msg::LaserScan> scan);
  bool keeps_sample(float range, float intensity) const;
  /// Declares (first time) and reads an integer parameter; empty, after an ERROR line, when its
  /// value does not fit in `int`.
  std::optional<int> declare_and_get_int(
    const std::string & name,
    int default_value,
    std::int64_t min_value = std::numeric_limits<int>::min(),
    std::int64_t max_value = std::numeric_limits<int>::max());
  /// Declares and reads the options that watch the guard; false, after an ERROR line, as
  /// declare_and_get_int.
  bool read_watch_settings();
  bool publish_watch_report(
    std::int32_t code, const rclcpp::Time & stamp, const std::string & frame_id);
  void release_endpoints();

  std::shared_ptr<rclcpp::node_interfaces::NodeParametersInterface> node_parameters;
  std::shared_ptr<rclcpp::node_interfaces::NodeTopicsInterface> node_topics;
  bool detector_ready{false};
  std::shared_ptr<method::Brinkfinder> detector;
  std::shared_ptr<rclcpp::Subscription<sensor_msgs::msg::LaserScan>> scan_subscription;
  std::shared_ptr<rclcpp::Publisher<quorvane_protocol::msg::ExceptionHandle>> exception_publisher;
  std::shared_ptr<rclcpp::Publisher<visualization_msgs::msg::Marker>> marker_publisher;
  std::string scan_topic_name;
  double min_intensity{0.0};
  double max_intensity{0.0};
  double min_range{0.0};
  double max_range{0.0};
  bool enable_pub_exception{false};
  bool only_pub_once{true};
  bool debug{false};
  /// Longer scans are dropped unread: no scanner sends them, and their cost grows with length.
  std::int64_t max_scan_beams{kDefaultMaxScanBeams};
  /// Reports wait until the feature was found in confirm_scans of the last confirm_window scans.
  method::ScanConfirmation confirmation;

  BlindScanWarnings blind_scan_warnings;

  /// Timers and clock of the host; empty when it offered only the two interfaces above.
  WatchHost watch_host;
  WatchSettings watch_settings;
  ViewGeometry view_geometry;
  /// Exists while active when an option that watches the guard is on.
  std::unique_ptr<GuardWatch> watch;
};

}  // namespace safe_guardian

#endif  // BRINKWATCH__SRC__BRINKWATCH_IMPL_HPP_
