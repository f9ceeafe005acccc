// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP_LIFECYCLE__TRANSITION_HPP_
#define RCLCPP_LIFECYCLE__TRANSITION_HPP_

#include <cstdint>
#include <string>

#include "rclcpp_lifecycle/state.hpp"
#include "rclcpp_lifecycle/visibility_control.h"

namespace rclcpp_lifecycle
{

/// A lifecycle transition: id and label as lifecycle_msgs/msg/Transition defines them, with the
/// states it leads from and to (unknown when built from an id alone).
class RCLCPP_LIFECYCLE_PUBLIC Transition
{
public:
  explicit Transition(uint8_t id, const std::string & label = "");
  Transition(uint8_t id, const std::string & label, State && start, State && goal);

  uint8_t id() const;
  const std::string & label() const;
  const State & start_state() const;
  const State & goal_state() const;

private:
  uint8_t id_;
  std::string label_;
  State start_;
  State goal_;
};

}  // namespace rclcpp_lifecycle

#endif  // RCLCPP_LIFECYCLE__TRANSITION_HPP_
