// SPDX-License-Identifier: Apache-2.0
// The guardian's transitions, driven one by one on a plain node, including orders and states that
// the lifecycle node never shows from outside.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "guardian_tester.hpp"
#include "rclcpp/exceptions.hpp"
#include "scans.hpp"

namespace
{

using namespace std::chrono_literals;
using brinkwatch_test::GuardianTester;
using rclcpp::Parameter;

const char * const kNotReady = "[ERROR] SafeGuardianNode configure error";
// Long enough for a scan to reach the guardian and be handled many times over.
constexpr auto kQuiet = 300ms;

class Lifecycle : public GuardianTester
{
};

// Every parameter the guardian declares, with the default that also fixes its type.
const std::vector<Parameter> kDefaults = {
  Parameter("scan_topic_name", "filter_scan"),
  Parameter("min_intensity", 110.0),
  Parameter("max_intensity", 1000.0),
  Parameter("min_range", 0.0),
  Parameter("max_range", 10.0),
  Parameter("enable_pub_exception", false),
  Parameter("only_pub_once", true),
  Parameter("debug", false),
  Parameter("threshold_split_neighbor", true),
  Parameter("threshold_split", 0.01),
  Parameter("min_length", 0.05),
  Parameter("min_points_per_line", 5),
  Parameter("min_points_per_unit", 5),
  Parameter("line_feature_length", 10.0),
  Parameter("line_feature_err_precent", 0.1),
  Parameter("feature_angle_sin_err", 0.1),
  Parameter("feature_distance_min", 0.7),
  Parameter("feature_distance_max", 2.5),
  Parameter("unsafe_distance", 1.0),
  Parameter("max_scan_beams", 100000),
};

TEST_F(Lifecycle, ConstructionDeclaresNothingAndConfigureDeclaresEveryParameter)
{
  host();
  for (const auto & parameter : kDefaults) {
    EXPECT_FALSE(host_node->has_parameter(parameter.get_name())) << parameter.get_name();
  }

  ASSERT_TRUE(guardian->on_configure());
  for (const auto & expected : kDefaults) {
    ASSERT_TRUE(host_node->has_parameter(expected.get_name())) << expected.get_name();
    const auto value = host_node->get_parameter(expected.get_name()).get_parameter_value();
    EXPECT_EQ(value, expected.get_parameter_value()) << expected.get_name();
  }
  EXPECT_EQ(log_count("[WARN]"), 0U) << "defaults are legal:\n" << log();

  // Neither construction nor configure creates a topic.
  spin_for(kQuiet);
  EXPECT_EQ(scan_subscribers(), 0U);
  EXPECT_EQ(report_publishers(), 0U);
}

TEST_F(Lifecycle, OverridesWinOverDefaults)
{
  host({Parameter("min_points_per_line", 3), Parameter("scan_topic_name", "/front/scan")});
  ASSERT_TRUE(guardian->on_configure());
  EXPECT_EQ(host_node->get_parameter("min_points_per_line").as_int(), 3);
  ASSERT_TRUE(guardian->on_activate());
  EXPECT_TRUE(spin_until([this] { return host_node->count_subscribers("/front/scan") == 1; }, 10s));
  EXPECT_EQ(scan_subscribers(), 0U);
}

class Endpoints : public GuardianTester, public ::testing::WithParamInterface<bool>
{
};

TEST_P(Endpoints, ActivateCreatesThemAndDeactivateReleasesThem)
{
  const bool debug = GetParam();
  host({Parameter("debug", debug)});
  ASSERT_TRUE(guardian->on_configure());
  activate_and_connect(debug);
  EXPECT_EQ(marker_publishers(), debug ? 1U : 0U);

  EXPECT_TRUE(guardian->on_deactivate());
  EXPECT_TRUE(spin_until(
    [this] { return scan_subscribers() + report_publishers() + marker_publishers() == 0; }, 5s));
  // Releasing what is already released is harmless.
  EXPECT_TRUE(guardian->on_deactivate());

  activate_and_connect(debug);
  EXPECT_EQ(marker_publishers(), debug ? 1U : 0U);
}

INSTANTIATE_TEST_SUITE_P(Debug, Endpoints, ::testing::Bool(), [](const auto & param_info) {
  return param_info.param ? "debug" : "no_debug";
});

class RejectedScanTopic : public GuardianTester, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(RejectedScanTopic, FailedActivateLeavesNothingAdvertised)
{
  host({Parameter("scan_topic_name", GetParam()), Parameter("enable_pub_exception", true)});
  ASSERT_TRUE(guardian->on_configure());
  EXPECT_ANY_THROW(guardian->on_activate());
  // The report publisher is made before the subscription that fails; it must not outlive the
  // failed transition.
  spin_for(kQuiet);
  EXPECT_EQ(report_publishers(), 0U);
  EXPECT_EQ(host_node->count_publishers("/exception_handle"), 0U);

  ASSERT_TRUE(host_node->set_parameter(Parameter("scan_topic_name", "filter_scan")).successful);
  ASSERT_TRUE(guardian->on_configure());
  activate_and_connect();
  publish(brinkwatch_test::nearby_feature_scan(1, "laser"));
  EXPECT_TRUE(wait_for_reports(1)) << log();
}

INSTANTIATE_TEST_SUITE_P(
  Names, RejectedScanTopic, ::testing::Values("bad topic!", ""), [](const auto & param_info) {
    return std::string(param_info.param).empty() ? "empty" : "with_space_and_bang";
  });

TEST_F(Lifecycle, DeactivateBeforeAnyActivateChangesNothing)
{
  host({Parameter("enable_pub_exception", true)});
  ASSERT_TRUE(guardian->on_configure());
  EXPECT_TRUE(guardian->on_deactivate());
  activate_and_connect();
  publish(brinkwatch_test::nearby_feature_scan(1, "laser"));
  EXPECT_TRUE(wait_for_reports(1)) << log();
}

TEST_F(Lifecycle, ScanAfterCleanupIsRejectedAsNotReady)
{
  // Cleanup without deactivate keeps the subscription but drops the detector.
  host({Parameter("enable_pub_exception", true), Parameter("only_pub_once", false)});
  ASSERT_TRUE(guardian->on_configure());
  activate_and_connect();
  ASSERT_TRUE(guardian->on_cleanup());
  // One scan at a time: the guardian keeps only the newest undelivered scan.
  for (size_t scans = 1; scans <= 2; ++scans) {
    publish(brinkwatch_test::nearby_feature_scan(1, "laser"));
    EXPECT_TRUE(spin_until([&] { return log_count(kNotReady) == scans; }, 5s)) << log();
  }
  spin_for(kQuiet);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(log_count(kNotReady), 2U);
}

TEST_F(Lifecycle, ConfigureAfterCleanupReadsTheValuesThenCurrent)
{
  host();
  ASSERT_TRUE(guardian->on_configure());
  ASSERT_TRUE(guardian->on_cleanup());
  ASSERT_TRUE(host_node->set_parameter(Parameter("enable_pub_exception", true)).successful);
  ASSERT_TRUE(guardian->on_configure());
  activate_and_connect();
  publish(brinkwatch_test::nearby_feature_scan(5, "laser"));
  ASSERT_TRUE(wait_for_reports(1)) << log();
  EXPECT_EQ(log_count(kNotReady), 0U);
}

TEST_F(Lifecycle, WrongTypeOverrideThrowsFromConfigureAndLeavesTheGuardianNotReady)
{
  host({Parameter("enable_pub_exception", true), Parameter("min_range", 0)});
  EXPECT_THROW(guardian->on_configure(), rclcpp::exceptions::InvalidParameterTypeException);
  // The scan topic was read before the failing parameter, so activation still works; the
  // scans it brings are refused.
  activate_and_connect();
  publish(brinkwatch_test::nearby_feature_scan(1, "laser"));
  EXPECT_TRUE(spin_until([&] { return log_count(kNotReady) == 1; }, 5s)) << log();
  spin_for(kQuiet);
  EXPECT_TRUE(reports.empty());
}

TEST_F(Lifecycle, FailedReconfigureRetiresTheEarlierDetector)
{
  host({Parameter("enable_pub_exception", true), Parameter("only_pub_once", false)});
  // A host may declare a parameter itself, here without a fixed type; the guardian only reads it.
  rcl_interfaces::msg::ParameterDescriptor any_type;
  any_type.dynamic_typing = true;
  host_node->declare_parameter("min_range", rclcpp::ParameterValue(0.0), any_type);
  ASSERT_TRUE(guardian->on_configure());
  activate_and_connect();
  publish(brinkwatch_test::nearby_feature_scan(1, "laser"));
  ASSERT_TRUE(wait_for_reports(1)) << log();

  ASSERT_TRUE(host_node->set_parameter(Parameter("min_range", 0)).successful);
  EXPECT_THROW(guardian->on_configure(), rclcpp::exceptions::InvalidParameterTypeException);
  publish(brinkwatch_test::nearby_feature_scan(2, "laser"));
  EXPECT_TRUE(spin_until([&] { return log_count(kNotReady) == 1; }, 5s)) << log();
  spin_for(kQuiet);
  EXPECT_EQ(reports.size(), 1U);
}

TEST_F(Lifecycle, AHostOfferingOnlyTheInterfacesKeepsTheWatchOptionsOff)
{
  host(
    {Parameter("scan_timeout", 0.2),
     Parameter("diagnostics_period", 0.1),
     Parameter("live_view_port", 1)});
  // Without the node there are no timers, no clock and no node name for the options.
  guardian = std::make_unique<safe_guardian::Brinkwatch>(
    host_node->get_node_parameters_interface(), host_node->get_node_topics_interface());
  ASSERT_TRUE(guardian->on_configure());
  EXPECT_EQ(log_count("need a host with timers"), 1U) << log();
  activate_and_connect();
  spin_for(kQuiet);
  EXPECT_EQ(log_count("[ERROR]"), 0U) << log();
}

}  // namespace
