// SPDX-License-Identifier: Apache-2.0
// brinkwatch_node as a separate process, spoken to over DDS by the test's own node.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "lifecycle_msgs/msg/state.hpp"
#include "lifecycle_msgs/msg/transition.hpp"
#include "node_process.hpp"
#include "probe.hpp"
#include "process_testing/child_process.hpp"
#include "scans.hpp"

namespace
{

using namespace std::chrono_literals;
using brinkwatch_test::Probe;
using brinkwatch_test::start_node;
using lifecycle_msgs::msg::State;
using lifecycle_msgs::msg::Transition;
using process_testing::ChildProcess;

// Runs brinkwatch_node as a separate process and checks it from a Probe in the test process:
// start-up into the active state, namespace remapping, the one-shot report and reactivation,
// parameters applied by cleanup and configure, failed configure or activate that leave the
// lifecycle services answering, start through ros2 run, refused network settings, and exit on
// SIGINT and SIGTERM. rclcpp is initialised once per suite, each test gets a fresh Probe and child
// process, and every wait is bounded by one of these timeouts, kStartup for a process that has
// just started.
constexpr auto kStartup = 10s;
constexpr auto kDelivery = 5s;
// Long enough for a scan to cross loopback and be handled many times over.
constexpr auto kQuiet = 500ms;
// The log line that goes with each published report; counting it in the output shows how often the
// node reported.
const char * const kReportLine = "[INFO] Brinkwatch find nearby feature, upload and stop.";

// node is declared after probe, so each test's child process object is destroyed before the probe.
class BrinkwatchNode : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    // One rclcpp context serves every test of the suite, and the probe of each test needs it
    // before its constructor runs.
    rclcpp::init(0, nullptr);
  }
  static void TearDownTestSuite()
  {
    rclcpp::shutdown();
  }

  /// Starts the node and waits until it has brought itself up, listens for scans and its
  /// publishers have found the probe, so that nothing it sends can go astray.
  void start(const std::vector<std::string> & parameters)
  {
    node = start_node(parameters);
    // The child's output is appended so a failure shows what the node logged.
    ASSERT_TRUE(probe.wait_for_scan_subscribers(1, kStartup)) << node->output();
    ASSERT_TRUE(probe.spin_until([&] { return probe.report_publishers() == 1; }, kDelivery));
  }

  bool wait_for_reports(size_t count)
  {
    // Uses >= so the wait ends as soon as enough have arrived; tests compare the exact count
    // afterwards.
    return probe.spin_until([&] { return probe.reports.size() >= count; }, kDelivery);
  }

  Probe probe{"/safe_guardian"};
  std::unique_ptr<ChildProcess> node;
};

TEST_F(BrinkwatchNode, StartsActiveListeningAndAdvertisingTheReportTopic)
{
  start({});
  // state() is an optional; an empty one, meaning no answer, never compares equal.
  EXPECT_EQ(probe.state(), State::PRIMARY_STATE_ACTIVE);
  EXPECT_TRUE(probe.spin_until([&] { return probe.report_publishers() == 1; }, kDelivery));
  EXPECT_EQ(probe.marker_publishers(), 0U) << "markers are only published with debug";
}

TEST_F(BrinkwatchNode, NamespaceMovesTheMarkersButNotTheReport)
{
  // The report subscription is on the absolute /exception_handle, so finding a publisher there
  // shows the namespace did not move the report topic.
  Probe in_namespace{"/robot/safe_guardian", "/robot/filter_scan", "/robot/safe_guardian_marker"};
  // Started without start_node so the remap can be passed; it therefore gets none of start_node's
  // logger environment.
  node = std::make_unique<ChildProcess>(std::vector<std::string>{
    BRINKWATCH_NODE_EXECUTABLE, "--ros-args", "-r", "__ns:=/robot", "-p", "debug:=true"});
  ASSERT_TRUE(in_namespace.wait_for_scan_subscribers(1, kStartup)) << node->output();
  EXPECT_TRUE(
    in_namespace.spin_until([&] { return in_namespace.marker_publishers() == 1; }, kDelivery));
  EXPECT_TRUE(
    in_namespace.spin_until([&] { return in_namespace.report_publishers() == 1; }, kDelivery));
  EXPECT_EQ(in_namespace.state(), State::PRIMARY_STATE_ACTIVE);
}

TEST_F(BrinkwatchNode, ReportsOnceThenStopsUntilReactivated)
{
  start({"enable_pub_exception:=true"});
  // The report must carry the stamp and frame this scan was given, as the checks below show.
  probe.publish_scan(brinkwatch_test::nearby_feature_scan(41, "front_laser"));
  ASSERT_TRUE(wait_for_reports(1)) << node->output();
  EXPECT_EQ(probe.reports[0].code, 102400001);
  EXPECT_EQ(probe.reports[0].header.stamp.sec, 41);
  EXPECT_EQ(probe.reports[0].header.stamp.nanosec, 250U);
  EXPECT_EQ(probe.reports[0].header.frame_id, "front_laser");
  EXPECT_TRUE(node->wait_for_output(kReportLine, kDelivery));

  // The one-shot stop releases the subscription and both publishers; the node stays active.
  ASSERT_TRUE(probe.wait_for_scan_subscribers(0, kDelivery));
  EXPECT_TRUE(probe.spin_until([&] { return probe.report_publishers() == 0; }, kDelivery));
  probe.publish_scan(brinkwatch_test::nearby_feature_scan(42, "front_laser"));
  // Gives a second report time to arrive; none should.
  probe.spin_for(kQuiet);
  EXPECT_EQ(probe.reports.size(), 1U);
  EXPECT_EQ(node->count(kReportLine), 1U);
  EXPECT_EQ(probe.state(), State::PRIMARY_STATE_ACTIVE);

  // Deactivate then activate re-arms the one-shot and brings back the subscription and publisher,
  // which must be matched again before the next scan.
  EXPECT_EQ(probe.change_state(Transition::TRANSITION_DEACTIVATE), true);
  EXPECT_EQ(probe.change_state(Transition::TRANSITION_ACTIVATE), true);
  ASSERT_TRUE(probe.wait_for_scan_subscribers(1, kDelivery));
  ASSERT_TRUE(probe.spin_until([&] { return probe.report_publishers() == 1; }, kDelivery));
  probe.publish_scan(brinkwatch_test::nearby_feature_scan(43, "front_laser"));
  ASSERT_TRUE(wait_for_reports(2));
  EXPECT_EQ(probe.reports[1].header.stamp.sec, 43);
}

TEST_F(BrinkwatchNode, ChangedParameterTakesEffectAfterCleanupAndConfigure)
{
  start({"enable_pub_exception:=true", "only_pub_once:=false"});
  // The parameter service accepts the negative value; only the next configure reads it.
  const auto result = probe.set_parameter(rclcpp::Parameter("unsafe_distance", -1.0));
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(result->successful);

  // Still running with the value read at the last configure.
  probe.publish_scan(brinkwatch_test::nearby_feature_scan(1, "laser"));
  ASSERT_TRUE(wait_for_reports(1));

  EXPECT_EQ(probe.change_state(Transition::TRANSITION_DEACTIVATE), true);
  // configure is allowed only from unconfigured, and only configure builds a guardian that reads
  // current parameters, so cleanup must come first.
  EXPECT_EQ(probe.change_state(Transition::TRANSITION_CLEANUP), true);
  EXPECT_EQ(probe.change_state(Transition::TRANSITION_CONFIGURE), true);
  EXPECT_EQ(probe.change_state(Transition::TRANSITION_ACTIVATE), true);
  EXPECT_TRUE(node->wait_for_output(
    "[WARN] SafeGuardianNode unsafe_distance is illegal, detect will be ignore.", kDelivery));
  ASSERT_TRUE(probe.wait_for_scan_subscribers(1, kDelivery));
  ASSERT_TRUE(probe.spin_until([&] { return probe.report_publishers() == 1; }, kDelivery));
  probe.publish_scan(brinkwatch_test::nearby_feature_scan(2, "laser"));
  probe.spin_for(kQuiet);
  EXPECT_EQ(probe.reports.size(), 1U) << "a negative unsafe_distance never reports";

  // An integer where a double was accepted is refused, so the declared type still holds.
  const auto refused = probe.set_parameter(rclcpp::Parameter("unsafe_distance", 1));
  ASSERT_TRUE(refused.has_value());
  EXPECT_FALSE(refused->successful);
}

TEST_F(BrinkwatchNode, WrongTypeOverrideFailsConfigureButKeepsServing)
{
  node = start_node({"min_range:=0"});
  // state() answers only once the node's services are up, so this also waits for start-up.
  ASSERT_TRUE(probe.spin_until([&] { return probe.state().has_value(); }, kStartup))
    << node->output();
  const auto state = probe.state();
  // Whatever state the failed configure leaves, it is neither active nor inactive.
  EXPECT_NE(state, State::PRIMARY_STATE_ACTIVE);
  EXPECT_NE(state, State::PRIMARY_STATE_INACTIVE);
  EXPECT_EQ(probe.scan_subscribers(), 0U);
  // The process keeps spinning so its lifecycle services can be used from outside.
  EXPECT_TRUE(node->running());
}

#ifdef ROS2_EXECUTABLE
TEST_F(BrinkwatchNode, RunThroughRos2RunWithItsArguments)
{
  node = std::make_unique<ChildProcess>(std::vector<std::string>{
    ROS2_EXECUTABLE,
    "run",
    "brinkwatch_node",
    "brinkwatch_node",
    "--ros-args",
    "-p",
    "enable_pub_exception:=true"});
  ASSERT_TRUE(probe.wait_for_scan_subscribers(1, kStartup)) << node->output();
  ASSERT_TRUE(probe.spin_until([&] { return probe.report_publishers() == 1; }, kDelivery));
  // ros2 run replaced itself with the node: the process started is the guardian.
  std::error_code error;
  // /proc/<pid>/exe names the program actually running in that process; error keeps a failed read
  // from throwing and leaves the path empty.
  const auto program =
    std::filesystem::read_symlink("/proc/" + std::to_string(node->pid()) + "/exe", error);
  EXPECT_EQ(program.filename(), "brinkwatch_node") << program;
  // The arguments arrived: reporting is on.
  probe.publish_scan(brinkwatch_test::nearby_feature_scan(7, "laser"));
  EXPECT_TRUE(wait_for_reports(1)) << node->output();
}
#endif

TEST_F(BrinkwatchNode, RejectedScanTopicLeavesNothingBehindAndCanBeMended)
{
  // The topic name is refused when the subscription is created, after the report publisher already
  // exists.
  node = start_node({"scan_topic_name:=bad topic!", "enable_pub_exception:=true"});
  ASSERT_TRUE(probe.spin_until([&] { return probe.state().has_value(); }, kStartup))
    << node->output();
  EXPECT_EQ(probe.state(), State::PRIMARY_STATE_UNCONFIGURED);
  // The report publisher made before the refused subscription went with the failed activate.
  probe.spin_for(kQuiet);
  EXPECT_EQ(probe.report_publishers(), 0U) << node->output();

  const auto result = probe.set_parameter(rclcpp::Parameter("scan_topic_name", "/filter_scan"));
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(result->successful);
  // Configure from unconfigured builds a guardian that reads the corrected topic name.
  EXPECT_EQ(probe.change_state(Transition::TRANSITION_CONFIGURE), true);
  EXPECT_EQ(probe.change_state(Transition::TRANSITION_ACTIVATE), true);
  ASSERT_TRUE(probe.wait_for_scan_subscribers(1, kDelivery));
  ASSERT_TRUE(probe.spin_until([&] { return probe.report_publishers() == 1; }, kDelivery));
  probe.publish_scan(brinkwatch_test::nearby_feature_scan(7, "laser"));
  ASSERT_TRUE(wait_for_reports(1)) << node->output();
  EXPECT_EQ(probe.reports[0].header.stamp.sec, 7);
}

TEST(BrinkwatchNodeStartup, RefusedNetworkSettingsEndTheProcessWithOneLine)
{
  // ROS_LOCALHOST_ONLY=1 picks the loopback interface; a Cyclone configuration that picks it as
  // well makes the DDS domain impossible to create, which genuine Humble refuses too.
  process_testing::Options options;
  options.environment = {
    {"ROS_LOCALHOST_ONLY", "1"},
    {"CYCLONEDDS_URI",
     "<CycloneDDS><Domain><General><Interfaces><NetworkInterface name=\"lo\"/></Interfaces>"
     "</General></Domain></CycloneDDS>"}};
  // The domain is refused before the node exists, so main's catch prints one line with the hint
  // and returns EXIT_FAILURE, which is 1 on Linux.
  ChildProcess node({BRINKWATCH_NODE_EXECUTABLE}, options);
  const auto code = node.wait_for_exit(kStartup);
  ASSERT_TRUE(code.has_value()) << node.output();
  EXPECT_EQ(*code, 1) << "a plain failure, not a signal\n" << node.output();
  // Counting the bare prefix shows the error is printed exactly once.
  EXPECT_EQ(node.count("brinkwatch_node: "), 1U) << node.output();
  EXPECT_EQ(node.count("brinkwatch_node: failed to create DDS domain"), 1U) << node.output();
  EXPECT_EQ(node.count("CYCLONEDDS_URI must not select interfaces too"), 1U) << node.output();
}

// The parameter is the signal number sent to the running node.
class StopSignal : public BrinkwatchNode, public ::testing::WithParamInterface<int>
{
};

TEST_P(StopSignal, EndsTheProcessWithExitCodeZero)
{
  start({});
  node->send_signal(GetParam());
  // Exit code 0 shows the signal led to shutdown and a normal return from main, not death by the
  // signal.
  EXPECT_EQ(node->wait_for_exit(5s), 0) << node->output();
}

INSTANTIATE_TEST_SUITE_P(
  Signals, StopSignal, ::testing::Values(SIGINT, SIGTERM), [](const auto & param_info) {
    // Gives each instance the signal's name as its suffix instead of an index.
    return param_info.param == SIGINT ? "SIGINT" : "SIGTERM";
  });

}  // namespace
