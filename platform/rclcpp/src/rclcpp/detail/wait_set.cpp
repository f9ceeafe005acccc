// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rclcpp/detail/wait_set.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "dds/dds.h"
#include "rclcpp/exceptions.hpp"

namespace rclcpp
{
namespace detail
{

// Created on the global Cyclone handle rather than inside a participant. A negative result is an
// error code and throws.
GuardCondition::GuardCondition() : handle_(dds_create_guardcondition(DDS_CYCLONEDDS_HANDLE))
{
  if (handle_ < 0) {
    throw exceptions::RCLError(
      std::string("failed to create a guard condition: ") + dds_strretcode(handle_));
  }
}

GuardCondition::~GuardCondition()
{
  dds_delete(handle_);
}

void GuardCondition::trigger()
{
  dds_set_guardcondition(handle_, true);
}

// Reads and clears the triggered flag in one call. It returns whether the flag was set, and also
// returns false if the take fails.
bool GuardCondition::reset()
{
  bool was_triggered = false;
  dds_take_guardcondition(handle_, &was_triggered);
  return was_triggered;
}

WaitSet::WaitSet() : handle_(dds_create_waitset(DDS_CYCLONEDDS_HANDLE))
{
  if (handle_ < 0) {
    throw exceptions::RCLError(
      std::string("failed to create a wait set: ") + dds_strretcode(handle_));
  }
}

WaitSet::~WaitSet()
{
  dds_delete(handle_);
}

// key is the value that wait reports when this entity triggers. Returns false if DDS refuses the
// attach.
bool WaitSet::attach(int32_t entity, intptr_t key)
{
  return dds_waitset_attach(handle_, entity, key) == DDS_RETCODE_OK;
}

void WaitSet::detach(int32_t entity)
{
  dds_waitset_detach(handle_, entity);
}

// Starts with room for 64 keys, and a negative timeout blocks forever. Example: if 70 entities are
// ready, the first wait returns 70, the vector grows to 70, and a zero-timeout wait refills it.
// Timeouts and errors (n <= 0) leave the vector empty. The min keeps the size within the room
// there is if the second wait reports more.
void WaitSet::wait(std::chrono::nanoseconds timeout, std::vector<intptr_t> & triggered)
{
  triggered.resize(64);
  const dds_duration_t relative = timeout.count() < 0 ? DDS_INFINITY : timeout.count();
  dds_return_t n = dds_waitset_wait(handle_, triggered.data(), triggered.size(), relative);
  if (n > static_cast<dds_return_t>(triggered.size())) {
    // More entities triggered than fit; they are level-triggered, so ask again with room for all.
    triggered.resize(static_cast<size_t>(n));
    n = dds_waitset_wait(handle_, triggered.data(), triggered.size(), 0);
  }
  triggered.resize(n > 0 ? std::min(static_cast<size_t>(n), triggered.size()) : 0);
}

}  // namespace detail
}  // namespace rclcpp
