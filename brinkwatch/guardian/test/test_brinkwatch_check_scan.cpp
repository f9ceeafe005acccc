// SPDX-License-Identifier: Apache-2.0
// check_scan: the scan path of a delivered scan, run by an offline tool, without its outputs.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "guardian_tester.hpp"
#include "scans.hpp"

namespace
{

using namespace std::chrono_literals;
using brinkwatch_test::GuardianTester;
using rclcpp::Parameter;

class CheckScan : public GuardianTester
{
};

TEST_F(CheckScan, GivesTheVerdictAndWhatEachStageSawButPublishesNothing)
{
  host({Parameter("enable_pub_exception", true), Parameter("unsafe_distance", 1.5)});
  safe_guardian::ScanTrace trace;
  auto nearby =
    std::make_shared<sensor_msgs::msg::LaserScan>(brinkwatch_test::nearby_feature_scan(1, "laser"));
  // Before configure it is refused as a delivered scan is.
  EXPECT_FALSE(guardian->check_scan(nearby, &trace));
  EXPECT_FALSE(trace.checked);
  EXPECT_EQ(log_count("[ERROR] SafeGuardianNode configure error"), 1U) << log();

  ASSERT_TRUE(guardian->on_configure());
  activate_and_connect();
  EXPECT_TRUE(guardian->check_scan(nearby, &trace));
  EXPECT_TRUE(trace.checked);
  EXPECT_FALSE(trace.points.empty());
  EXPECT_GE(trace.suitable_count, 2);
  EXPECT_GE(trace.segments.size(), static_cast<size_t>(trace.suitable_count));
  ASSERT_FALSE(trace.pairs.empty());
  EXPECT_DOUBLE_EQ(trace.unsafe_distance, 1.5);
  EXPECT_TRUE(guardian->check_scan(nearby));

  // The same trace object is reused: nothing of the earlier scan stays in it.
  auto room =
    std::make_shared<sensor_msgs::msg::LaserScan>(brinkwatch_test::open_room_scan(2, "laser"));
  EXPECT_FALSE(guardian->check_scan(room, &trace));
  EXPECT_TRUE(trace.checked);
  EXPECT_TRUE(trace.pairs.empty());

  // Reporting is on and the guardian is active, yet a checked scan is reported nowhere and
  // does not stop the guardian.
  spin_for(300ms);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(log_count("Brinkwatch find nearby feature"), 0U);
  EXPECT_EQ(scan_subscribers(), 1U);
}

}  // namespace
