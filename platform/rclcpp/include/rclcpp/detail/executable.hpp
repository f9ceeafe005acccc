// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__DETAIL__EXECUTABLE_HPP_
#define RCLCPP__DETAIL__EXECUTABLE_HPP_

#include <cstdint>
#include <vector>

#include "rclcpp/visibility_control.hpp"

namespace rclcpp
{
namespace detail
{

/// Something an executor waits for and then runs: subscriptions, services and clients.
class RCLCPP_PUBLIC Executable
{
public:
  virtual ~Executable() = default;

  /// DDS entity (a read condition) that triggers while work is waiting.
  virtual int32_t wait_entity() const = 0;
  /// Every DDS entity whose trigger means work for execute_one(); the wait entity first.
  virtual std::vector<int32_t> wait_entities() const
  {
    return {wait_entity()};
  }
  /// Takes one waiting item and runs its callback on the calling thread. Returns false when
  /// nothing was waiting.
  virtual bool execute_one() = 0;
};

}  // namespace detail
}  // namespace rclcpp

#endif  // RCLCPP__DETAIL__EXECUTABLE_HPP_
