// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "state_machine.hpp"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "lifecycle_msgs/msg/state.hpp"
#include "lifecycle_msgs/msg/transition.hpp"
#include "rclcpp/logging.hpp"

namespace rclcpp_lifecycle
{
namespace detail
{

// One edge of the transition graph: start and goal are state ids that make_state turns into full
// States, and label is the text find_step matches.
struct GraphStep
{
  uint8_t id;
  const char * label;
  uint8_t start;
  uint8_t goal;
};

namespace
{

using StateMsg = lifecycle_msgs::msg::State;
using TransitionMsg = lifecycle_msgs::msg::Transition;

// The three outcome labels are shared by every transition state, so a label alone does not name a
// step; find_step pairs it with the start state.
constexpr char kSuccessLabel[] = "transition_success";
constexpr char kFailureLabel[] = "transition_failure";
constexpr char kErrorLabel[] = "transition_error";

struct StateEntry
{
  uint8_t id;
  const char * label;
};

// In the order ROS 2 registers them, which is the order get_available_states answers in.
constexpr StateEntry kStates[] = {
  {StateMsg::PRIMARY_STATE_UNKNOWN, "unknown"},
  {StateMsg::PRIMARY_STATE_UNCONFIGURED, "unconfigured"},
  {StateMsg::PRIMARY_STATE_INACTIVE, "inactive"},
  {StateMsg::PRIMARY_STATE_ACTIVE, "active"},
  {StateMsg::PRIMARY_STATE_FINALIZED, "finalized"},
  {StateMsg::TRANSITION_STATE_CONFIGURING, "configuring"},
  {StateMsg::TRANSITION_STATE_CLEANINGUP, "cleaningup"},
  {StateMsg::TRANSITION_STATE_SHUTTINGDOWN, "shuttingdown"},
  {StateMsg::TRANSITION_STATE_ACTIVATING, "activating"},
  {StateMsg::TRANSITION_STATE_DEACTIVATING, "deactivating"},
  {StateMsg::TRANSITION_STATE_ERRORPROCESSING, "errorprocessing"},
};

// The default graph of ROS 2 in its registration order, which get_transition_graph answers in.
// The user transitions carry their verb; the callback outcomes carry the result labels.
constexpr GraphStep kGraph[] = {
  {TransitionMsg::TRANSITION_CONFIGURE,
   "configure",
   StateMsg::PRIMARY_STATE_UNCONFIGURED,
   StateMsg::TRANSITION_STATE_CONFIGURING},
  {TransitionMsg::TRANSITION_ON_CONFIGURE_SUCCESS,
   kSuccessLabel,
   StateMsg::TRANSITION_STATE_CONFIGURING,
   StateMsg::PRIMARY_STATE_INACTIVE},
  {TransitionMsg::TRANSITION_ON_CONFIGURE_FAILURE,
   kFailureLabel,
   StateMsg::TRANSITION_STATE_CONFIGURING,
   StateMsg::PRIMARY_STATE_UNCONFIGURED},
  {TransitionMsg::TRANSITION_ON_CONFIGURE_ERROR,
   kErrorLabel,
   StateMsg::TRANSITION_STATE_CONFIGURING,
   StateMsg::TRANSITION_STATE_ERRORPROCESSING},
  {TransitionMsg::TRANSITION_CLEANUP,
   "cleanup",
   StateMsg::PRIMARY_STATE_INACTIVE,
   StateMsg::TRANSITION_STATE_CLEANINGUP},
  {TransitionMsg::TRANSITION_ON_CLEANUP_SUCCESS,
   kSuccessLabel,
   StateMsg::TRANSITION_STATE_CLEANINGUP,
   StateMsg::PRIMARY_STATE_UNCONFIGURED},
  {TransitionMsg::TRANSITION_ON_CLEANUP_FAILURE,
   kFailureLabel,
   StateMsg::TRANSITION_STATE_CLEANINGUP,
   StateMsg::PRIMARY_STATE_INACTIVE},
  {TransitionMsg::TRANSITION_ON_CLEANUP_ERROR,
   kErrorLabel,
   StateMsg::TRANSITION_STATE_CLEANINGUP,
   StateMsg::TRANSITION_STATE_ERRORPROCESSING},
  {TransitionMsg::TRANSITION_ACTIVATE,
   "activate",
   StateMsg::PRIMARY_STATE_INACTIVE,
   StateMsg::TRANSITION_STATE_ACTIVATING},
  {TransitionMsg::TRANSITION_ON_ACTIVATE_SUCCESS,
   kSuccessLabel,
   StateMsg::TRANSITION_STATE_ACTIVATING,
   StateMsg::PRIMARY_STATE_ACTIVE},
  {TransitionMsg::TRANSITION_ON_ACTIVATE_FAILURE,
   kFailureLabel,
   StateMsg::TRANSITION_STATE_ACTIVATING,
   StateMsg::PRIMARY_STATE_INACTIVE},
  {TransitionMsg::TRANSITION_ON_ACTIVATE_ERROR,
   kErrorLabel,
   StateMsg::TRANSITION_STATE_ACTIVATING,
   StateMsg::TRANSITION_STATE_ERRORPROCESSING},
  {TransitionMsg::TRANSITION_DEACTIVATE,
   "deactivate",
   StateMsg::PRIMARY_STATE_ACTIVE,
   StateMsg::TRANSITION_STATE_DEACTIVATING},
  {TransitionMsg::TRANSITION_ON_DEACTIVATE_SUCCESS,
   kSuccessLabel,
   StateMsg::TRANSITION_STATE_DEACTIVATING,
   StateMsg::PRIMARY_STATE_INACTIVE},
  {TransitionMsg::TRANSITION_ON_DEACTIVATE_FAILURE,
   kFailureLabel,
   StateMsg::TRANSITION_STATE_DEACTIVATING,
   StateMsg::PRIMARY_STATE_ACTIVE},
  {TransitionMsg::TRANSITION_ON_DEACTIVATE_ERROR,
   kErrorLabel,
   StateMsg::TRANSITION_STATE_DEACTIVATING,
   StateMsg::TRANSITION_STATE_ERRORPROCESSING},
  {TransitionMsg::TRANSITION_UNCONFIGURED_SHUTDOWN,
   "shutdown",
   StateMsg::PRIMARY_STATE_UNCONFIGURED,
   StateMsg::TRANSITION_STATE_SHUTTINGDOWN},
  {TransitionMsg::TRANSITION_INACTIVE_SHUTDOWN,
   "shutdown",
   StateMsg::PRIMARY_STATE_INACTIVE,
   StateMsg::TRANSITION_STATE_SHUTTINGDOWN},
  {TransitionMsg::TRANSITION_ACTIVE_SHUTDOWN,
   "shutdown",
   StateMsg::PRIMARY_STATE_ACTIVE,
   StateMsg::TRANSITION_STATE_SHUTTINGDOWN},
  {TransitionMsg::TRANSITION_ON_SHUTDOWN_SUCCESS,
   kSuccessLabel,
   StateMsg::TRANSITION_STATE_SHUTTINGDOWN,
   StateMsg::PRIMARY_STATE_FINALIZED},
  {TransitionMsg::TRANSITION_ON_SHUTDOWN_FAILURE,
   kFailureLabel,
   StateMsg::TRANSITION_STATE_SHUTTINGDOWN,
   StateMsg::PRIMARY_STATE_FINALIZED},
  {TransitionMsg::TRANSITION_ON_SHUTDOWN_ERROR,
   kErrorLabel,
   StateMsg::TRANSITION_STATE_SHUTTINGDOWN,
   StateMsg::TRANSITION_STATE_ERRORPROCESSING},
  {TransitionMsg::TRANSITION_ON_ERROR_SUCCESS,
   kSuccessLabel,
   StateMsg::TRANSITION_STATE_ERRORPROCESSING,
   StateMsg::PRIMARY_STATE_UNCONFIGURED},
  {TransitionMsg::TRANSITION_ON_ERROR_FAILURE,
   kFailureLabel,
   StateMsg::TRANSITION_STATE_ERRORPROCESSING,
   StateMsg::PRIMARY_STATE_FINALIZED},
  {TransitionMsg::TRANSITION_ON_ERROR_ERROR,
   kErrorLabel,
   StateMsg::TRANSITION_STATE_ERRORPROCESSING,
   StateMsg::PRIMARY_STATE_FINALIZED},
};

// Linear search of kStates; an id missing from the table yields the default unknown State instead
// of an error.
State make_state(uint8_t state_id)
{
  for (const auto & state : kStates) {
    if (state.id == state_id) {
      return State(state.id, state.label);
    }
  }
  return State();
}

// Builds a Transition with full start and goal states, unlike one built from an id alone.
Transition make_transition(const GraphStep & step)
{
  return Transition(step.id, step.label, make_state(step.start), make_state(step.goal));
}

// Returns the first match in kGraph order; every transition id occurs once in the table, so at
// most one step matches.
const GraphStep * find_step(uint8_t start, uint8_t transition_id)
{
  for (const auto & step : kGraph) {
    if (step.start == start && step.id == transition_id) {
      return &step;
    }
  }
  return nullptr;
}

// Here one label can map to several ids: "shutdown" matches exactly one step from each of
// unconfigured, inactive and active and none from finalized.
const GraphStep * find_step(uint8_t start, const std::string & label)
{
  for (const auto & step : kGraph) {
    if (step.start == start && label == step.label) {
      return &step;
    }
  }
  return nullptr;
}

// Turns a callback result into the outcome label that find_step looks up from the transition state
// just entered.
const char * result_label(StateMachine::CallbackReturn result)
{
  switch (result) {
    case StateMachine::CallbackReturn::SUCCESS:
      return kSuccessLabel;
    case StateMachine::CallbackReturn::FAILURE:
      return kFailureLabel;
    default:
      return kErrorLabel;  // ERROR, and any value a callback made up
  }
}

}  // namespace

// Starts in unconfigured; no callback runs and no event is published for this initial state.
StateMachine::StateMachine(const rclcpp::Logger & logger)
: logger_(logger), current_(make_state(StateMsg::PRIMARY_STATE_UNCONFIGURED))
{
}

void StateMachine::register_callback(uint8_t transition_state_id, TransitionCallback callback)
{
  // Taken so registration is serialized with a running change_state, which reads callbacks_ under
  // the same mutex.
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // One callback per transition state id; assigning replaces any earlier one, and an empty
  // function later counts as no callback.
  callbacks_[transition_state_id] = std::move(callback);
}

void StateMachine::set_step_observer(StepObserver observer)
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // Passing nullptr or an empty function stops notifications, since take checks the observer
  // before calling it.
  observer_ = std::move(observer);
}

const State & StateMachine::current_state() const
{
  // Returns a reference to current_ without taking the mutex; each step reassigns that member.
  return current_;
}

std::vector<State> StateMachine::available_states() const
{
  std::vector<State> states;
  // Built fresh from the constant table, so it takes no lock and ignores the current state.
  for (const auto & state : kStates) {
    states.emplace_back(state.id, state.label);
  }
  return states;
}

std::vector<Transition> StateMachine::available_transitions() const
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  std::vector<Transition> transitions;
  for (const auto & step : kGraph) {
    // E.g. while inactive this yields cleanup, activate and TRANSITION_INACTIVE_SHUTDOWN, in
    // kGraph order.
    if (step.start == current_.id()) {
      transitions.push_back(make_transition(step));
    }
  }
  return transitions;
}

std::vector<Transition> StateMachine::transition_graph() const
{
  std::vector<Transition> transitions;
  for (const auto & step : kGraph) {
    // Independent of the current state, hence no lock.
    transitions.push_back(make_transition(step));
  }
  return transitions;
}

std::optional<uint8_t> StateMachine::transition_id_for_label(const std::string & label) const
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // E.g. "shutdown" while active gives TRANSITION_ACTIVE_SHUTDOWN; "transition_success" from any
  // primary state gives nothing, since outcome steps start at transition states.
  const GraphStep * step = find_step(current_.id(), label);
  if (step == nullptr) {
    return std::nullopt;
  }
  return step->id;
}

bool StateMachine::change_state(uint8_t transition_id, CallbackReturn & cb_return_code)
{
  // Held for the whole transition: a second request waits until this one reached a primary state.
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // Between transitions current_ is a primary state, so only user transitions such as configure or
  // shutdown can match; asking for activate while unconfigured finds nothing.
  const GraphStep * start = find_step(current_.id(), transition_id);
  if (start == nullptr) {
    RCLCPP_ERROR(
      logger_,
      "Unable to start transition %u from current state %s: No transition matching %u "
      "found for current state %s",
      static_cast<unsigned>(transition_id),
      current_.label().c_str(),
      static_cast<unsigned>(transition_id),
      current_.label().c_str());
    // Returns false with cb_return_code untouched; no callback runs and no event is published.
    return false;
  }
  // Copied before the first step, so every callback of this transition, on_error included,
  // receives this primary state.
  const State previous_state = current_;
  // First step: e.g. configure from unconfigured makes current_ configuring and notifies the
  // observer.
  take(*start);

  // Runs the callback registered for the transition state just entered.
  cb_return_code = run_callback(previous_state);
  // Every transition state in kGraph has a success, failure and error step, so this lookup always
  // finds one; e.g. SUCCESS in configuring takes TRANSITION_ON_CONFIGURE_SUCCESS to inactive. A
  // new transition state needs all three.
  take(*find_step(current_.id(), result_label(cb_return_code)));

  // ERROR is the only result whose step leaves current_ in errorprocessing, which needs a second
  // callback and step.
  if (cb_return_code == CallbackReturn::ERROR) {
    // Now in errorprocessing: its callback decides between unconfigured and finalized.
    take(*find_step(current_.id(), result_label(run_callback(previous_state))));
  }
  // True means the transition ran, not that it succeeded; cb_return_code holds the primary
  // callback's result and stays ERROR even when on_error returns SUCCESS.
  return true;
}

StateMachine::CallbackReturn StateMachine::run_callback(const State & previous_state)
{
  // The callback is found by the transition state current_ holds now, which is why take must run
  // before this.
  const uint8_t transition_state = current_.id();
  const auto it = callbacks_.find(transition_state);
  if (it == callbacks_.end() || !it->second) {
    // No callback or an empty one counts as SUCCESS, so a node with nothing registered moves
    // straight to the goal state.
    return CallbackReturn::SUCCESS;
  }
  try {
    const CallbackReturn result = it->second(previous_state);
    // Any value other than SUCCESS or FAILURE, ERROR included, is logged and turned into ERROR.
    if (result != CallbackReturn::SUCCESS && result != CallbackReturn::FAILURE) {
      RCLCPP_WARN(
        logger_, "Callback in state %s returned an error; processing it", current_.label().c_str());
      return CallbackReturn::ERROR;
    }
    return result;
  } catch (const std::exception & ex) {
    // An exception derived from std::exception is logged with the transition state's id and its
    // message, then treated as ERROR.
    RCLCPP_ERROR(
      logger_,
      "Caught exception in callback for transition %u",
      static_cast<unsigned>(transition_state));
    RCLCPP_ERROR(logger_, "Original error: %s", ex.what());
    return CallbackReturn::ERROR;
  }
}

void StateMachine::take(const GraphStep & step)
{
  // current_ changes before the observer runs, so an observer reading current_state already sees
  // the goal of this step.
  current_ = make_state(step.goal);
  if (observer_) {
    // Called with the mutex still held; because it is recursive, the observer can call back into
    // this object on the same thread without blocking.
    observer_(make_transition(step));
  }
}

}  // namespace detail
}  // namespace rclcpp_lifecycle
