// SPDX-License-Identifier: Apache-2.0

#include "guardian_tester.hpp"

#include <spdlog/sinks/ostream_sink.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "quorvane/logger.hpp"

namespace brinkwatch_test
{

using namespace std::chrono_literals;

namespace
{

// Discovery between two nodes of one process is quick, but a loaded machine can stall it.
constexpr auto kConnect = 10s;
// Upper bound on waiting for reports or markers once both nodes are connected.
constexpr auto kDelivery = 5s;

// A function-local static, so the stream is built before the sink that writes to it and outlives
// every test of the process.
std::ostringstream & captured_log()
{
  static std::ostringstream log;
  return log;
}

}  // namespace

void GuardianTester::SetUpTestSuite()
{
  // rclcpp is set up once per suite and shut down again in TearDownTestSuite.
  rclcpp::init(0, nullptr);
  // The logger is one per process, shared with the guardian library; the extra sink stays for
  // the life of the process, so it is attached once whatever the number of suites.
  static const bool attached = [] {
    // The single-threaded sink, without a mutex.
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_st>(captured_log());
    // "%v" keeps only the message text, so tests match the guardian's words without time or level.
    sink->set_pattern("%v");
    quorvane::Logger::Instance().logger_->sinks().push_back(sink);
    return true;
  }();
  (void)attached;
}

void GuardianTester::TearDownTestSuite()
{
  rclcpp::shutdown();
}

void GuardianTester::SetUp()
{
  // Clearing the shared stream at the start of each test makes log() and log_count() see only this
  // test's lines.
  captured_log().str("");
  // A new executor per test; it only runs inside spin_until, so every callback fires on the test's
  // own thread.
  executor_ = std::make_shared<rclcpp::executors::SingleThreadedExecutor>();
  tester_node_ = std::make_shared<rclcpp::Node>("guardian_tester");
  scan_publisher_ =
    tester_node_->create_publisher<sensor_msgs::msg::LaserScan>("/filter_scan", rclcpp::QoS(10));
  report_subscription_ = tester_node_->create_subscription<quorvane_protocol::msg::ExceptionHandle>(
    "/exception_handle",
    rclcpp::QoS(10),
    [this](const quorvane_protocol::msg::ExceptionHandle & report) { reports.push_back(report); });
  marker_subscription_ = tester_node_->create_subscription<visualization_msgs::msg::Marker>(
    "/safe_guardian_marker",
    rclcpp::QoS(10),
    [this](const visualization_msgs::msg::Marker & marker) { markers.push_back(marker); });
  executor_->add_node(tester_node_);
}

void GuardianTester::TearDown()
{
  // The guardian's subscription calls back into the guardian, so it goes before anything else.
  guardian.reset();
  // host_node is set only when the test called host().
  if (host_node) {
    executor_->remove_node(host_node);
    host_node.reset();
  }
  executor_->remove_node(tester_node_);
  executor_.reset();
}

void GuardianTester::host(const std::vector<rclcpp::Parameter> & parameters)
{
  // Overrides given at construction take effect when the guardian declares its parameters.
  host_node = std::make_shared<rclcpp::Node>(
    "safe_guardian", rclcpp::NodeOptions().parameter_overrides(parameters));
  guardian = std::make_unique<safe_guardian::Brinkwatch>(host_node);
  executor_->add_node(host_node);
}

void GuardianTester::activate_and_connect(bool debug)
{
  // ASSERT_TRUE here returns from this helper only; the calling test goes on unless it checks for
  // a fatal failure.
  ASSERT_TRUE(guardian->on_activate());
  wait_until_connected(debug);
}

void GuardianTester::wait_until_connected(bool debug)
{
  // Each count must be exactly 1: the guardian's one endpoint matched with the tester's.
  ASSERT_TRUE(spin_until([this] { return scan_subscribers() == 1; }, kConnect));
  ASSERT_TRUE(spin_until([this] { return report_publishers() == 1; }, kConnect));
  if (debug) {
    ASSERT_TRUE(spin_until([this] { return marker_publishers() == 1; }, kConnect));
  }
}

void GuardianTester::publish(const sensor_msgs::msg::LaserScan & scan)
{
  scan_publisher_->publish(scan);
}

bool GuardianTester::spin_until(
  const std::function<bool()> & done, std::chrono::milliseconds timeout)
{
  // The steady clock keeps wall-clock jumps from stretching or cutting the wait.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // done() is checked before the deadline, so a condition that already holds returns true even
  // with a zero timeout.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    executor_->spin_some();
    // The short sleep keeps the loop from busy-spinning while nothing is ready.
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

void GuardianTester::spin_for(std::chrono::milliseconds duration)
{
  // A condition that never holds spins for the whole duration; the false result is dropped.
  spin_until([] { return false; }, duration);
}

bool GuardianTester::wait_for_reports(size_t count)
{
  // Counts all reports since the test began, not new ones: with 2 already collected,
  // wait_for_reports(2) returns at once.
  return spin_until([this, count] { return reports.size() >= count; }, kDelivery);
}

bool GuardianTester::wait_for_markers(size_t count)
{
  return spin_until([this, count] { return markers.size() >= count; }, kDelivery);
}

size_t GuardianTester::scan_subscribers() const
{
  return scan_publisher_->get_subscription_count();
}

size_t GuardianTester::report_publishers() const
{
  return report_subscription_->get_publisher_count();
}

size_t GuardianTester::marker_publishers() const
{
  return marker_subscription_->get_publisher_count();
}

std::string GuardianTester::log()
{
  return captured_log().str();
}

size_t GuardianTester::log_count(const std::string & text)
{
  const std::string all = log();
  size_t count = 0;
  // The search resumes after each match, so it counts occurrences, not lines, and never
  // overlapping ones: "aa" in "aaa" counts 1.
  for (auto at = all.find(text); at != std::string::npos; at = all.find(text, at + text.size())) {
    ++count;
  }
  return count;
}

}  // namespace brinkwatch_test
