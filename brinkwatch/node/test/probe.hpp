// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH_NODE__TEST__PROBE_HPP_
#define BRINKWATCH_NODE__TEST__PROBE_HPP_

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "diagnostic_msgs/msg/diagnostic_array.hpp"
#include "lifecycle_msgs/srv/change_state.hpp"
#include "lifecycle_msgs/srv/get_state.hpp"
#include "quorvane_protocol/msg/exception_handle.hpp"
#include "rcl_interfaces/srv/set_parameters.hpp"
#include "rclcpp/rclcpp.hpp"
#include "sensor_msgs/msg/laser_scan.hpp"
#include "visualization_msgs/msg/marker.hpp"

namespace brinkwatch_test
{

/// The test's own node: feeds scans to the guardian and watches everything it sends back.
class Probe
{
public:
  /// \param[in] guardian fully qualified name of the guardian node, e.g. "/safe_guardian"
  /// \param[in] scan_topic where the guardian listens for scans
  /// \param[in] marker_topic where the guardian's debug markers are expected
  Probe(
    const std::string & guardian,
    const std::string & scan_topic = "/filter_scan",
    const std::string & marker_topic = "/safe_guardian_marker");

  void publish_scan(const sensor_msgs::msg::LaserScan & scan);
  /// Spins until `done` holds; false on timeout.
  bool spin_until(const std::function<bool()> & done, std::chrono::milliseconds timeout);
  /// Spins for a while, collecting whatever arrives.
  void spin_for(std::chrono::milliseconds duration);

  /// Waits until the guardian listens on the scan topic (or stops listening, for `count` 0).
  bool wait_for_scan_subscribers(size_t count, std::chrono::milliseconds timeout);
  size_t scan_subscribers() const;
  size_t report_publishers() const;
  size_t marker_publishers() const;

  /// Lifecycle state id of the guardian node; empty when it does not answer.
  std::optional<uint8_t> state();
  /// Requests a lifecycle transition; empty when the node does not answer.
  std::optional<bool> change_state(uint8_t transition);
  /// Sets one parameter through the node's parameter service; empty when it does not answer.
  std::optional<rcl_interfaces::msg::SetParametersResult> set_parameter(
    const rclcpp::Parameter & parameter);

  std::vector<quorvane_protocol::msg::ExceptionHandle> reports;
  /// When each of `reports` arrived.
  std::vector<std::chrono::steady_clock::time_point> report_times;
  std::vector<visualization_msgs::msg::Marker> markers;
  std::vector<diagnostic_msgs::msg::DiagnosticArray> diagnostics;

private:
  template<typename ServiceT>
  std::shared_ptr<typename ServiceT::Response> call(
    const typename rclcpp::Client<ServiceT>::SharedPtr & client,
    std::shared_ptr<typename ServiceT::Request> request);

  rclcpp::Node::SharedPtr node_;
  rclcpp::executors::SingleThreadedExecutor executor_;
  rclcpp::Publisher<sensor_msgs::msg::LaserScan>::SharedPtr scan_publisher_;
  rclcpp::Subscription<quorvane_protocol::msg::ExceptionHandle>::SharedPtr report_subscription_;
  rclcpp::Subscription<visualization_msgs::msg::Marker>::SharedPtr marker_subscription_;
  rclcpp::Subscription<diagnostic_msgs::msg::DiagnosticArray>::SharedPtr diagnostics_subscription_;
  rclcpp::Client<lifecycle_msgs::srv::GetState>::SharedPtr get_state_;
  rclcpp::Client<lifecycle_msgs::srv::ChangeState>::SharedPtr change_state_;
  rclcpp::Client<rcl_interfaces::srv::SetParameters>::SharedPtr set_parameters_;
};

}  // namespace brinkwatch_test

#endif  // BRINKWATCH_NODE__TEST__PROBE_HPP_
