// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "lifecycle_msgs/msg/state.hpp"
#include "lifecycle_msgs/msg/transition.hpp"
#include "rclcpp/logger.hpp"
#include "state_machine.hpp"

namespace
{

using rclcpp_lifecycle::detail::StateMachine;
using CallbackReturn = StateMachine::CallbackReturn;
using S = lifecycle_msgs::msg::State;
using T = lifecycle_msgs::msg::Transition;

/// A state machine whose callbacks return what the test tells them and record how they were called.
class Machine : public ::testing::Test
{
protected:
  // Every test begins with fresh(), so none sees another's machine, calls or steps.
  void SetUp() override
  {
    fresh();
  }

  /// A new machine in unconfigured, with no recorded calls or steps.
  void fresh()
  {
    machine = std::make_unique<StateMachine>(rclcpp::get_logger("test_state_machine"));
    calls.clear();
    steps.clear();
    // A callback for each of the six transition states, so every accepted transition runs exactly
    // one recorded callback unless it errors; behaviour is read when the callback runs, so tests
    // may set it after fresh().
    for (uint8_t state :
         {S::TRANSITION_STATE_CONFIGURING,
          S::TRANSITION_STATE_CLEANINGUP,
          S::TRANSITION_STATE_SHUTTINGDOWN,
          S::TRANSITION_STATE_ACTIVATING,
          S::TRANSITION_STATE_DEACTIVATING,
          S::TRANSITION_STATE_ERRORPROCESSING}) {
      machine->register_callback(state, [this, state](const rclcpp_lifecycle::State & previous) {
        calls.push_back({state, previous.id()});
        // A transition state absent from behaviour succeeds.
        const auto it = behaviour.find(state);
        if (it == behaviour.end()) {
          return CallbackReturn::SUCCESS;
        }
        // kThrow (-1) matches no CallbackReturn value; it makes the callback throw instead of
        // returning.
        if (it->second == kThrow) {
          throw std::runtime_error("callback failed");
        }
        // Any other value is cast as it is, including values outside the three results, which the
        // case with 5 relies on.
        return static_cast<CallbackReturn>(it->second);
      });
    }
    // Records each single step with its start and goal ids, so tests can check the path a
    // transition took.
    machine->set_step_observer([this](const rclcpp_lifecycle::Transition & step) {
      steps.push_back({step.id(), step.start_state().id(), step.goal_state().id()});
    });
  }

  /// Brings the machine from unconfigured to `state` with succeeding callbacks.
  void reach(uint8_t state)
  {
    // Unconfigured and any unlisted state take the default branch and make no transition; the id
    // check below then catches an unreachable state.
    CallbackReturn result;
    switch (state) {
      case S::PRIMARY_STATE_INACTIVE:
        ASSERT_TRUE(machine->change_state(T::TRANSITION_CONFIGURE, result));
        break;
      case S::PRIMARY_STATE_ACTIVE:
        ASSERT_TRUE(machine->change_state(T::TRANSITION_CONFIGURE, result));
        ASSERT_TRUE(machine->change_state(T::TRANSITION_ACTIVATE, result));
        break;
      case S::PRIMARY_STATE_FINALIZED:
        ASSERT_TRUE(machine->change_state(T::TRANSITION_UNCONFIGURED_SHUTDOWN, result));
        break;
      default:
        break;
    }
    ASSERT_EQ(machine->current_state().id(), state);
    // Cleared so the test sees only the calls and steps of its own transition.
    calls.clear();
    steps.clear();
  }

  struct Call
  {
    uint8_t transition_state;
    uint8_t previous_state;
    bool operator==(const Call & o) const
    {
      return transition_state == o.transition_state && previous_state == o.previous_state;
    }
  };
  struct Step
  {
    uint8_t id;
    uint8_t start;
    uint8_t goal;
    bool operator==(const Step & o) const
    {
      return id == o.id && start == o.start && goal == o.goal;
    }
  };

  static constexpr int kThrow = -1;
  std::unique_ptr<StateMachine> machine;
  // Transition state id to the int its callback returns or kThrow; fresh() does not clear it.
  std::map<uint8_t, int> behaviour;
  std::vector<Call> calls;
  std::vector<Step> steps;
};

TEST_F(Machine, StartsUnconfigured)
{
  EXPECT_EQ(machine->current_state().id(), S::PRIMARY_STATE_UNCONFIGURED);
  EXPECT_EQ(machine->current_state().label(), "unconfigured");
}

/// Every user transition from every primary state: valid ones end in their goal, the others are
/// refused without running a callback or changing anything.
TEST_F(Machine, EveryTransitionFromEveryPrimaryState)
{
  const std::vector<uint8_t> primaries = {
    S::PRIMARY_STATE_UNCONFIGURED,
    S::PRIMARY_STATE_INACTIVE,
    S::PRIMARY_STATE_ACTIVE,
    S::PRIMARY_STATE_FINALIZED};
  const std::vector<uint8_t> transitions = {
    T::TRANSITION_CONFIGURE,
    T::TRANSITION_CLEANUP,
    T::TRANSITION_ACTIVATE,
    T::TRANSITION_DEACTIVATE,
    T::TRANSITION_UNCONFIGURED_SHUTDOWN,
    T::TRANSITION_INACTIVE_SHUTDOWN,
    T::TRANSITION_ACTIVE_SHUTDOWN,
    T::TRANSITION_ON_CONFIGURE_SUCCESS,
    T::TRANSITION_ON_ERROR_SUCCESS};
  // (start, transition) -> goal; everything not listed must be refused.
  const std::map<std::pair<uint8_t, uint8_t>, uint8_t> valid = {
    {{S::PRIMARY_STATE_UNCONFIGURED, T::TRANSITION_CONFIGURE}, S::PRIMARY_STATE_INACTIVE},
    {{S::PRIMARY_STATE_UNCONFIGURED, T::TRANSITION_UNCONFIGURED_SHUTDOWN},
     S::PRIMARY_STATE_FINALIZED},
    {{S::PRIMARY_STATE_INACTIVE, T::TRANSITION_CLEANUP}, S::PRIMARY_STATE_UNCONFIGURED},
    {{S::PRIMARY_STATE_INACTIVE, T::TRANSITION_ACTIVATE}, S::PRIMARY_STATE_ACTIVE},
    {{S::PRIMARY_STATE_INACTIVE, T::TRANSITION_INACTIVE_SHUTDOWN}, S::PRIMARY_STATE_FINALIZED},
    {{S::PRIMARY_STATE_ACTIVE, T::TRANSITION_DEACTIVATE}, S::PRIMARY_STATE_INACTIVE},
    {{S::PRIMARY_STATE_ACTIVE, T::TRANSITION_ACTIVE_SHUTDOWN}, S::PRIMARY_STATE_FINALIZED},
  };
  // Four primary states times nine transitions give 36 cases, each on a new machine. The two
  // success transitions only leave transition states, so every primary state refuses them.
  for (const uint8_t start : primaries) {
    for (const uint8_t transition : transitions) {
      SCOPED_TRACE("start " + std::to_string(start) + ", transition " + std::to_string(transition));
      fresh();
      reach(start);
      CallbackReturn result = CallbackReturn::FAILURE;
      // Seeded with FAILURE so a refused call must leave it untouched, while an accepted one must
      // overwrite it with SUCCESS.
      const bool started = machine->change_state(transition, result);
      const auto it = valid.find({start, transition});
      if (it == valid.end()) {
        EXPECT_FALSE(started);
        EXPECT_EQ(result, CallbackReturn::FAILURE) << "a refused transition reports nothing";
        EXPECT_EQ(machine->current_state().id(), start);
        EXPECT_TRUE(calls.empty());
        EXPECT_TRUE(steps.empty());
      } else {
        EXPECT_TRUE(started);
        EXPECT_EQ(result, CallbackReturn::SUCCESS);
        EXPECT_EQ(machine->current_state().id(), it->second);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].previous_state, start);
        // Two steps: into the transition state, then out of it to the goal.
        EXPECT_EQ(steps.size(), 2u);
      }
    }
  }
}

struct OutcomeCase
{
  uint8_t start;
  uint8_t transition;
  uint8_t transition_state;
  // Kept as int so kThrow and values outside CallbackReturn fit.
  int callback_result;  // a CallbackReturn value, or kThrow
  int on_error_result;
  uint8_t expected_state;
  // Ids of the observed steps in order, such as 1 then 11 for a failed configure.
  std::vector<uint8_t> expected_step_ids;
};

/// FAILURE goes back where the transition began; ERROR or an exception goes through
/// errorprocessing, whose callback picks unconfigured (SUCCESS) or finalized (anything else).
TEST_F(Machine, CallbackOutcomesDecideTheState)
{
  constexpr int ok = static_cast<int>(CallbackReturn::SUCCESS);
  constexpr int fail = static_cast<int>(CallbackReturn::FAILURE);
  constexpr int err = static_cast<int>(CallbackReturn::ERROR);
  // Traced example: inactive shutdown with ERROR and on_error SUCCESS takes step 6 into
  // shuttingdown, 52 into errorprocessing and 60 to unconfigured, so a failed shutdown can end
  // unconfigured. A FAILURE during active shutdown still takes 51 to finalized rather than back to
  // active.
  const std::vector<OutcomeCase> cases = {
    {S::PRIMARY_STATE_UNCONFIGURED,
     T::TRANSITION_CONFIGURE,
     S::TRANSITION_STATE_CONFIGURING,
     fail,
     ok,
     S::PRIMARY_STATE_UNCONFIGURED,
     {1, 11}},
    {S::PRIMARY_STATE_INACTIVE,
     T::TRANSITION_CLEANUP,
     S::TRANSITION_STATE_CLEANINGUP,
     fail,
     ok,
     S::PRIMARY_STATE_INACTIVE,
     {2, 21}},
    {S::PRIMARY_STATE_INACTIVE,
     T::TRANSITION_ACTIVATE,
     S::TRANSITION_STATE_ACTIVATING,
     fail,
     ok,
     S::PRIMARY_STATE_INACTIVE,
     {3, 31}},
    {S::PRIMARY_STATE_ACTIVE,
     T::TRANSITION_DEACTIVATE,
     S::TRANSITION_STATE_DEACTIVATING,
     fail,
     ok,
     S::PRIMARY_STATE_ACTIVE,
     {4, 41}},
    {S::PRIMARY_STATE_ACTIVE,
     T::TRANSITION_ACTIVE_SHUTDOWN,
     S::TRANSITION_STATE_SHUTTINGDOWN,
     fail,
     ok,
     S::PRIMARY_STATE_FINALIZED,
     {7, 51}},
    {S::PRIMARY_STATE_UNCONFIGURED,
     T::TRANSITION_CONFIGURE,
     S::TRANSITION_STATE_CONFIGURING,
     err,
     ok,
     S::PRIMARY_STATE_UNCONFIGURED,
     {1, 12, 60}},
    {S::PRIMARY_STATE_UNCONFIGURED,
     T::TRANSITION_CONFIGURE,
     S::TRANSITION_STATE_CONFIGURING,
     kThrow,
     ok,
     S::PRIMARY_STATE_UNCONFIGURED,
     {1, 12, 60}},
    {S::PRIMARY_STATE_INACTIVE,
     T::TRANSITION_ACTIVATE,
     S::TRANSITION_STATE_ACTIVATING,
     kThrow,
     fail,
     S::PRIMARY_STATE_FINALIZED,
     {3, 32, 61}},
    {S::PRIMARY_STATE_ACTIVE,
     T::TRANSITION_DEACTIVATE,
     S::TRANSITION_STATE_DEACTIVATING,
     err,
     err,
     S::PRIMARY_STATE_FINALIZED,
     {4, 42, 62}},
    {S::PRIMARY_STATE_INACTIVE,
     T::TRANSITION_CLEANUP,
     S::TRANSITION_STATE_CLEANINGUP,
     err,
     kThrow,
     S::PRIMARY_STATE_FINALIZED,
     {2, 22, 62}},
    {S::PRIMARY_STATE_INACTIVE,
     T::TRANSITION_INACTIVE_SHUTDOWN,
     S::TRANSITION_STATE_SHUTTINGDOWN,
     err,
     ok,
     S::PRIMARY_STATE_UNCONFIGURED,
     {6, 52, 60}},
    // A value that is none of the three results counts as an error.
    {S::PRIMARY_STATE_UNCONFIGURED,
     T::TRANSITION_CONFIGURE,
     S::TRANSITION_STATE_CONFIGURING,
     5,
     ok,
     S::PRIMARY_STATE_UNCONFIGURED,
     {1, 12, 60}},
  };
  for (const auto & c : cases) {
    SCOPED_TRACE(
      "start " + std::to_string(c.start) + ", transition " + std::to_string(c.transition) +
      ", callback " + std::to_string(c.callback_result));
    // Cleared first because fresh() leaves behaviour alone, and reach() below needs every callback
    // to succeed.
    behaviour.clear();
    fresh();
    reach(c.start);
    // Set only after reach(), so the configure and activate it runs are not affected.
    behaviour[c.transition_state] = c.callback_result;
    behaviour[S::TRANSITION_STATE_ERRORPROCESSING] = c.on_error_result;

    CallbackReturn result;
    ASSERT_TRUE(machine->change_state(c.transition, result));
    EXPECT_EQ(machine->current_state().id(), c.expected_state);
    std::vector<uint8_t> step_ids;
    for (const auto & step : steps) {
      step_ids.push_back(step.id);
    }
    EXPECT_EQ(step_ids, c.expected_step_ids);
    // Each step starts where the previous one ended.
    for (size_t i = 1; i < steps.size(); ++i) {
      EXPECT_EQ(steps[i].start, steps[i - 1].goal);
    }
    // ERROR, kThrow and the out-of-range 5 all count as errors and are reported to the caller as
    // ERROR.
    const bool errored = c.callback_result != ok && c.callback_result != fail;
    EXPECT_EQ(
      result, errored ? CallbackReturn::ERROR : static_cast<CallbackReturn>(c.callback_result));
    if (errored) {
      // on_error learns which primary state the failed transition started from.
      ASSERT_EQ(calls.size(), 2u);
      // The second call is on_error, told the primary state the failed transition started from
      // rather than the transition state.
      EXPECT_EQ(calls[1], (Call{S::TRANSITION_STATE_ERRORPROCESSING, c.start}));
    } else {
      EXPECT_EQ(calls.size(), 1u);
    }
  }
}

TEST_F(Machine, AvailableTransitionsFollowTheCurrentState)
{
  // Ids in graph order; finalized has no outgoing user transitions.
  const std::map<uint8_t, std::vector<uint8_t>> expected = {
    {S::PRIMARY_STATE_UNCONFIGURED, {T::TRANSITION_CONFIGURE, T::TRANSITION_UNCONFIGURED_SHUTDOWN}},
    {S::PRIMARY_STATE_INACTIVE,
     {T::TRANSITION_CLEANUP, T::TRANSITION_ACTIVATE, T::TRANSITION_INACTIVE_SHUTDOWN}},
    {S::PRIMARY_STATE_ACTIVE, {T::TRANSITION_DEACTIVATE, T::TRANSITION_ACTIVE_SHUTDOWN}},
    {S::PRIMARY_STATE_FINALIZED, {}},
  };
  for (const auto & [state, ids] : expected) {
    fresh();
    reach(state);
    std::vector<uint8_t> actual;
    for (const auto & transition : machine->available_transitions()) {
      actual.push_back(transition.id());
      EXPECT_EQ(transition.start_state().id(), state);
    }
    EXPECT_EQ(actual, ids) << "from state " << int(state);
  }
}

TEST_F(Machine, LabelsSelectTheTransitionOfTheCurrentState)
{
  EXPECT_EQ(machine->transition_id_for_label("configure"), T::TRANSITION_CONFIGURE);
  // The same label resolves per current state: "shutdown" is the unconfigured shutdown here and
  // the active shutdown once active.
  EXPECT_EQ(machine->transition_id_for_label("shutdown"), T::TRANSITION_UNCONFIGURED_SHUTDOWN);
  EXPECT_FALSE(machine->transition_id_for_label("activate").has_value());
  // transition_success leaves only transition states, so no primary state resolves it.
  EXPECT_FALSE(machine->transition_id_for_label("transition_success").has_value());
  reach(S::PRIMARY_STATE_ACTIVE);
  EXPECT_EQ(machine->transition_id_for_label("shutdown"), T::TRANSITION_ACTIVE_SHUTDOWN);
}

TEST_F(Machine, GraphListsAllStatesAndTransitionsWithRosLabels)
{
  // Unknown first, then the four primary states, then the six transition states.
  const auto states = machine->available_states();
  std::vector<std::string> labels;
  labels.reserve(states.size());
  for (const auto & state : states) {
    labels.push_back(state.label());
  }
  EXPECT_EQ(
    labels,
    (std::vector<std::string>{
      "unknown",
      "unconfigured",
      "inactive",
      "active",
      "finalized",
      "configuring",
      "cleaningup",
      "shuttingdown",
      "activating",
      "deactivating",
      "errorprocessing"}));

  const auto graph = machine->transition_graph();
  // 25 edges, user transitions each followed by their outcome edges; the last is errorprocessing's
  // error outcome, which goes to finalized.
  ASSERT_EQ(graph.size(), 25u);
  EXPECT_EQ(graph.front().label(), "configure");
  EXPECT_EQ(graph[1].label(), "transition_success");
  EXPECT_EQ(graph[1].goal_state().label(), "inactive");
  EXPECT_EQ(graph.back().id(), T::TRANSITION_ON_ERROR_ERROR);
  EXPECT_EQ(graph.back().label(), "transition_error");
  EXPECT_EQ(graph.back().goal_state().label(), "finalized");
}

}  // namespace
