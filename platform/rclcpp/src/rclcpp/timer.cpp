// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rclcpp/timer.hpp"

#include <chrono>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

namespace rclcpp
{

TimerBase::TimerBase(
  rclcpp::Clock::SharedPtr clock, std::chrono::nanoseconds period, rclcpp::Context::SharedPtr)
: clock_(std::move(clock)), period_ns_(period.count()), next_call_ns_(0)
{
  if (!clock_ || clock_->get_clock_type() != RCL_STEADY_TIME) {
    throw std::invalid_argument("this runtime's timers run on the steady clock only");
  }
  if (period_ns_ < 0) {
    throw std::invalid_argument("timer period cannot be negative");
  }
  reset();
}

TimerBase::~TimerBase() = default;

void TimerBase::cancel()
{
  canceled_ = true;
}

bool TimerBase::is_canceled()
{
  return canceled_;
}

void TimerBase::reset()
{
  const int64_t now = steady_now_ns();
  // Saturates instead of overflowing for periods close to the largest duration.
  next_call_ns_ = period_ns_ > std::numeric_limits<int64_t>::max() - now ?
                    std::numeric_limits<int64_t>::max() :
                    now + period_ns_;
  canceled_ = false;
}

std::chrono::nanoseconds TimerBase::time_until_trigger()
{
  if (canceled_) {
    return std::chrono::nanoseconds::max();
  }
  return std::chrono::nanoseconds(next_call_ns_.load() - steady_now_ns());
}

bool TimerBase::is_ready()
{
  return !canceled_ && time_until_trigger().count() <= 0;
}

bool TimerBase::claim_trigger()
{
  if (canceled_) {
    return false;
  }
  const int64_t now = steady_now_ns();
  int64_t next = next_call_ns_.load();
  if (now < next) {
    return false;
  }
  // Triggers missed meanwhile are skipped, keeping the phase: the next one is the first future
  // multiple of the period. A zero period fires at every opportunity.
  const int64_t periods_behind = period_ns_ == 0 ? 0 : (now - next) / period_ns_;
  const int64_t advanced = period_ns_ == 0 ? now : next + (periods_behind + 1) * period_ns_;
  return next_call_ns_.compare_exchange_strong(next, advanced);
}

int64_t TimerBase::steady_now_ns()
{
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
           std::chrono::steady_clock::now().time_since_epoch())
    .count();
}

}  // namespace rclcpp
