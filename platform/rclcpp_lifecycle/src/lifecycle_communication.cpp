// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "lifecycle_communication.hpp"

#include <memory>
#include <vector>

#include "lifecycle_msgs/msg/state.hpp"
#include "lifecycle_msgs/msg/transition.hpp"
#include "lifecycle_msgs/msg/transition_description.hpp"
#include "rclcpp/clock.hpp"

namespace rclcpp_lifecycle
{
namespace detail
{
namespace
{

// Copies the id and label field by field into the lifecycle_msgs State that every reply and event
// below is built from.
lifecycle_msgs::msg::State to_message(const State & state)
{
  lifecycle_msgs::msg::State message;
  message.id = state.id();
  message.label = state.label();
  return message;
}

// Builds one TransitionDescription from the transition's id and label plus its start and goal
// states; a Transition built from an id alone yields unknown start and goal states here.
lifecycle_msgs::msg::TransitionDescription to_description(const Transition & transition)
{
  lifecycle_msgs::msg::TransitionDescription description;
  description.transition.id = transition.id();
  description.transition.label = transition.label();
  description.start_state = to_message(transition.start_state());
  description.goal_state = to_message(transition.goal_state());
  return description;
}

// Converts in input order, so replies keep the order the state machine returned; the reserve only
// avoids regrowth.
std::vector<lifecycle_msgs::msg::TransitionDescription> to_descriptions(
  const std::vector<Transition> & transitions)
{
  std::vector<lifecycle_msgs::msg::TransitionDescription> descriptions;
  descriptions.reserve(transitions.size());
  for (const auto & transition : transitions) {
    descriptions.push_back(to_description(transition));
  }
  return descriptions;
}

}  // namespace

LifecycleCommunication::LifecycleCommunication(
  const std::shared_ptr<rclcpp::Node> & node, StateMachine & state_machine)
: state_machine_(state_machine)
{
  using lifecycle_msgs::srv::ChangeState;
  using lifecycle_msgs::srv::GetAvailableStates;
  using lifecycle_msgs::srv::GetAvailableTransitions;
  using lifecycle_msgs::srv::GetState;

  // Events go out on the node's private "~/transition_event" topic with a history depth of 10.
  transition_events_ = node->create_publisher<lifecycle_msgs::msg::TransitionEvent>(
    "~/transition_event", rclcpp::QoS(10));

  // Each service lambda captures this, so these services are held in members and released together
  // with this object.
  change_state_ = node->create_service<ChangeState>(
    "~/change_state",
    [this](
      const std::shared_ptr<ChangeState::Request> request,
      std::shared_ptr<ChangeState::Response> response) { on_change_state(*request, *response); });

  get_state_ = node->create_service<GetState>(
    "~/get_state",
    [this](const std::shared_ptr<GetState::Request>, std::shared_ptr<GetState::Response> response) {
      // The request carries nothing; the answer is the state machine's current state at the moment
      // the call is served.
      response->current_state = to_message(state_machine_.current_state());
    });

  get_available_states_ = node->create_service<GetAvailableStates>(
    "~/get_available_states",
    [this](
      const std::shared_ptr<GetAvailableStates::Request>,
      std::shared_ptr<GetAvailableStates::Response> response) {
      // Appends every state from available_states, which lists all eleven in table order whatever
      // the current state is.
      for (const auto & state : state_machine_.available_states()) {
        response->available_states.push_back(to_message(state));
      }
    });

  get_available_transitions_ = node->create_service<GetAvailableTransitions>(
    "~/get_available_transitions",
    [this](
      const std::shared_ptr<GetAvailableTransitions::Request>,
      std::shared_ptr<GetAvailableTransitions::Response> response) {
      // Only transitions that start at the current state, so the answer changes as the node moves,
      // e.g. configure and shutdown while unconfigured.
      response->available_transitions = to_descriptions(state_machine_.available_transitions());
    });

  get_transition_graph_ = node->create_service<GetAvailableTransitions>(
    "~/get_transition_graph",
    [this](
      const std::shared_ptr<GetAvailableTransitions::Request>,
      std::shared_ptr<GetAvailableTransitions::Response> response) {
      // Same reply type as get_available_transitions, but filled with the whole graph regardless
      // of the current state.
      response->available_transitions = to_descriptions(state_machine_.transition_graph());
    });

  // From here on every step the state machine takes is published, whether a service call or local
  // code such as LifecycleNode::configure triggered it.
  state_machine_.set_step_observer([this](const Transition & step) { publish_step(step); });
}

LifecycleCommunication::~LifecycleCommunication()
{
  // Cleared before the members are released, so the state machine cannot call publish_step on an
  // object that is being destroyed.
  state_machine_.set_step_observer(nullptr);
}

void LifecycleCommunication::publish_step(const Transition & step)
{
  lifecycle_msgs::msg::TransitionEvent event;
  // Stamped with ROS time in nanoseconds when the step is taken, not when the request arrived.
  event.timestamp = static_cast<uint64_t>(rclcpp::Clock(RCL_ROS_TIME).now().nanoseconds());
  event.transition.id = step.id();
  event.transition.label = step.label();
  event.start_state = to_message(step.start_state());
  event.goal_state = to_message(step.goal_state());
  // Called from StateMachine::take, so it runs while the state machine's mutex is held; one
  // request yields two events, or three when a callback ends in ERROR.
  transition_events_->publish(event);
}

void LifecycleCommunication::on_change_state(
  const lifecycle_msgs::srv::ChangeState::Request & request,
  lifecycle_msgs::srv::ChangeState::Response & response)
{
  // A label, when given, wins over the id: tools that send only a label leave the id at 0.
  uint8_t transition_id = request.transition.id;
  if (!request.transition.label.empty()) {
    // The label is resolved against the current state only; e.g. "shutdown" while inactive
    // resolves to TRANSITION_INACTIVE_SHUTDOWN.
    const auto by_label = state_machine_.transition_id_for_label(request.transition.label);
    if (!by_label) {
      // A label with no step from the current state fails here, without a log line and without
      // touching the state machine.
      response.success = false;
      return;
    }
    transition_id = *by_label;
  }
  // Seeded with ERROR, but never read when change_state rejects the id, because && stops at false.
  auto result = StateMachine::CallbackReturn::ERROR;
  // True only when the transition ran and its callback returned SUCCESS; after ERROR the reply is
  // false even if on_error brought the node back to unconfigured.
  response.success = state_machine_.change_state(transition_id, result) &&
                     result == StateMachine::CallbackReturn::SUCCESS;
}

}  // namespace detail
}  // namespace rclcpp_lifecycle
