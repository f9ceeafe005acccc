// The guardian hosted on a plain node, in states the lifecycle node never reaches from outside.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "probe.hpp"
#include "process_testing/child_process.hpp"
#include "scans.hpp"

namespace {

using namespace std::chrono_literals;

class GuardianHost : public ::testing::Test
{
protected:
  static void SetUpTestSuite() { rclcpp::init(0, nullptr); }
  static void TearDownTestSuite() { rclcpp::shutdown(); }

  std::unique_ptr<process_testing::ChildProcess> start(const std::vector<std::string> & arguments)
  {
    std::vector<std::string> argv{GUARDIAN_HOST_EXECUTABLE};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    process_testing::Options options;
    options.environment = {
        {"SPDLOG_STDOUT", "true"}, {"SPDLOG_SYSTEMD", "false"}, {"SPDLOG_LEVEL", "info"}};
    return std::make_unique<process_testing::ChildProcess>(argv, options);
  }

  brinkwatch_test::Probe probe{"/safe_guardian"};
};

TEST_F(GuardianHost, ScanAfterCleanupIsRejectedAsNotReady)
{
  // Cleanup without deactivate keeps the subscription but drops the detector.
  auto host = start(
      {"configure", "activate", "cleanup", "--ros-args", "-p", "enable_pub_exception:=true", "-p",
       "only_pub_once:=false"});
  ASSERT_TRUE(probe.wait_for_scan_subscribers(1, 10s)) << host->output();
  // One scan at a time: the guardian keeps only the newest undelivered scan.
  for (size_t scans = 1; scans <= 2; ++scans) {
    probe.publish_scan(brinkwatch_test::nearby_feature_scan(1, "laser"));
    EXPECT_TRUE(host->wait_for_output("[ERROR] SafeGuardianNode configure error", 5s, scans))
        << host->output();
  }
  probe.spin_for(300ms);
  EXPECT_TRUE(probe.reports.empty());
}

TEST_F(GuardianHost, ConstructionAloneDeclaresNothingAndCreatesNoTopic)
{
  auto host = start({});
  // No parameter was declared, so setting one that the guardian would declare is refused.
  const auto result = probe.set_parameter(rclcpp::Parameter("min_range", 0.5));
  ASSERT_TRUE(result.has_value()) << host->output();
  EXPECT_FALSE(result->successful);
  probe.spin_for(300ms);
  EXPECT_EQ(probe.scan_subscribers(), 0U);
  EXPECT_EQ(probe.report_publishers(), 0U);
}

TEST_F(GuardianHost, ReconfigureRebuildsTheDetectorAfterCleanup)
{
  auto host = start(
      {"configure", "cleanup", "configure", "activate", "--ros-args", "-p",
       "enable_pub_exception:=true"});
  ASSERT_TRUE(probe.wait_for_scan_subscribers(1, 10s)) << host->output();
  ASSERT_TRUE(probe.spin_until([&] { return probe.report_publishers() == 1; }, 5s));
  probe.publish_scan(brinkwatch_test::nearby_feature_scan(5, "laser"));
  ASSERT_TRUE(probe.spin_until([&] { return !probe.reports.empty(); }, 5s)) << host->output();
  EXPECT_EQ(host->count("configure error"), 0U);
}

}  // namespace
