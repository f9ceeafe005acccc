// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP_LIFECYCLE__NODE_INTERFACES__LIFECYCLE_NODE_INTERFACE_HPP_
#define RCLCPP_LIFECYCLE__NODE_INTERFACES__LIFECYCLE_NODE_INTERFACE_HPP_

#include <cstdint>

#include "lifecycle_msgs/msg/transition.hpp"
#include "rclcpp_lifecycle/state.hpp"
#include "rclcpp_lifecycle/visibility_control.h"

namespace rclcpp_lifecycle
{
namespace node_interfaces
{

/// The callbacks a managed node runs while it moves between lifecycle states.
/**
 * Each callback receives the state the node was in before the transition began. SUCCESS completes
 * the transition, FAILURE returns to that state, ERROR (or an exception) leads to error processing:
 * on_error then decides between unconfigured (SUCCESS) and finalized (anything else).
 */
class RCLCPP_LIFECYCLE_PUBLIC LifecycleNodeInterface
{
protected:
  LifecycleNodeInterface() = default;

public:
  enum class CallbackReturn : uint8_t {
    SUCCESS = lifecycle_msgs::msg::Transition::TRANSITION_CALLBACK_SUCCESS,
    FAILURE = lifecycle_msgs::msg::Transition::TRANSITION_CALLBACK_FAILURE,
    ERROR = lifecycle_msgs::msg::Transition::TRANSITION_CALLBACK_ERROR
  };

  /// Unconfigured to inactive. Returns SUCCESS unless overridden.
  virtual CallbackReturn on_configure(const State & previous_state);

  /// Inactive to unconfigured. Returns SUCCESS unless overridden.
  virtual CallbackReturn on_cleanup(const State & previous_state);

  /// Any primary state but finalized to finalized. Returns SUCCESS unless overridden.
  virtual CallbackReturn on_shutdown(const State & previous_state);

  /// Inactive to active. Returns SUCCESS unless overridden.
  virtual CallbackReturn on_activate(const State & previous_state);

  /// Active to inactive. Returns SUCCESS unless overridden.
  virtual CallbackReturn on_deactivate(const State & previous_state);

  /// After a callback returned ERROR or threw. Returns SUCCESS (back to unconfigured) unless
  /// overridden.
  virtual CallbackReturn on_error(const State & previous_state);

  virtual ~LifecycleNodeInterface() = default;
};

}  // namespace node_interfaces
}  // namespace rclcpp_lifecycle

#endif  // RCLCPP_LIFECYCLE__NODE_INTERFACES__LIFECYCLE_NODE_INTERFACE_HPP_
