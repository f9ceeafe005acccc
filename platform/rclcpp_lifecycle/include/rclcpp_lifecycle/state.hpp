// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP_LIFECYCLE__STATE_HPP_
#define RCLCPP_LIFECYCLE__STATE_HPP_

#include <cstdint>
#include <string>

#include "rclcpp_lifecycle/visibility_control.h"

namespace rclcpp_lifecycle
{

/// A lifecycle state: its id and label as lifecycle_msgs/msg/State defines them.
class RCLCPP_LIFECYCLE_PUBLIC State
{
public:
  /// The unknown state (id 0, label "unknown").
  State();
  State(uint8_t id, const std::string & label);

  uint8_t id() const;
  const std::string & label() const;

  bool operator==(const State & other) const;
  bool operator!=(const State & other) const;

private:
  uint8_t id_;
  std::string label_;
};

}  // namespace rclcpp_lifecycle

#endif  // RCLCPP_LIFECYCLE__STATE_HPP_
