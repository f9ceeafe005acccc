// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH__SRC__GUARD_WATCH_HPP_
#define BRINKWATCH__SRC__GUARD_WATCH_HPP_

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "brinkwatch/scan_trace.hpp"
#include "brinkwatch_live_view/server.hpp"
#include "diagnostic_msgs/msg/diagnostic_array.hpp"
#include "guard_diagnostics.hpp"
#include "quorvane_protocol/msg/exception_handle.hpp"
#include "rclcpp/clock.hpp"
#include "rclcpp/node_interfaces/node_base_interface.hpp"
#include "rclcpp/node_interfaces/node_timers_interface.hpp"
#include "rclcpp/node_interfaces/node_topics_interface.hpp"
#include "rclcpp/publisher.hpp"
#include "rclcpp/time.hpp"
#include "rclcpp/timer.hpp"
#include "scan_watchdog.hpp"
#include "sensor_msgs/msg/laser_scan.hpp"
#include "visualization_msgs/msg/marker.hpp"

namespace safe_guardian
{

/// The options that watch the guard itself; each is off at its default.
struct WatchSettings
{
  /// Seconds without a scan before the watchdog raises an alarm; 0 is off.
  double scan_timeout{0.0};
  /// Report code of a scan timeout on /exception_handle; 0 sends none.
  int scan_timeout_code{0};
  /// Seconds between two /diagnostics messages; 0 is off.
  double diagnostics_period{0.0};
  /// Port of the live view; 0 is off.
  int live_view_port{0};
  std::string live_view_address{"127.0.0.1"};

  bool any() const
  {
    return scan_timeout > 0.0 || diagnostics_period > 0.0 || live_view_port != 0;
  }
};

/// What the guard needs from its host to watch itself: timers and a clock.
struct WatchHost
{
  std::shared_ptr<rclcpp::node_interfaces::NodeBaseInterface> node_base;
  std::shared_ptr<rclcpp::node_interfaces::NodeTimersInterface> node_timers;
  rclcpp::Clock::SharedPtr clock;

  bool has_timers() const
  {
    return node_base && node_timers && clock;
  }
};

/// What the live view draws around a scan: the settings that shape the verdict.
struct ViewGeometry
{
  double unsafe_distance{0.0};
  double line_feature_length{0.0};
  double line_feature_err_precent{0.0};
  double max_range{0.0};
};

/// Watches the guard from outside its scan path: the scan watchdog, /diagnostics, the live view.
/**
 * Its timers are the node's, so they run on the executor thread like the scan callback, and
 * nothing here takes a lock; the live view's own thread only reads what the scan path dropped
 * into its slots.
 */
class GuardWatch
{
public:
  /// Publishes a report with the given code, stamp and frame id; false when the guard has no
  /// report publisher.
  using Reporter = std::function<bool(
    std::int32_t code, const rclcpp::Time & stamp, const std::string & frame_id)>;

  /// Throws std::runtime_error when the live view cannot listen where it is told to.
  GuardWatch(
    WatchSettings settings,
    WatchHost host,
    const std::shared_ptr<rclcpp::node_interfaces::NodeTopicsInterface> & node_topics,
    const std::string & scan_topic,
    ViewGeometry geometry,
    bool reporting,
    Reporter reporter);
  ~GuardWatch();

  GuardWatch(const GuardWatch &) = delete;
  GuardWatch & operator=(const GuardWatch &) = delete;

  /// At activation: the timeout counts from now.
  void start();
  /// At the one-shot stop: no scan is expected any more.
  void stop();
  /// Called first for every scan delivered.
  void scan_arrived(const std::string & frame_id);
  /// Whether the detector should describe its segments and pairs as markers for this watch.
  bool wants_markers() const;
  /// Called after the detector ran on a scan, with what it saw, before any report for it.
  void scan_handled(
    const std::shared_ptr<sensor_msgs::msg::LaserScan> & scan,
    const ScanTrace & trace,
    const std::shared_ptr<std::vector<visualization_msgs::msg::Marker>> & markers,
    bool nearby_feature,
    const std::vector<std::string> & blind_causes);
  /// Called for every report published.
  void report_sent(const quorvane_protocol::msg::ExceptionHandle & report);

private:
  void check_scans();
  void publish_diagnostics();

  WatchSettings settings_;
  WatchHost host_;
  std::string scan_topic_;
  ViewGeometry geometry_;
  Reporter reporter_;
  std::string last_frame_id_;
  std::uint64_t last_receive_ns_{0};
  std::optional<ScanWatchdog> watchdog_;
  rclcpp::TimerBase::SharedPtr watchdog_timer_;
  std::optional<GuardDiagnostics> diagnostics_;
  std::shared_ptr<rclcpp::Publisher<diagnostic_msgs::msg::DiagnosticArray>> diagnostics_publisher_;
  rclcpp::TimerBase::SharedPtr diagnostics_timer_;
  std::unique_ptr<live_view::Server> live_view_;
};

}  // namespace safe_guardian

#endif  // BRINKWATCH__SRC__GUARD_WATCH_HPP_
