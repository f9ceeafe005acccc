// SPDX-License-Identifier: Apache-2.0
// The options that watch the guard, on brinkwatch_node as a separate process: the scan watchdog
// names a silent scanner and reports it once per outage; /diagnostics follows the scans.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lifecycle_msgs/msg/transition.hpp"
#include "node_process.hpp"
#include "probe.hpp"
#include "process_testing/child_process.hpp"
#include "scans.hpp"

namespace
{

using namespace std::chrono_literals;
using brinkwatch_test::Probe;
using lifecycle_msgs::msg::Transition;
using process_testing::ChildProcess;

constexpr auto kStartup = 10s;
constexpr auto kDelivery = 5s;
constexpr int32_t kTimeoutCode = 102400099;
const char * const kSilentLine = "[ERROR] SafeGuardianNode no scan on filter_scan for";
const char * const kBackLine = "[INFO] SafeGuardianNode scans on filter_scan again after";

class ScanWatch : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    rclcpp::init(0, nullptr);
  }
  static void TearDownTestSuite()
  {
    rclcpp::shutdown();
  }

  void start(const std::vector<std::string> & parameters)
  {
    node = brinkwatch_test::start_node(parameters);
    ASSERT_TRUE(probe.wait_for_scan_subscribers(1, kStartup)) << node->output();
    ASSERT_TRUE(probe.spin_until([&] { return probe.report_publishers() == 1; }, kDelivery));
  }

  /// Sends scans every 20 ms for `duration`: a live scanner.
  void feed_scans(std::chrono::milliseconds duration)
  {
    const auto end = std::chrono::steady_clock::now() + duration;
    int32_t second = 1;
    while (std::chrono::steady_clock::now() < end) {
      probe.publish_scan(brinkwatch_test::open_room_scan(second++, "front_laser"));
      probe.spin_for(20ms);
    }
  }

  Probe probe{"/safe_guardian"};
  std::unique_ptr<ChildProcess> node;
};

TEST_F(ScanWatch, SilenceIsNamedAndReportedOncePerOutage)
{
  start({"scan_timeout:=0.3", "scan_timeout_code:=" + std::to_string(kTimeoutCode)});
  feed_scans(600ms);
  EXPECT_EQ(node->count(kSilentLine), 0U) << node->output();
  EXPECT_TRUE(probe.reports.empty());

  // Scans stop: one report with the code and the last scan's frame, however long it lasts.
  ASSERT_TRUE(probe.spin_until([&] { return !probe.reports.empty(); }, kDelivery))
    << node->output();
  EXPECT_EQ(probe.reports[0].code, kTimeoutCode);
  EXPECT_EQ(probe.reports[0].header.frame_id, "front_laser");
  EXPECT_TRUE(node->wait_for_output(kSilentLine, kDelivery));
  probe.spin_for(1500ms);
  EXPECT_EQ(probe.reports.size(), 1U);
  EXPECT_EQ(node->count(kSilentLine), 1U) << "the line is throttled";

  // Scans return: named, and the next outage reports again.
  feed_scans(400ms);
  EXPECT_TRUE(node->wait_for_output(kBackLine, kDelivery)) << node->output();
  EXPECT_EQ(probe.reports.size(), 1U);
  ASSERT_TRUE(probe.spin_until([&] { return probe.reports.size() == 2; }, kDelivery));
  EXPECT_EQ(probe.reports[1].code, kTimeoutCode);

  // Inactive, the guard expects no scans: nothing is said or sent.
  EXPECT_EQ(probe.change_state(Transition::TRANSITION_DEACTIVATE), true);
  const auto lines = node->count(kSilentLine);
  probe.spin_for(1000ms);
  EXPECT_EQ(node->count(kSilentLine), lines);
  EXPECT_EQ(probe.reports.size(), 2U);
}

TEST_F(ScanWatch, WithoutACodeSilenceIsOnlyLogged)
{
  start({"scan_timeout:=0.2"});
  EXPECT_TRUE(node->wait_for_output(kSilentLine, kDelivery)) << node->output();
  probe.spin_for(500ms);
  EXPECT_TRUE(probe.reports.empty());
}

TEST_F(ScanWatch, IllegalTimeoutsFallBackToOff)
{
  start({"scan_timeout:=-1.0", "scan_timeout_code:=7"});
  EXPECT_TRUE(node->wait_for_output(
    "[WARN] SafeGuardianNode scan_timeout -1 is illegal (must be 0 to 3600 s), set to default 0 "
    "(off).",
    kDelivery))
    << node->output();
  probe.spin_for(500ms);
  EXPECT_EQ(node->count(kSilentLine), 0U);
  EXPECT_TRUE(probe.reports.empty());
}

/// The level of the status named `name` in the last DiagnosticArray received; empty if none.
std::optional<uint8_t> last_level(const Probe & probe, const std::string & name)
{
  if (probe.diagnostics.empty()) {
    return std::nullopt;
  }
  for (const auto & status : probe.diagnostics.back().status) {
    if (status.name == name) {
      return status.level;
    }
  }
  return std::nullopt;
}

TEST_F(ScanWatch, DiagnosticsFollowTheScansAsTheyStopAndReturn)
{
  using diagnostic_msgs::msg::DiagnosticStatus;
  const std::string input = "safe_guardian: scan input";
  const std::string detector = "safe_guardian: detector";
  start({"scan_timeout:=0.5", "diagnostics_period:=0.1"});
  ASSERT_TRUE(probe.spin_until([&] { return last_level(probe, input).has_value(); }, kDelivery));
  EXPECT_EQ(last_level(probe, input), DiagnosticStatus::STALE) << "no scan yet";
  EXPECT_EQ(probe.diagnostics.back().status.at(0).hardware_id, "/filter_scan");

  // Scans arrive: OK, with the detector's counts.
  const auto end = std::chrono::steady_clock::now() + 600ms;
  int32_t second = 1;
  while (std::chrono::steady_clock::now() < end) {
    probe.publish_scan(brinkwatch_test::open_room_scan(second++, "front_laser"));
    probe.spin_for(20ms);
  }
  EXPECT_EQ(last_level(probe, input), DiagnosticStatus::OK);
  EXPECT_EQ(last_level(probe, detector), DiagnosticStatus::OK);
  std::map<std::string, std::string> values;
  for (const auto & pair : probe.diagnostics.back().status.at(1).values) {
    values[pair.key] = pair.value;
  }
  EXPECT_NE(values["points kept"], "0");
  EXPECT_FALSE(values["segments"].empty());
  EXPECT_EQ(values["pairs"], "0");

  // Scans stop: stale, then an error once the timeout passed.
  ASSERT_TRUE(probe.spin_until(
    [&] { return last_level(probe, input) == DiagnosticStatus::ERROR; }, kDelivery))
    << node->output();
  // They return: OK again.
  const auto again = std::chrono::steady_clock::now() + 400ms;
  while (std::chrono::steady_clock::now() < again) {
    probe.publish_scan(brinkwatch_test::open_room_scan(second++, "front_laser"));
    probe.spin_for(20ms);
  }
  EXPECT_EQ(last_level(probe, input), DiagnosticStatus::OK);
  bool stale_seen = false;
  for (const auto & array : probe.diagnostics) {
    stale_seen = stale_seen || array.status.at(0).level == DiagnosticStatus::STALE;
  }
  EXPECT_TRUE(stale_seen);
}

}  // namespace
