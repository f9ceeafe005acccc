// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "lifecycle_msgs/msg/state.hpp"
#include "lifecycle_msgs/msg/transition.hpp"
#include "rclcpp/exceptions.hpp"
#include "rclcpp/utilities.hpp"
#include "rclcpp_lifecycle/lifecycle_node.hpp"

namespace
{

using lifecycle_msgs::msg::State;
using lifecycle_msgs::msg::Transition;
using CallbackReturn = rclcpp_lifecycle::node_interfaces::LifecycleNodeInterface::CallbackReturn;

/// Overrides some callbacks, as an application node does, and records what ran.
class RecordingNode : public rclcpp_lifecycle::LifecycleNode
{
public:
  // The options let a test pass parameter overrides, as the use_sim_time test does; the default
  // builds the node with none.
  explicit RecordingNode(const rclcpp::NodeOptions & options = rclcpp::NodeOptions())
  : rclcpp_lifecycle::LifecycleNode("recording_node", options, false)
  {
  }

  // Records the label of the state the transition started from, then reads "range" as a double, so
  // a "range" already declared with another type makes this callback throw.
  CallbackReturn on_configure(const rclcpp_lifecycle::State & previous) override
  {
    log.push_back("configure from " + previous.label());
    // What an application does at configure: read a parameter, which may have a wrong type.
    if (!has_parameter("range")) {
      // Declared only when missing, so a second configure on the same node, or a test that
      // declared "range" itself beforehand, does not hit ParameterAlreadyDeclaredException.
      declare_parameter("range", rclcpp::ParameterValue(1.0));
    }
    // shared_from_this only yields the owning pointer once a shared_ptr holds the node, and the
    // first test checks this flag after configure.
    owned_by_shared_pointer = shared_from_this().get() == this;
    // The value is discarded; the read exists so that a string-typed "range" throws from inside
    // the callback.
    get_parameter("range").get_value<double>();
    // Tests set this to steer the outcome: FAILURE keeps the node unconfigured, ERROR sends it
    // through errorprocessing to on_error.
    return configure_result;
  }

  CallbackReturn on_activate(const rclcpp_lifecycle::State &) override
  {
    log.push_back("activate");
    return CallbackReturn::SUCCESS;
  }

  // `previous` is the primary state the failed transition began in, so a failed configure logs
  // "error from unconfigured".
  CallbackReturn on_error(const rclcpp_lifecycle::State & previous) override
  {
    log.push_back("error from " + previous.label());
    // SUCCESS brings the node back to unconfigured; FAILURE ends in finalized, as the failure test
    // shows.
    return error_result;
  }

  // Both default to SUCCESS, so a test sets only the result it wants to change.
  CallbackReturn configure_result = CallbackReturn::SUCCESS;
  CallbackReturn error_result = CallbackReturn::SUCCESS;
  // Only configure, activate and error append here; deactivate and cleanup use the inherited
  // callbacks and leave no entry.
  std::vector<std::string> log;
  bool owned_by_shared_pointer = false;
};

class LifecycleNodeTest : public ::testing::Test
{
protected:
  // One rclcpp context serves every test in the suite and is shut down after the last one.
  static void SetUpTestSuite()
  {
    rclcpp::init(0, nullptr);
  }
  static void TearDownTestSuite()
  {
    rclcpp::shutdown();
  }
};

TEST_F(LifecycleNodeTest, OverridesRunAndTheStateIsReturned)
{
  auto node = std::make_shared<RecordingNode>();
  EXPECT_EQ(node->get_current_state().id(), State::PRIMARY_STATE_UNCONFIGURED);
  EXPECT_EQ(node->configure().id(), State::PRIMARY_STATE_INACTIVE);
  EXPECT_TRUE(node->owned_by_shared_pointer) << "shared_from_this must give the owning pointer";
  EXPECT_EQ(node->activate().label(), "active");
  // Inherited callbacks succeed.
  EXPECT_EQ(node->deactivate().id(), State::PRIMARY_STATE_INACTIVE);
  EXPECT_EQ(node->cleanup().id(), State::PRIMARY_STATE_UNCONFIGURED);
  // Deactivate and cleanup ran inherited callbacks, so only two entries appear.
  EXPECT_EQ(node->log, (std::vector<std::string>{"configure from unconfigured", "activate"}));
}

TEST_F(LifecycleNodeTest, InvalidTransitionsAreRefusedWithoutAStateChange)
{
  auto node = std::make_shared<RecordingNode>();
  // Seeded with FAILURE so the check below shows a refused transition leaves the out-parameter as
  // it was.
  CallbackReturn result = CallbackReturn::FAILURE;
  // Activate does not leave unconfigured, so the returned state is the unchanged one.
  EXPECT_EQ(node->activate(result).id(), State::PRIMARY_STATE_UNCONFIGURED);
  EXPECT_EQ(node->deactivate().id(), State::PRIMARY_STATE_UNCONFIGURED);
  EXPECT_EQ(node->cleanup().id(), State::PRIMARY_STATE_UNCONFIGURED);
  EXPECT_EQ(result, CallbackReturn::FAILURE) << "untouched when nothing ran";
  EXPECT_TRUE(node->log.empty());
}

TEST_F(LifecycleNodeTest, FailureStaysAndErrorGoesThroughErrorProcessing)
{
  auto node = std::make_shared<RecordingNode>();
  node->configure_result = CallbackReturn::FAILURE;
  // Left uninitialised on purpose; each configure call below runs and writes it.
  CallbackReturn result;
  EXPECT_EQ(node->configure(result).id(), State::PRIMARY_STATE_UNCONFIGURED);
  EXPECT_EQ(result, CallbackReturn::FAILURE);

  node->configure_result = CallbackReturn::ERROR;
  node->error_result = CallbackReturn::FAILURE;
  // ERROR routes through errorprocessing, and on_error returning FAILURE lands in finalized
  // instead of unconfigured.
  EXPECT_EQ(node->configure(result).id(), State::PRIMARY_STATE_FINALIZED);
  EXPECT_EQ(result, CallbackReturn::ERROR);
  EXPECT_EQ(node->log.back(), "error from unconfigured");
  // Nothing leaves finalized.
  EXPECT_EQ(node->configure().id(), State::PRIMARY_STATE_FINALIZED);
  EXPECT_TRUE(node->get_available_transitions().empty());
}

/// A parameter of the wrong type makes on_configure throw; the lifecycle layer treats it as an
/// error, and the default error handling brings the node back to unconfigured.
TEST_F(LifecycleNodeTest, ExceptionInCallbackIsAnError)
{
  auto node = std::make_shared<RecordingNode>();
  // Declared as a string before configure, so on_configure skips its own declaration and
  // get_value<double> throws.
  node->declare_parameter("range", rclcpp::ParameterValue("far"));  // on_configure reads a double
  CallbackReturn result;
  EXPECT_EQ(node->configure(result).id(), State::PRIMARY_STATE_UNCONFIGURED);
  // The thrown exception reaches the caller as ERROR.
  EXPECT_EQ(result, CallbackReturn::ERROR);
  EXPECT_EQ(
    node->log,
    (std::vector<std::string>{"configure from unconfigured", "error from unconfigured"}));
}

TEST_F(LifecycleNodeTest, ShutdownWorksFromEveryPrimaryState)
{
  // Zero, one and two steps start shutdown from unconfigured, inactive and active, each on a new
  // node.
  for (int configured_steps = 0; configured_steps < 3; ++configured_steps) {
    auto node = std::make_shared<rclcpp_lifecycle::LifecycleNode>("shutdown_node");
    if (configured_steps > 0) {
      node->configure();
    }
    if (configured_steps > 1) {
      node->activate();
    }
    EXPECT_EQ(node->shutdown().id(), State::PRIMARY_STATE_FINALIZED);
    // A second shutdown is refused from finalized and just returns the unchanged state.
    EXPECT_EQ(node->shutdown().id(), State::PRIMARY_STATE_FINALIZED);
  }
}

TEST_F(LifecycleNodeTest, RegisteredFunctionsReplaceTheVirtualCallbacks)
{
  auto node = std::make_shared<RecordingNode>();
  int calls = 0;
  // The registered function runs in place of the on_configure override: calls counts it and log
  // stays empty.
  node->register_on_configure([&calls](const rclcpp_lifecycle::State &) {
    ++calls;
    return CallbackReturn::FAILURE;
  });
  EXPECT_EQ(node->configure().id(), State::PRIMARY_STATE_UNCONFIGURED);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(node->log.empty());
  // The FAILURE left the node unconfigured, so the unconfigured shutdown transition is the valid
  // one here.
  EXPECT_EQ(
    node->trigger_transition(Transition::TRANSITION_UNCONFIGURED_SHUTDOWN).label(), "finalized");
}

TEST_F(LifecycleNodeTest, ActsAsANodeForTopicsAndParameters)
{
  // The override for "rate" is stored before declaration, so declare_parameter returns 20 rather
  // than its default of 10.
  auto node = std::make_shared<rclcpp_lifecycle::LifecycleNode>(
    "plain_use", "/ns", rclcpp::NodeOptions().append_parameter_override("rate", 20));
  EXPECT_STREQ(node->get_fully_qualified_name(), "/ns/plain_use");
  EXPECT_STREQ(node->get_name(), "plain_use");
  EXPECT_STREQ(node->get_namespace(), "/ns");
  EXPECT_EQ(node->declare_parameter<int64_t>("rate", 10), 20);
  int rate = 0;
  EXPECT_TRUE(node->get_parameter("rate", rate));
  EXPECT_EQ(rate, 20);
  EXPECT_TRUE(node->get_node_parameters_interface()->has_parameter("rate"));
  EXPECT_NE(node->get_node_base_interface(), nullptr);
  EXPECT_NE(node->get_node_topics_interface(), nullptr);
  EXPECT_NE(node->get_node_services_interface(), nullptr);
  // Redeclaring an existing name throws even with a different type.
  EXPECT_THROW(
    node->declare_parameter<double>("rate", 1.0),
    rclcpp::exceptions::ParameterAlreadyDeclaredException);
}

/// Like rclcpp_lifecycle's nodes, and unlike plain ones, a lifecycle node shows no QoS
/// parameters of its /parameter_events publisher; it has use_sim_time and its clock follows it.
TEST_F(LifecycleNodeTest, DeclaresUseSimTimeButNoParameterEventQos)
{
  for (const bool use_sim_time : {false, true}) {
    SCOPED_TRACE(use_sim_time);
    auto node = std::make_shared<RecordingNode>(
      rclcpp::NodeOptions().parameter_overrides({rclcpp::Parameter("use_sim_time", use_sim_time)}));
    std::vector<std::string> names{"use_sim_time"};
    // With simulated time on, the /clock subscription's QoS override parameters are listed too,
    // written here in alphabetical order with use_sim_time last.
    if (use_sim_time) {
      const std::string clock = "qos_overrides./clock.subscription.";
      names = {
        clock + "depth",
        clock + "durability",
        clock + "history",
        clock + "reliability",
        "use_sim_time"};
    }
    // An empty prefix list with depth 0 asks for every declared parameter.
    EXPECT_EQ(node->list_parameters({}, 0).names, names);
    EXPECT_EQ(node->get_clock()->ros_time_is_active(), use_sim_time);
    // ROS time with no /clock message received reads zero; system time never does here.
    EXPECT_EQ(node->now().nanoseconds() == 0, use_sim_time) << "no /clock yet";
  }
}

}  // namespace
