// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH__TEST__GUARDIAN_TESTER_HPP_
#define BRINKWATCH__TEST__GUARDIAN_TESTER_HPP_

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "brinkwatch/brinkwatch.hpp"
#include "quorvane_protocol/msg/exception_handle.hpp"
#include "rclcpp/rclcpp.hpp"
#include "sensor_msgs/msg/laser_scan.hpp"
#include "visualization_msgs/msg/marker.hpp"

namespace brinkwatch_test
{

/// A guardian hosted on a plain node in the test's own process, driven transition by transition.
/**
 * The tester's own node feeds scans to the guardian and collects its reports and markers; both
 * nodes share one executor, which only runs while the test spins it. The guardian's log lines are
 * captured as well, so that tests can read what it said.
 */
class GuardianTester : public ::testing::Test
{
protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  /// Creates the node "safe_guardian" with `parameters` set on it and a guardian on that node.
  void host(const std::vector<rclcpp::Parameter> & parameters = {});
  /// Activates the guardian and waits until its endpoints have found the tester's.
  void activate_and_connect(bool debug = false);
  /// Waits until the guardian's endpoints have found the tester's.
  void wait_until_connected(bool debug);

  void publish(const sensor_msgs::msg::LaserScan & scan);
  /// Spins until `done` holds; false on timeout.
  bool spin_until(const std::function<bool()> & done, std::chrono::milliseconds timeout);
  /// Spins for a while, collecting whatever arrives.
  void spin_for(std::chrono::milliseconds duration);
  bool wait_for_reports(size_t count);
  bool wait_for_markers(size_t count);

  /// Scan subscriptions, report and marker publishers of the guardian that the tester sees.
  size_t scan_subscribers() const;
  size_t report_publishers() const;
  size_t marker_publishers() const;

  /// What the guardian (and its detector) logged since the test began.
  static std::string log();
  /// How many of the logged lines contain `text`.
  static size_t log_count(const std::string & text);

  rclcpp::Node::SharedPtr host_node;
  std::unique_ptr<safe_guardian::Brinkwatch> guardian;
  std::vector<quorvane_protocol::msg::ExceptionHandle> reports;
  std::vector<visualization_msgs::msg::Marker> markers;

private:
  std::shared_ptr<rclcpp::executors::SingleThreadedExecutor> executor_;
  rclcpp::Node::SharedPtr tester_node_;
  rclcpp::Publisher<sensor_msgs::msg::LaserScan>::SharedPtr scan_publisher_;
  rclcpp::Subscription<quorvane_protocol::msg::ExceptionHandle>::SharedPtr report_subscription_;
  rclcpp::Subscription<visualization_msgs::msg::Marker>::SharedPtr marker_subscription_;
};

}  // namespace brinkwatch_test

#endif  // BRINKWATCH__TEST__GUARDIAN_TESTER_HPP_
