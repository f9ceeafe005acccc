// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// use_sim_time and /clock: the node's ROS time clock follows the published time while the
// parameter is true, as with rclcpp's TimeSource.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "rcl_interfaces/msg/parameter_event.hpp"
#include "rclcpp/rclcpp.hpp"
#include "rosgraph_msgs/msg/clock.hpp"

namespace
{

using namespace std::chrono_literals;

/// How long a test waits for a line, a match or a clock before it fails.
constexpr auto kTimeout = 10s;
using rosgraph_msgs::msg::Clock;

// Nanoseconds per second, so /clock times read as seconds plus nanoseconds, e.g. 42 * kNs + 7.
constexpr int64_t kNs = 1000000000LL;

// Spins in 50 ms steps until done holds or kTimeout passes, then checks done once more so a
// condition met on the last spin still counts.
template<typename Predicate>
bool spin_until(rclcpp::Executor & executor, Predicate done)
{
  const auto deadline = std::chrono::steady_clock::now() + kTimeout;
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    executor.spin_once(50ms);
  }
  return done();
}

// System time in the same epoch and unit as the node's clock, to compare against when the clock
// does not follow /clock.
int64_t system_now_ns()
{
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
           std::chrono::system_clock::now().time_since_epoch())
    .count();
}

/// The test's own node publishes /clock; the node under test gets `overrides`.
class TimeSource : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Each test starts its own context because TearDown shuts it down; SignalHandlerOptions::None
    // keeps rclcpp from installing signal handlers in the test process.
    rclcpp::init(0, nullptr, rclcpp::InitOptions(), rclcpp::SignalHandlerOptions::None);
    // This node has no parameter event publisher, so the only publisher on /parameter_events is
    // the node under test, which the publisher count of 1 checked later relies on.
    clock_node_ = std::make_shared<rclcpp::Node>(
      "clock_publisher",
      rclcpp::NodeOptions().start_parameter_services(false).start_parameter_event_publisher(false));
    // Depth 1 and best effort are the same values the node under test reports for its /clock
    // subscription.
    clock_publisher_ = clock_node_->create_publisher<Clock>("/clock", rclcpp::QoS(1).best_effort());
  }

  // The node under test goes first, then the publisher and its node, so none of them outlives the
  // context that shutdown ends.
  void TearDown() override
  {
    node_.reset();
    clock_publisher_.reset();
    clock_node_.reset();
    rclcpp::shutdown();
  }

  // Overrides are the way to set use_sim_time before the node exists, so a test sees the clock's
  // state from the node's first moment; node_ stays null until this is called.
  void start(const std::vector<rclcpp::Parameter> & overrides)
  {
    node_ =
      std::make_shared<rclcpp::Node>("timed", rclcpp::NodeOptions().parameter_overrides(overrides));
  }

  /// Publishes `ns` on /clock until the node's clock shows it; the node is not spun.
  bool clock_reaches(int64_t ns, std::chrono::milliseconds timeout = kTimeout)
  {
    Clock message;
    message.clock = rclcpp::Time(ns);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Publishing repeats every 20 ms because a best-effort message can be lost or sent before the
    // subscription matches; only an exact match with ns counts as reached.
    while (std::chrono::steady_clock::now() < deadline) {
      clock_publisher_->publish(message);
      if (node_->now().nanoseconds() == ns) {
        return true;
      }
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  // The publishing node and its publisher exist for the whole test; node_ only after start.
  rclcpp::Node::SharedPtr clock_node_;
  rclcpp::Publisher<Clock>::SharedPtr clock_publisher_;
  rclcpp::Node::SharedPtr node_;
};

TEST_F(TimeSource, SystemTimeByDefault)
{
  start({});
  EXPECT_EQ(node_->get_parameter("use_sim_time").as_bool(), false);
  EXPECT_FALSE(node_->get_clock()->ros_time_is_active());
  EXPECT_EQ(node_->get_clock()->get_clock_type(), RCL_ROS_TIME);
  // Without simulated time the ROS time clock must be within one second of system time.
  EXPECT_NEAR(
    static_cast<double>(node_->now().nanoseconds()), static_cast<double>(system_now_ns()), 1e9);
  // With use_sim_time false, half a second of /clock messages must not move the clock.
  EXPECT_FALSE(clock_reaches(5 * kNs, 500ms)) << "/clock is ignored";
  EXPECT_EQ(node_->count_subscribers("/clock"), 0u);
  EXPECT_FALSE(node_->has_parameter("qos_overrides./clock.subscription.depth"));
}

TEST_F(TimeSource, SimulatedTimeFollowsClockAndSwitchesAtRunTime)
{
  start({rclcpp::Parameter("use_sim_time", true)});
  EXPECT_TRUE(node_->get_clock()->ros_time_is_active());
  // Simulated time reads zero before any /clock message arrives.
  EXPECT_EQ(node_->now().nanoseconds(), 0) << "zero until the first /clock message";
  EXPECT_EQ(node_->count_subscribers("/clock"), 1u);
  // The 7 ns show that the clock keeps full nanosecond precision from the message.
  ASSERT_TRUE(clock_reaches(42 * kNs + 7));
  ASSERT_TRUE(clock_reaches(41 * kNs)) << "time may go back, as /clock says";

  // Turning the parameter off at run time returns the clock to system time and removes the /clock
  // subscription.
  ASSERT_TRUE(node_->set_parameter(rclcpp::Parameter("use_sim_time", false)).successful);
  EXPECT_FALSE(node_->get_clock()->ros_time_is_active());
  EXPECT_NEAR(
    static_cast<double>(node_->now().nanoseconds()), static_cast<double>(system_now_ns()), 1e9);
  EXPECT_EQ(node_->count_subscribers("/clock"), 0u);

  // Back on simulated time, the clock starts from the last time received.
  ASSERT_TRUE(node_->set_parameter(rclcpp::Parameter("use_sim_time", true)).successful);
  // The clock resumes at 41 s, the last value received, not at zero.
  EXPECT_EQ(node_->now().nanoseconds(), 41 * kNs);
  EXPECT_TRUE(clock_reaches(43 * kNs));

  // A string value for the bool parameter is refused, and the clock stays on simulated time.
  const auto refused = node_->set_parameter(rclcpp::Parameter("use_sim_time", "yes"));
  EXPECT_FALSE(refused.successful);
  EXPECT_TRUE(node_->get_clock()->ros_time_is_active());
}

TEST_F(TimeSource, ParameterEventsCarryTheNodesTime)
{
  start({rclcpp::Parameter("use_sim_time", true)});
  ASSERT_TRUE(clock_reaches(42 * kNs));
  std::vector<rcl_interfaces::msg::ParameterEvent> events;
  auto subscription = clock_node_->create_subscription<rcl_interfaces::msg::ParameterEvent>(
    "/parameter_events",
    rclcpp::ParameterEventsQoS(),
    [&](const rcl_interfaces::msg::ParameterEvent & event) { events.push_back(event); });
  rclcpp::executors::SingleThreadedExecutor executor;
  executor.add_node(clock_node_);
  // Waits until the node under test's event publisher matches, so the event for the new parameter
  // reaches a matched subscriber.
  ASSERT_TRUE(spin_until(executor, [&] { return subscription->get_publisher_count() == 1; }));
  // Only clock_node_ is spun, so the event's stamp comes from the node's clock as /clock set it,
  // 42 s.
  node_->declare_parameter("speed", 1.0);
  ASSERT_TRUE(spin_until(executor, [&] { return !events.empty(); }));
  EXPECT_EQ(events.back().node, "/timed");
  EXPECT_EQ(rclcpp::Time(events.back().stamp).nanoseconds(), 42 * kNs);
}

/// The parameters a node declares for itself, with rclcpp's names, values and descriptions.
TEST_F(TimeSource, NodeDeclaresHumblesOwnParameters)
{
  struct Case
  {
    const char * name;
    bool use_sim_time;
    std::vector<std::string> names;
  };
  const std::string events = "qos_overrides./parameter_events.publisher.";
  const std::string clock = "qos_overrides./clock.subscription.";
  // Names are in sorted order; simulated time adds four /clock subscription QoS parameters ahead
  // of the /parameter_events ones.
  const std::vector<Case> cases = {
    {"system time",
     false,
     {events + "depth",
      events + "durability",
      events + "history",
      events + "reliability",
      "use_sim_time"}},
    {"simulated time",
     true,
     {clock + "depth",
      clock + "durability",
      clock + "history",
      clock + "reliability",
      events + "depth",
      events + "durability",
      events + "history",
      events + "reliability",
      "use_sim_time"}},
  };
  for (const auto & c : cases) {
    SCOPED_TRACE(c.name);
    start({rclcpp::Parameter("use_sim_time", c.use_sim_time)});
    // No prefixes and depth 0 ask for every parameter the node has.
    EXPECT_EQ(node_->list_parameters({}, 0).names, c.names);
    // The node is dropped before the next case so two nodes named timed never exist together.
    node_.reset();
  }
  start({rclcpp::Parameter("use_sim_time", true)});
  const auto values = node_->get_parameters(
    {clock + "depth", clock + "durability", clock + "history", clock + "reliability"});
  ASSERT_EQ(values.size(), 4u);
  // These are the /clock subscription's QoS values: depth 1, volatile, keep last, best effort.
  EXPECT_EQ(values[0].as_int(), 1);
  EXPECT_EQ(values[1].as_string(), "volatile");
  EXPECT_EQ(values[2].as_string(), "keep_last");
  EXPECT_EQ(values[3].as_string(), "best_effort");
  const auto depth = node_->describe_parameter(events + "depth");
  EXPECT_EQ(depth.description, "qos policy {depth} for publisher {/parameter_events}");
  // QoS override parameters are read only, while use_sim_time stays writable and has an empty
  // description.
  EXPECT_TRUE(depth.read_only);
  EXPECT_EQ(
    node_->describe_parameter(clock + "reliability").description,
    "qos policy {reliability} for subscription {/clock}");
  const auto use_sim_time = node_->describe_parameter("use_sim_time");
  EXPECT_FALSE(use_sim_time.read_only);
  EXPECT_EQ(use_sim_time.description, "");
}

}  // namespace
