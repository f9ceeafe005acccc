// SPDX-License-Identifier: Apache-2.0
// The detector options among the guardian's parameters: illegal values are named and fall back
// to their defaults (which keep the detector as without them), and the confirmation over time
// holds reports back until enough scans agree.

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "guardian_tester.hpp"
#include "scans.hpp"

namespace
{

using brinkwatch_test::GuardianTester;
using rclcpp::Parameter;

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

struct OptionFallback
{
  const char * name;
  std::vector<Parameter> parameters;
  std::vector<std::string> warnings;
};

void PrintTo(const OptionFallback & c, std::ostream * out)
{
  *out << c.name;
}

std::vector<std::string> warnings_in(const std::string & log)
{
  std::vector<std::string> messages;
  std::istringstream lines(log);
  const std::string tag = " [WARN] ";
  for (std::string line; std::getline(lines, line);) {
    const auto at = line.find(tag);
    if (at != std::string::npos) {
      messages.push_back(line.substr(at + tag.size()));
    }
  }
  return messages;
}

class OptionSettings : public GuardianTester, public ::testing::WithParamInterface<OptionFallback>
{
};

// Each illegal value is named, falls back to the default that switches its option off, and the
// guardian still reports the escalator it reports without options.
TEST_P(OptionSettings, AreNamedAndFallBackToTheirDefault)
{
  auto parameters = GetParam().parameters;
  parameters.emplace_back("enable_pub_exception", true);
  host(parameters);
  ASSERT_TRUE(guardian->on_configure());
  EXPECT_EQ(warnings_in(log()), GetParam().warnings) << log();
  activate_and_connect();
  publish(brinkwatch_test::nearby_feature_scan(1, "laser"));
  EXPECT_TRUE(wait_for_reports(1)) << log();
}

INSTANTIATE_TEST_SUITE_P(
  Options,
  OptionSettings,
  ::testing::Values(
    OptionFallback{"defaults", {}, {}},
    OptionFallback{
      "negative_overlap_and_nan_gap",
      {Parameter("min_edge_overlap", -1.0), Parameter("merge_gap", kNan)},
      {"SafeGuardianNode merge_gap nan is illegal (must be finite), set to default 0.",
       "SafeGuardianNode min_edge_overlap -1 is illegal (must not be negative), set to default "
       "0."}},
    OptionFallback{
      "breakpoint_angle_of_90",
      {Parameter("breakpoint_angle", 90.0)},
      {"SafeGuardianNode breakpoint_angle 90 is illegal (must be below 90), set to default 0."}},
    OptionFallback{
      "negative_noise_and_alignment",
      {Parameter("range_noise", -0.01), Parameter("entrance_alignment", -0.3)},
      {"SafeGuardianNode range_noise -0.01 is illegal (must not be negative), set to default 0.",
       "SafeGuardianNode entrance_alignment -0.3 is illegal (must not be negative), set to "
       "default 0."}},
    OptionFallback{
      "more_scans_than_the_window",
      {Parameter("confirm_scans", 3), Parameter("confirm_window", 2)},
      {"SafeGuardianNode confirm_scans 3 of confirm_window 2 is illegal (must be 1 <= "
       "confirm_scans <= confirm_window <= 64), set both to default 1."}},
    OptionFallback{
      "window_too_long",
      {Parameter("confirm_window", 65)},
      {"SafeGuardianNode confirm_scans 1 of confirm_window 65 is illegal (must be 1 <= "
       "confirm_scans <= confirm_window <= 64), set both to default 1."}}),
  [](const auto & param_info) { return std::string(param_info.param.name); });

class Confirmation : public GuardianTester
{
};

// 2 of 3: one scan with the feature is not enough, a second within three scans is; after a
// deactivation the count starts again.
TEST_F(Confirmation, ReportsOnceEnoughOfTheLastScansShowTheFeature)
{
  host(
    {Parameter("enable_pub_exception", true),
     Parameter("only_pub_once", false),
     Parameter("confirm_scans", 2),
     Parameter("confirm_window", 3)});
  ASSERT_TRUE(guardian->on_configure());
  activate_and_connect();

  // Each scan is given time to arrive before the next one: the subscription keeps only one.
  publish(brinkwatch_test::nearby_feature_scan(1, "laser"));
  spin_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(reports.empty()) << log();
  publish(brinkwatch_test::open_room_scan(2, "laser"));
  spin_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(reports.empty()) << log();
  publish(brinkwatch_test::nearby_feature_scan(3, "laser"));
  ASSERT_TRUE(wait_for_reports(1)) << log();
  EXPECT_EQ(reports.front().header.stamp.sec, 3);

  EXPECT_TRUE(guardian->on_deactivate());
  activate_and_connect();
  publish(brinkwatch_test::nearby_feature_scan(4, "laser"));
  spin_for(std::chrono::milliseconds(300));
  EXPECT_EQ(reports.size(), 1U) << log();
}

}  // namespace
