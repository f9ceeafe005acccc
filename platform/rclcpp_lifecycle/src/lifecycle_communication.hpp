// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef LIFECYCLE_COMMUNICATION_HPP_
#define LIFECYCLE_COMMUNICATION_HPP_

#include <memory>

#include "lifecycle_msgs/msg/transition_event.hpp"
#include "lifecycle_msgs/srv/change_state.hpp"
#include "lifecycle_msgs/srv/get_available_states.hpp"
#include "lifecycle_msgs/srv/get_available_transitions.hpp"
#include "lifecycle_msgs/srv/get_state.hpp"
#include "rclcpp/node.hpp"
#include "state_machine.hpp"

namespace rclcpp_lifecycle
{
namespace detail
{

/// The lifecycle services of a node and its "~/transition_event" publisher.
/**
 * Lets other processes read the state and the graph and request transitions; reports every step
 * of the state machine, whoever triggered it, as a TransitionEvent.
 */
class LifecycleCommunication
{
public:
  /// `state_machine` must outlive this object.
  LifecycleCommunication(const std::shared_ptr<rclcpp::Node> & node, StateMachine & state_machine);
  ~LifecycleCommunication();

  LifecycleCommunication(const LifecycleCommunication &) = delete;
  LifecycleCommunication & operator=(const LifecycleCommunication &) = delete;

private:
  void publish_step(const Transition & step);

  void on_change_state(
    const lifecycle_msgs::srv::ChangeState::Request & request,
    lifecycle_msgs::srv::ChangeState::Response & response);

  StateMachine & state_machine_;
  std::shared_ptr<rclcpp::Publisher<lifecycle_msgs::msg::TransitionEvent>> transition_events_;
  std::shared_ptr<rclcpp::Service<lifecycle_msgs::srv::ChangeState>> change_state_;
  std::shared_ptr<rclcpp::Service<lifecycle_msgs::srv::GetState>> get_state_;
  std::shared_ptr<rclcpp::Service<lifecycle_msgs::srv::GetAvailableStates>> get_available_states_;
  std::shared_ptr<rclcpp::Service<lifecycle_msgs::srv::GetAvailableTransitions>>
    get_available_transitions_;
  std::shared_ptr<rclcpp::Service<lifecycle_msgs::srv::GetAvailableTransitions>>
    get_transition_graph_;
};

}  // namespace detail
}  // namespace rclcpp_lifecycle

#endif  // LIFECYCLE_COMMUNICATION_HPP_
