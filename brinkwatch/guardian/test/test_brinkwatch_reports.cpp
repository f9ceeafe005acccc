// SPDX-License-Identifier: Apache-2.0
// What the guardian sends for the scans it handles: hazard reports and debug markers.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "guardian_tester.hpp"
#include "scans.hpp"

namespace
{

using namespace std::chrono_literals;
using brinkwatch_test::GuardianTester;
using rclcpp::Parameter;

// Each report is logged with this line, so counting it tells how many reports were made apart from
// what the topic delivered.
const char * const kReportLine = "[INFO] Brinkwatch find nearby feature, upload and stop.";
// Long enough for a scan to reach the guardian and be handled many times over.
constexpr auto kQuiet = 300ms;

class Reports : public GuardianTester
{
};

// With only_pub_once at its default, the first nearby scan is reported, and then the guardian
// stops itself. Only a deactivate followed by a new activation arms it again.
TEST_F(Reports, ReportOnceWithTheScansHeaderThenStopUntilReactivated)
{
  host({Parameter("enable_pub_exception", true)});
  ASSERT_TRUE(guardian->on_configure());
  activate_and_connect();
  publish(brinkwatch_test::nearby_feature_scan(41, "front_laser"));
  ASSERT_TRUE(wait_for_reports(1)) << log();
  EXPECT_EQ(reports[0].code, 102400001);
  // nearby_feature_scan's stamp and frame are copied into the report header: seconds 41,
  // nanoseconds 250, frame "front_laser".
  EXPECT_EQ(reports[0].header.stamp.sec, 41);
  EXPECT_EQ(reports[0].header.stamp.nanosec, 250U);
  EXPECT_EQ(reports[0].header.frame_id, "front_laser");
  EXPECT_EQ(log_count(kReportLine), 1U) << log();

  // The one-shot stop releases the subscription and both publishers.
  EXPECT_TRUE(spin_until([this] { return scan_subscribers() + report_publishers() == 0; }, 5s));
  // No subscription is left after the stop, so this scan reaches nobody and the counts stay at
  // one.
  publish(brinkwatch_test::nearby_feature_scan(42, "front_laser"));
  spin_for(kQuiet);
  EXPECT_EQ(reports.size(), 1U);
  EXPECT_EQ(log_count(kReportLine), 1U);

  // After the one-shot stop, deactivate still succeeds, and the following activation brings the
  // subscription and reporting back.
  EXPECT_TRUE(guardian->on_deactivate());
  activate_and_connect();
  publish(brinkwatch_test::nearby_feature_scan(43, "front_laser"));
  ASSERT_TRUE(wait_for_reports(2)) << log();
  EXPECT_EQ(reports[1].header.stamp.sec, 43);
}

TEST_F(Reports, EveryNearbyScanIsReportedWithoutOnlyPubOnce)
{
  host({Parameter("enable_pub_exception", true), Parameter("only_pub_once", false)});
  ASSERT_TRUE(guardian->on_configure());
  activate_and_connect();
  // Each report is awaited before the next scan is sent, because the guardian keeps only the
  // newest undelivered scan and would otherwise lose one.
  for (int32_t sec = 1; sec <= 3; ++sec) {
    publish(brinkwatch_test::nearby_feature_scan(sec, "laser"));
    ASSERT_TRUE(wait_for_reports(static_cast<size_t>(sec))) << log();
    EXPECT_EQ(reports.back().header.stamp.sec, sec);
  }
  EXPECT_EQ(log_count(kReportLine), 3U);
  // A scan without the feature gives no report. The subscription is still there, which shows that
  // no stop happened.
  publish(brinkwatch_test::open_room_scan(4, "laser"));
  spin_for(kQuiet);
  EXPECT_EQ(reports.size(), 3U);
  EXPECT_EQ(scan_subscribers(), 1U);
}

TEST_F(Reports, ScansLongerThanMaxScanBeamsAreDroppedWithAThrottledWarning)
{
  const auto scan = brinkwatch_test::nearby_feature_scan(5, "laser");
  const auto beams = static_cast<int64_t>(scan.ranges.size());
  // The expected text when the bound is one below the scan's size. The count "0 such scans" holds
  // because this is the first drop since the last warning.
  const std::string dropped_line = "[WARN] SafeGuardianNode scan of " + std::to_string(beams) +
                                   " beams exceeds max_scan_beams " + std::to_string(beams - 1) +
                                   ", dropped (0 such scans since the last warning).";
  // Zero is refused and replaced by 100000, so the scan passes again.
  const std::string illegal_line =
    "[WARN] SafeGuardianNode max_scan_beams 0 is illegal (must be at least 1), set to default "
    "100000.";
  struct Case
  {
    int64_t max_scan_beams;
    bool reported;
    std::string warning;
  };
  // Only one case drops scans: the warning is throttled for the whole process. Each case sets
  // the bound as an operator would: parameter, then cleanup, configure and activate.
  host({Parameter("enable_pub_exception", true), Parameter("only_pub_once", false)});
  ASSERT_TRUE(guardian->on_configure());
  // Worked cases for a scan of n beams: a bound of n keeps it, a bound of n-1 drops it, and 0
  // falls back to the default and keeps it.
  for (const Case & c : {
         Case{beams, true, ""},
         Case{beams - 1, false, dropped_line},
         Case{0, true, illegal_line},
       }) {
    SCOPED_TRACE(c.max_scan_beams);
    // The new bound takes effect only when configure reads it again, so the parameter is set
    // first, then cleanup, configure and activate run in that order.
    ASSERT_TRUE(host_node->set_parameter(Parameter("max_scan_beams", c.max_scan_beams)).successful);
    ASSERT_TRUE(guardian->on_cleanup());
    ASSERT_TRUE(guardian->on_configure());
    activate_and_connect();
    // The reports are cleared so that each case counts only its own two scans.
    reports.clear();
    for (int sent = 1; sent <= 2; ++sent) {
      publish(scan);
      if (c.reported) {
        EXPECT_TRUE(wait_for_reports(static_cast<size_t>(sent))) << log();
      } else {
        // Without reports there is nothing to wait for, so the test waits out the quiet period to
        // give a dropped scan time to be handled.
        spin_for(kQuiet);
      }
    }
    EXPECT_EQ(reports.size(), c.reported ? 2U : 0U);
    if (!c.warning.empty()) {
      // In the drop case two scans are dropped, yet the warning appears once because it is
      // throttled.
      EXPECT_EQ(log_count(c.warning), 1U) << log();
    }
    EXPECT_TRUE(guardian->on_deactivate());
  }
}

// enable_pub_exception is off by default, so the feature is found but not reported. With debug on,
// markers carry the scan's header.
TEST_F(Reports, ByDefaultDetectsWithoutReportingAndStampsMarkers)
{
  host({Parameter("debug", true)});
  ASSERT_TRUE(guardian->on_configure());
  activate_and_connect(true);
  publish(brinkwatch_test::nearby_feature_scan(77, "scanner"));
  // One scan yields two markers, so waiting for two covers the whole first scan.
  ASSERT_TRUE(wait_for_markers(2)) << log();
  spin_for(kQuiet);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(log_count("Brinkwatch find nearby feature"), 0U);
  ASSERT_EQ(markers.size(), 2U) << "one segment marker and one feature marker per scan";
  for (const auto & marker : markers) {
    EXPECT_EQ(marker.header.stamp.sec, 77);
    EXPECT_EQ(marker.header.stamp.nanosec, 250U);
    EXPECT_EQ(marker.header.frame_id, "scanner");
    EXPECT_EQ(marker.type, visualization_msgs::msg::Marker::LINE_LIST);
  }
  // The segment marker (id 1) goes first, then the feature marker (id 0) with four points a pair.
  EXPECT_EQ(markers[0].id, 1);
  EXPECT_EQ(markers[1].id, 0);
  EXPECT_GE(markers[0].points.size(), 4U);
  // Each feature pair is drawn with four points, so the count is a multiple of four. It may be
  // zero.
  EXPECT_EQ(markers[1].points.size() % 4, 0U);
  EXPECT_EQ(scan_subscribers(), 1U);

  // A scan without a feature still sends its segment marker.
  publish(brinkwatch_test::open_room_scan(78, "scanner"));
  // The third marker comes from the open-room scan and can only be its segment marker.
  ASSERT_TRUE(wait_for_markers(3)) << log();
  EXPECT_EQ(markers[2].id, 1);
  EXPECT_EQ(markers[2].header.stamp.sec, 78);
}

TEST_F(Reports, OddScansAreSurvived)
{
  host({Parameter("enable_pub_exception", true)});
  ASSERT_TRUE(guardian->on_configure());
  activate_and_connect();
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();

  // odd[0] stays a default message with no ranges at all.
  std::vector<sensor_msgs::msg::LaserScan> odd(5);
  odd[1].ranges = {kNan, kInf, -kInf, 1.0F, kNan};
  odd[1].intensities = {500.0F, 500.0F, 500.0F, kNan, 500.0F};
  odd[2] = brinkwatch_test::nearby_feature_scan(3, "laser");
  odd[2].intensities.clear();  // no intensities: nothing passes the filter
  odd[3] = brinkwatch_test::nearby_feature_scan(4, "laser");
  // Only half the samples get an intensity.
  odd[3].intensities.resize(odd[3].ranges.size() / 2);
  odd[4].ranges.assign(100, 1.0F);
  odd[4].intensities.assign(100, 500.0F);
  // The angles run backwards from 1 rad.
  odd[4].angle_min = 1.0F;
  odd[4].angle_increment = -0.01F;
  for (const auto & scan : odd) {
    publish(scan);
    spin_for(50ms);
  }
  spin_for(kQuiet);
  EXPECT_TRUE(reports.empty()) << "none of these scans holds a whole feature";

  // A normal scan after the odd ones is still reported. This shows none of them stopped or broke
  // the guardian.
  publish(brinkwatch_test::nearby_feature_scan(9, "laser"));
  ASSERT_TRUE(wait_for_reports(1)) << log();
  EXPECT_EQ(reports[0].header.stamp.sec, 9);
}

// A scan change that leaves the guardian unable to judge samples, and the text its warning must
// contain.
struct BlindCase
{
  const char * name;
  std::function<void(sensor_msgs::msg::LaserScan &)> change;
  std::string warning;  // a part of the line that names the cause
};

void PrintTo(const BlindCase & c, std::ostream * out)
{
  *out << c.name;
}

class BlindScans : public GuardianTester, public ::testing::WithParamInterface<BlindCase>
{
};

// Every one of these causes must warn on the first scan and stay quiet for the next two, while
// each scan is still handled.
TEST_P(BlindScans, AreNamedAtTheFirstThenQuietAndStillHandled)
{
  host({Parameter("enable_pub_exception", true), Parameter("debug", true)});
  ASSERT_TRUE(guardian->on_configure());
  activate_and_connect(true);
  // Each handled scan sends its segment marker, so the count of markers tells how many the
  // guardian has seen.
  for (int32_t sec = 1; sec <= 3; ++sec) {
    auto scan = brinkwatch_test::nearby_feature_scan(sec, "laser");
    GetParam().change(scan);
    publish(scan);
    // Waiting for both the marker and the warning ensures that the counts below are taken after
    // each scan has been handled.
    ASSERT_TRUE(spin_until(
      [&] { return markers.size() >= static_cast<size_t>(sec) && log_count("[WARN]") > 0; }, 5s))
      << log();
  }
  EXPECT_EQ(log_count("[WARN] SafeGuardianNode scan has "), 1U) << log();
  EXPECT_EQ(log_count(GetParam().warning), 1U) << log();
  // Repeats of the same cause within the throttle interval are suppressed, so three scans give
  // exactly one warning.
  EXPECT_EQ(log_count("[WARN]"), 1U) << "repeats within the interval are suppressed\n" << log();

  publish(brinkwatch_test::nearby_feature_scan(9, "laser"));
  ASSERT_TRUE(wait_for_reports(1)) << log();
  EXPECT_EQ(reports[0].header.stamp.sec, 9);
  // The good scan adds no warning of its own.
  EXPECT_EQ(log_count("[WARN]"), 1U) << log();
}

// Declared at namespace scope so that the capture-less lambdas below can use it.
constexpr float kNanValue = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
  Causes,
  BlindScans,
  ::testing::Values(
    BlindCase{
      "no_intensities",
      [](sensor_msgs::msg::LaserScan & scan) { scan.intensities.clear(); },
      "scan has 0 intensities for "},
    BlindCase{
      "too_few_intensities",
      [](sensor_msgs::msg::LaserScan & scan) { scan.intensities.resize(100); },
      "scan has 100 intensities for "},
    BlindCase{
      "only_nan_intensities",
      [](sensor_msgs::msg::LaserScan & scan) {
        // The intensities keep their count, so only the NaN cause applies, not the count mismatch.
        scan.intensities.assign(scan.intensities.size(), kNanValue);
      },
      "scan has only NaN intensities: every sample is dropped"},
    BlindCase{
      "nan_angle_min",
      [](sensor_msgs::msg::LaserScan & scan) { scan.angle_min = kNanValue; },
      "scan has angle_min nan and angle_increment "},
    BlindCase{
      "nan_angle_increment",
      [](sensor_msgs::msg::LaserScan & scan) { scan.angle_increment = kNanValue; },
      " and angle_increment nan: no sample has a direction"}),
  [](const auto & param_info) { return std::string(param_info.param.name); });

}  // namespace
