// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__DETAIL__WAIT_SET_HPP_
#define RCLCPP__DETAIL__WAIT_SET_HPP_

#include <chrono>
#include <cstdint>
#include <vector>

#include "rclcpp/visibility_control.hpp"

namespace rclcpp
{
namespace detail
{

/// A DDS guard condition owned by the library root, so it can be attached to any wait set and
/// outlives every domain. Stays triggered until reset.
class RCLCPP_PUBLIC GuardCondition
{
public:
  GuardCondition();
  ~GuardCondition();

  GuardCondition(const GuardCondition &) = delete;
  GuardCondition & operator=(const GuardCondition &) = delete;

  void trigger();
  /// Clears the trigger; returns whether it was set.
  bool reset();
  int32_t handle() const
  {
    return handle_;
  }

private:
  int32_t handle_;
};

/// A DDS wait set: blocks until one of the attached entities (read conditions, guard conditions)
/// triggers and reports the keys they were attached with.
class RCLCPP_PUBLIC WaitSet
{
public:
  WaitSet();
  ~WaitSet();

  WaitSet(const WaitSet &) = delete;
  WaitSet & operator=(const WaitSet &) = delete;

  /// Returns false when DDS refuses (e.g. the entity is already deleted).
  bool attach(int32_t entity, intptr_t key);
  void detach(int32_t entity);
  /// Waits at most `timeout` (negative: forever) and fills `triggered` with the keys of the
  /// entities that triggered (empty on timeout).
  void wait(std::chrono::nanoseconds timeout, std::vector<intptr_t> & triggered);

private:
  int32_t handle_;
};

}  // namespace detail
}  // namespace rclcpp

#endif  // RCLCPP__DETAIL__WAIT_SET_HPP_
