// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef STATE_MACHINE_HPP_
#define STATE_MACHINE_HPP_

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "rclcpp/logger.hpp"
#include "rclcpp_lifecycle/node_interfaces/lifecycle_node_interface.hpp"
#include "rclcpp_lifecycle/state.hpp"
#include "rclcpp_lifecycle/transition.hpp"

namespace rclcpp_lifecycle
{
namespace detail
{

/// One edge of the lifecycle graph (defined with the graph itself).
struct GraphStep;

/// The standard ROS 2 lifecycle graph, the current state and the running of transitions.
/**
 * A transition requested from outside moves the node into a transition state (configuring, ...),
 * runs the callback registered for that state, and moves on by the callback's result: SUCCESS to
 * the goal, FAILURE back, ERROR (or an exception) into errorprocessing, where the callback of
 * that state decides between unconfigured and finalized.
 */
class StateMachine
{
public:
  using CallbackReturn = node_interfaces::LifecycleNodeInterface::CallbackReturn;
  using TransitionCallback = std::function<CallbackReturn(const State &)>;
  /// Told about every single step, with its start and goal states.
  using StepObserver = std::function<void(const Transition &)>;

  explicit StateMachine(const rclcpp::Logger & logger);

  /// Runs `callback` whenever the node enters the transition state `transition_state_id`.
  void register_callback(uint8_t transition_state_id, TransitionCallback callback);

  void set_step_observer(StepObserver observer);

  /// The state reached last; the reference stays valid for the machine's life.
  const State & current_state() const;

  /// Every state of the graph, primary and transition states, unknown first.
  std::vector<State> available_states() const;

  /// The transitions leaving the current state, in graph order.
  std::vector<Transition> available_transitions() const;

  /// Every transition of the graph.
  std::vector<Transition> transition_graph() const;

  /// The id of the transition labelled `label` that leaves the current state.
  std::optional<uint8_t> transition_id_for_label(const std::string & label) const;

  /// Runs transition `transition_id` from the current state to its end.
  /**
   * \param[out] cb_return_code the result of the transition's callback; untouched if refused.
   * \return false, with an error logged and nothing changed, if the transition does not leave
   *   the current state.
   */
  bool change_state(uint8_t transition_id, CallbackReturn & cb_return_code);

private:
  void take(const GraphStep & step);
  CallbackReturn run_callback(const State & previous_state);

  rclcpp::Logger logger_;
  mutable std::recursive_mutex mutex_;
  State current_;
  std::map<uint8_t, TransitionCallback> callbacks_;
  StepObserver observer_;
};

}  // namespace detail
}  // namespace rclcpp_lifecycle

#endif  // STATE_MACHINE_HPP_
