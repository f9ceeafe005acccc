// SPDX-License-Identifier: Apache-2.0
// brinkwatch_node as a separate process, seen as ROS 2 Humble's tools see a node: its /rosout
// lines, its clock on simulated time and its parameter list.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "node_process.hpp"
#include "probe.hpp"
#include "process_testing/child_process.hpp"
#include "rcl_interfaces/msg/log.hpp"
#include "rcl_interfaces/msg/parameter_event.hpp"
#include "rclcpp/rclcpp.hpp"
#include "rosgraph_msgs/msg/clock.hpp"

namespace
{

using namespace std::chrono_literals;
using brinkwatch_test::Probe;
using brinkwatch_test::start_node;
using process_testing::ChildProcess;
using rcl_interfaces::msg::Log;
using rcl_interfaces::msg::ParameterEvent;

constexpr auto kStartup = 10s;
constexpr auto kDelivery = 5s;
// A best-effort /clock publisher is heard only once discovery has matched it with the node's
// subscription, which takes longest on a loaded machine.
constexpr auto kClockTakeover = 20s;
constexpr int64_t kNs = 1000000000LL;

#ifdef ROS2_EXECUTABLE
// What ROS 2 Humble's `ros2 param list` and `ros2 param dump` print for this node: the guardian's
// parameters and use_sim_time; as a lifecycle node, no qos_overrides./parameter_events.*.
const char * const kExpectedList =
  "  breakpoint_angle\n"
  "  confirm_scans\n"
  "  confirm_window\n"
  "  debug\n"
  "  diagnostics_period\n"
  "  enable_pub_exception\n"
  "  entrance_alignment\n"
  "  feature_angle_sin_err\n"
  "  feature_distance_max\n"
  "  feature_distance_min\n"
  "  line_feature_err_precent\n"
  "  line_feature_length\n"
  "  live_view_address\n"
  "  live_view_port\n"
  "  max_intensity\n"
  "  max_range\n"
  "  max_scan_beams\n"
  "  merge_angle_sin\n"
  "  merge_gap\n"
  "  merge_residual\n"
  "  min_edge_overlap\n"
  "  min_intensity\n"
  "  min_length\n"
  "  min_points_per_line\n"
  "  min_points_per_unit\n"
  "  min_range\n"
  "  nearness_by_closest_point\n"
  "  observed_ends\n"
  "  only_pub_once\n"
  "  perpendicular_spacing\n"
  "  range_noise\n"
  "  scan_timeout\n"
  "  scan_timeout_code\n"
  "  scan_topic_name\n"
  "  threshold_split\n"
  "  threshold_split_neighbor\n"
  "  threshold_split_per_metre\n"
  "  unsafe_distance\n"
  "  use_sim_time\n";
const char * const kExpectedDump =
  "/safe_guardian:\n"
  "  ros__parameters:\n"
  "    breakpoint_angle: 0.0\n"
  "    confirm_scans: 1\n"
  "    confirm_window: 1\n"
  "    debug: false\n"
  "    diagnostics_period: 0.0\n"
  "    enable_pub_exception: false\n"
  "    entrance_alignment: 0.0\n"
  "    feature_angle_sin_err: 0.1\n"
  "    feature_distance_max: 2.5\n"
  "    feature_distance_min: 0.7\n"
  "    line_feature_err_precent: 0.1\n"
  "    line_feature_length: 10.0\n"
  "    live_view_address: 127.0.0.1\n"
  "    live_view_port: 0\n"
  "    max_intensity: 1000.0\n"
  "    max_range: 10.0\n"
  "    max_scan_beams: 100000\n"
  "    merge_angle_sin: 0.0\n"
  "    merge_gap: 0.0\n"
  "    merge_residual: 0.0\n"
  "    min_edge_overlap: 0.0\n"
  "    min_intensity: 110.0\n"
  "    min_length: 0.05\n"
  "    min_points_per_line: 5\n"
  "    min_points_per_unit: 5\n"
  "    min_range: 0.0\n"
  "    nearness_by_closest_point: false\n"
  "    observed_ends: false\n"
  "    only_pub_once: true\n"
  "    perpendicular_spacing: false\n"
  "    range_noise: 0.0\n"
  "    scan_timeout: 0.0\n"
  "    scan_timeout_code: 0\n"
  "    scan_topic_name: filter_scan\n"
  "    threshold_split: 0.01\n"
  "    threshold_split_neighbor: true\n"
  "    threshold_split_per_metre: 0.0\n"
  "    unsafe_distance: 1.0\n"
  "    use_sim_time: false\n"
  "\n";
#endif

class RosConventions : public ::testing::Test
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

  void SetUp() override
  {
    watcher_ = std::make_shared<rclcpp::Node>(
      "conventions_watcher",
      rclcpp::NodeOptions().start_parameter_services(false).enable_rosout(false));
    executor_.add_node(watcher_);
  }

  /// Starts the node and waits until it answers on its lifecycle services, i.e. has brought
  /// itself up as far as it could.
  void start(const std::vector<std::string> & parameters)
  {
    node_ = start_node(parameters);
    ASSERT_TRUE(probe_.spin_until([&] { return probe_.state().has_value(); }, kStartup))
      << node_->output();
  }

  template<typename Predicate>
  bool spin_until(Predicate done, std::chrono::milliseconds timeout = kDelivery)
  {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      executor_.spin_once(20ms);
    }
    return done();
  }

  Probe probe_{"/safe_guardian"};
  std::unique_ptr<ChildProcess> node_;
  rclcpp::Node::SharedPtr watcher_;
  rclcpp::executors::SingleThreadedExecutor executor_;
};

/// A wrong-typed override fails the start-up configure: the lifecycle errors the node logged
/// before anyone listened are still there for a reader that joins later.
TEST_F(RosConventions, LateRosoutReaderGetsTheStartUpLines)
{
  start({"min_range:=0"});
  std::vector<Log> lines;
  auto subscription =
    watcher_->create_subscription<Log>("/rosout", rclcpp::RosoutQoS(), [&](const Log & line) {
      if (line.name == "safe_guardian") {
        lines.push_back(line);
      }
    });
  const auto has = [&](const std::string & text) {
    for (const auto & line : lines) {
      if (line.msg.find(text) != std::string::npos) {
        return true;
      }
    }
    return false;
  };
  ASSERT_TRUE(spin_until(
    [&] { return has("Caught exception in callback for transition") && has("Original error:"); }))
    << node_->output();
  for (const auto & line : lines) {
    SCOPED_TRACE(line.msg);
    EXPECT_EQ(line.level, Log::ERROR);
    EXPECT_FALSE(line.file.empty());
    EXPECT_FALSE(line.function.empty());
    EXPECT_GT(line.line, 0u);
  }
}

/// The node stamps its parameter events with its own clock: with use_sim_time, the time
/// published on /clock; otherwise the system time.
TEST_F(RosConventions, SimulatedTimeFollowsClock)
{
  for (const bool use_sim_time : {true, false}) {
    SCOPED_TRACE(use_sim_time);
    start({std::string("use_sim_time:=") + (use_sim_time ? "true" : "false")});
    auto clock_publisher =
      watcher_->create_publisher<rosgraph_msgs::msg::Clock>("/clock", rclcpp::QoS(1).best_effort());
    std::vector<ParameterEvent> events;
    auto subscription = watcher_->create_subscription<ParameterEvent>(
      "/parameter_events", rclcpp::ParameterEventsQoS(), [&](const ParameterEvent & event) {
        if (event.node == "/safe_guardian") {
          events.push_back(event);
        }
      });
    rosgraph_msgs::msg::Clock simulated;
    simulated.clock.sec = 1234;
    simulated.clock.nanosec = 5;
    const int64_t simulated_ns = 1234 * kNs + 5;
    // Until the node's clock has taken the published time, its events carry another stamp.
    const auto stamped_with_clock = [&] {
      return !events.empty() && rclcpp::Time(events.back().stamp).nanoseconds() == simulated_ns;
    };
    // Without use_sim_time a few events stamped while /clock is published are enough.
    const auto seen_enough = [&] {
      return use_sim_time ? stamped_with_clock() : events.size() >= 3;
    };
    const auto deadline = std::chrono::steady_clock::now() + kClockTakeover;
    while (!seen_enough() && std::chrono::steady_clock::now() < deadline) {
      clock_publisher->publish(simulated);
      ASSERT_TRUE(probe_.set_parameter(rclcpp::Parameter("unsafe_distance", 0.5)).has_value());
      const size_t seen = events.size();
      spin_until([&] { return events.size() > seen; }, 200ms);
    }
    ASSERT_FALSE(events.empty()) << node_->output();
    if (use_sim_time) {
      EXPECT_TRUE(stamped_with_clock());
    } else {
      const int64_t stamp = rclcpp::Time(events.back().stamp).nanoseconds();
      const int64_t now = rclcpp::Clock().now().nanoseconds();
      EXPECT_LT(std::abs(now - stamp), 10 * kNs);
    }
    node_->stop(kDelivery);
  }
}

#ifdef ROS2_EXECUTABLE
TEST_F(RosConventions, ParameterListAndDumpAsHumblePrintsThem)
{
  start({});
  const auto run = [](const std::vector<std::string> & arguments) {
    std::vector<std::string> argv{ROS2_EXECUTABLE};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    process_testing::Options options;
    options.errors = process_testing::Errors::kCapture;  // Cyclone's notes go to standard error
    ChildProcess tool(argv, options);
    const auto code = tool.wait_for_exit(30s);
    EXPECT_EQ(code, 0) << tool.errors();
    return tool.output();
  };
  EXPECT_EQ(run({"param", "list", "/safe_guardian"}), kExpectedList);
  EXPECT_EQ(run({"param", "dump", "/safe_guardian"}), kExpectedDump);
}
#endif

}  // namespace
