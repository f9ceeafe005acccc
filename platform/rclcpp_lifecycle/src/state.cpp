// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rclcpp_lifecycle/state.hpp"

#include <string>

#include "lifecycle_msgs/msg/state.hpp"

namespace rclcpp_lifecycle
{

// Delegates so both constructors store fields the same way; the unknown id comes from
// lifecycle_msgs.
State::State() : State(lifecycle_msgs::msg::State::PRIMARY_STATE_UNKNOWN, "unknown")
{
}

State::State(uint8_t id, const std::string & label) : id_(id), label_(label)
{
}

uint8_t State::id() const
{
  return id_;
}

const std::string & State::label() const
{
  return label_;
}

bool State::operator==(const State & other) const
{
  // Both fields must match, so two states with the same id but different labels compare unequal.
  return id_ == other.id_ && label_ == other.label_;
}

bool State::operator!=(const State & other) const
{
  return !(*this == other);
}

}  // namespace rclcpp_lifecycle
