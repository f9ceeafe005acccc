// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// Drives a lifecycle node in another process through its services, as lifecycle managers and
// command-line tools do, and watches its transition events.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "lifecycle_msgs/msg/state.hpp"
#include "lifecycle_msgs/msg/transition.hpp"
#include "lifecycle_msgs/msg/transition_event.hpp"
#include "lifecycle_msgs/srv/change_state.hpp"
#include "lifecycle_msgs/srv/get_available_states.hpp"
#include "lifecycle_msgs/srv/get_available_transitions.hpp"
#include "lifecycle_msgs/srv/get_state.hpp"
#include "process_testing/child_process.hpp"
#include "rclcpp/executors/single_threaded_executor.hpp"
#include "rclcpp/node.hpp"
#include "rclcpp/utilities.hpp"

#ifndef LIFECYCLE_TEST_NODE
#error "LIFECYCLE_TEST_NODE must name the lifecycle node executable"
#endif

namespace
{

using lifecycle_msgs::msg::State;
using lifecycle_msgs::msg::Transition;
using namespace std::chrono_literals;

// Each test starts its own child node process and its own rclcpp context, so every test begins
// against an unconfigured node and an empty event list.
class RemoteLifecycle : public ::testing::Test
{
protected:
  void SetUp() override
  {
    process_testing::Options options;
    // The child's output and errors go to the test's own streams, so its logs appear beside a
    // failure.
    options.output = process_testing::Output::kInherit;
    options.errors = process_testing::Errors::kInherit;
    // The child is started before this process initialises rclcpp; call() later waits for its
    // services, so no startup order is required.
    child_ = std::make_unique<process_testing::ChildProcess>(
      std::vector<std::string>{LIFECYCLE_TEST_NODE}, options);

    rclcpp::init(0, nullptr);
    node_ = std::make_shared<rclcpp::Node>("lifecycle_driver");
    // Subscribed before any transition is requested, so the events of the first change are not
    // missed.
    events_ = node_->create_subscription<lifecycle_msgs::msg::TransitionEvent>(
      "/managed/transition_event",
      rclcpp::QoS(10),
      [this](std::shared_ptr<lifecycle_msgs::msg::TransitionEvent> event) {
        // Runs on the spinner thread; the mutex guards received_ against events() reading it on
        // the test thread.
        std::lock_guard<std::mutex> lock(mutex_);
        received_.push_back(*event);
        received_changed_.notify_all();
      });
    executor_.add_node(node_);
    // Spinning on its own thread lets service replies and events arrive while the test thread
    // blocks on a future or condition variable.
    spinner_ = std::thread([this]() { executor_.spin(); });
  }

  void TearDown() override
  {
    // cancel must come before join, or spin would not return and join would block.
    executor_.cancel();
    spinner_.join();
    // The subscription and node are released before rclcpp::shutdown so nothing uses the context
    // once it is gone.
    events_.reset();
    node_.reset();
    rclcpp::shutdown();
    if (child_) {
      // The test node runs until SIGINT; a zero exit status within 20 s is expected.
      EXPECT_EQ(child_->stop(20s, SIGINT), 0);
    }
  }

  // A new client per call; waits up to 20 s for the service because the child may still be
  // starting, then 10 s for the reply. On either timeout it records a non-fatal failure and
  // returns nullptr, so callers must check.
  template<typename ServiceT>
  std::shared_ptr<typename ServiceT::Response> call(
    const std::string & name,
    std::shared_ptr<typename ServiceT::Request> request =
      std::make_shared<typename ServiceT::Request>())
  {
    auto client = node_->create_client<ServiceT>(name);
    if (!client->wait_for_service(20s)) {
      ADD_FAILURE() << name << " is not offered";
      return nullptr;
    }
    auto future = client->async_send_request(request);
    // The future is completed by the spinner thread, which is why waiting here without spinning
    // works.
    if (future.wait_for(10s) != std::future_status::ready) {
      ADD_FAILURE() << name << " did not answer";
      return nullptr;
    }
    return future.get();
  }

  bool change_state(uint8_t id, const std::string & label = "")
  {
    auto request = std::make_shared<lifecycle_msgs::srv::ChangeState::Request>();
    request->transition.id = id;
    request->transition.label = label;
    auto reply = call<lifecycle_msgs::srv::ChangeState>("/managed/change_state", request);
    // A missing reply counts as false, the same as a refused transition.
    return reply && reply->success;
  }

  uint8_t current_state()
  {
    auto reply = call<lifecycle_msgs::srv::GetState>("/managed/get_state");
    // On a failed call this yields unknown, which no test expects, so the comparison fails.
    return reply ? reply->current_state.id : State::PRIMARY_STATE_UNKNOWN;
  }

  /// Waits until `count` transition events arrived and returns them.
  std::vector<lifecycle_msgs::msg::TransitionEvent> events(size_t count)
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate form returns after 10 s even if fewer events arrived; the copy is taken under
    // the lock and callers check its size.
    received_changed_.wait_for(lock, 10s, [&]() { return received_.size() >= count; });
    return received_;
  }

  std::unique_ptr<process_testing::ChildProcess> child_;
  std::shared_ptr<rclcpp::Node> node_;
  std::shared_ptr<rclcpp::Subscription<lifecycle_msgs::msg::TransitionEvent>> events_;
  rclcpp::executors::SingleThreadedExecutor executor_;
  std::thread spinner_;
  std::mutex mutex_;
  std::condition_variable received_changed_;
  std::vector<lifecycle_msgs::msg::TransitionEvent> received_;
};

TEST_F(RemoteLifecycle, TransitionsByIdAndLabelWithEvents)
{
  EXPECT_EQ(current_state(), State::PRIMARY_STATE_UNCONFIGURED);

  EXPECT_TRUE(change_state(Transition::TRANSITION_CONFIGURE));
  EXPECT_EQ(current_state(), State::PRIMARY_STATE_INACTIVE);
  // The label wins over the id, which tools leave at 0.
  EXPECT_TRUE(change_state(0, "activate"));
  EXPECT_EQ(current_state(), State::PRIMARY_STATE_ACTIVE);

  // Not possible from active: refused, nothing changes, no event.
  EXPECT_FALSE(change_state(Transition::TRANSITION_CONFIGURE));
  // An unknown label is refused like an invalid id.
  EXPECT_FALSE(change_state(0, "jump"));
  EXPECT_EQ(current_state(), State::PRIMARY_STATE_ACTIVE);

  EXPECT_TRUE(change_state(0, "shutdown"));
  EXPECT_EQ(current_state(), State::PRIMARY_STATE_FINALIZED);

  struct Expected
  {
    uint8_t transition;
    const char * label;
    uint8_t start;
    uint8_t goal;
  };
  // Each accepted request yields two events: the requested transition into its transition state,
  // then transition_success (10, 30, 50) into the goal.
  const std::vector<Expected> expected = {
    {1, "configure", State::PRIMARY_STATE_UNCONFIGURED, State::TRANSITION_STATE_CONFIGURING},
    {10, "transition_success", State::TRANSITION_STATE_CONFIGURING, State::PRIMARY_STATE_INACTIVE},
    {3, "activate", State::PRIMARY_STATE_INACTIVE, State::TRANSITION_STATE_ACTIVATING},
    {30, "transition_success", State::TRANSITION_STATE_ACTIVATING, State::PRIMARY_STATE_ACTIVE},
    {7, "shutdown", State::PRIMARY_STATE_ACTIVE, State::TRANSITION_STATE_SHUTTINGDOWN},
    {50,
     "transition_success",
     State::TRANSITION_STATE_SHUTTINGDOWN,
     State::PRIMARY_STATE_FINALIZED},
  };
  const auto received = events(expected.size());
  ASSERT_EQ(received.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(received[i].transition.id, expected[i].transition);
    EXPECT_EQ(received[i].transition.label, expected[i].label);
    EXPECT_EQ(received[i].start_state.id, expected[i].start);
    EXPECT_EQ(received[i].goal_state.id, expected[i].goal);
    // Only checks that the child filled in a timestamp, since its clock is not known here.
    EXPECT_GT(received[i].timestamp, 0u);
  }
}

TEST_F(RemoteLifecycle, StatesAndTransitionsAreListed)
{
  auto states = call<lifecycle_msgs::srv::GetAvailableStates>("/managed/get_available_states");
  ASSERT_TRUE(states);
  // Eleven states: unknown, four primary and six transition states, with finalized at index 4 and
  // errorprocessing last.
  ASSERT_EQ(states->available_states.size(), 11u);
  EXPECT_EQ(states->available_states[4].label, "finalized");
  EXPECT_EQ(states->available_states[10].id, State::TRANSITION_STATE_ERRORPROCESSING);

  auto graph = call<lifecycle_msgs::srv::GetAvailableTransitions>("/managed/get_transition_graph");
  ASSERT_TRUE(graph);
  // The whole graph is listed regardless of the current state.
  EXPECT_EQ(graph->available_transitions.size(), 25u);

  // Configure first so the available transitions below are those leaving inactive.
  ASSERT_TRUE(change_state(Transition::TRANSITION_CONFIGURE));
  auto available =
    call<lifecycle_msgs::srv::GetAvailableTransitions>("/managed/get_available_transitions");
  ASSERT_TRUE(available);
  std::vector<std::string> labels;
  for (const auto & description : available->available_transitions) {
    labels.push_back(description.transition.label);
    EXPECT_EQ(description.start_state.label, "inactive");
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"cleanup", "activate", "shutdown"}));
  // Activate's goal is the activating transition state, not active, because a transition passes
  // through it.
  EXPECT_EQ(available->available_transitions[1].goal_state.label, "activating");
}

}  // namespace
