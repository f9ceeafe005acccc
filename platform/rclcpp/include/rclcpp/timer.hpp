// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__TIMER_HPP_
#define RCLCPP__TIMER_HPP_

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "rclcpp/clock.hpp"
#include "rclcpp/context.hpp"
#include "rclcpp/macros.hpp"
#include "rclcpp/visibility_control.hpp"

namespace rclcpp
{

/// A periodic trigger that an executor serves on its spinning thread, as ROS 2's timers are.
/**
 * Only the steady clock is supported: the timers of this runtime are wall timers. The period
 * counts from creation (and from reset()); a timer that fell behind by several periods fires once
 * and then keeps to its original phase, as rcl's timers do.
 */
class RCLCPP_PUBLIC TimerBase
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS_NOT_COPYABLE(TimerBase)

  /// Throws std::invalid_argument for a clock other than RCL_STEADY_TIME or a negative period.
  TimerBase(
    rclcpp::Clock::SharedPtr clock,
    std::chrono::nanoseconds period,
    rclcpp::Context::SharedPtr context);
  virtual ~TimerBase();

  TimerBase(const TimerBase &) = delete;
  TimerBase & operator=(const TimerBase &) = delete;

  /// The timer stops firing until reset(); safe from any thread.
  void cancel();
  bool is_canceled();
  /// Restarts the period from now and undoes cancel(); safe from any thread.
  void reset();

  /// Claims the current trigger if the timer is due: advances the next trigger time and returns
  /// true; false if it is canceled or not due yet.
  virtual bool call() = 0;
  /// Runs the user callback.
  virtual void execute_callback() = 0;

  /// Time left before the timer is due: zero or negative when due, std::chrono::nanoseconds::max()
  /// when canceled.
  std::chrono::nanoseconds time_until_trigger();
  bool is_ready();
  virtual bool is_steady() = 0;

protected:
  /// Advances the next trigger time if it has passed; false if canceled or not due.
  bool claim_trigger();

  rclcpp::Clock::SharedPtr clock_;

private:
  static int64_t steady_now_ns();

  const int64_t period_ns_;
  std::atomic<int64_t> next_call_ns_;
  std::atomic_bool canceled_{false};
};

/// A timer with a callback of signature void() or void(rclcpp::TimerBase &).
template<typename FunctorT>
class GenericTimer : public TimerBase
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS(GenericTimer)

  GenericTimer(
    rclcpp::Clock::SharedPtr clock,
    std::chrono::nanoseconds period,
    FunctorT && callback,
    rclcpp::Context::SharedPtr context)
  : TimerBase(std::move(clock), period, std::move(context)),
    callback_(std::forward<FunctorT>(callback))
  {
  }

  bool call() override
  {
    return claim_trigger();
  }

  void execute_callback() override
  {
    if constexpr (std::is_invocable_v<FunctorT &, TimerBase &>) {
      callback_(*this);
    } else {
      static_assert(
        std::is_invocable_v<FunctorT &>,
        "a timer callback takes no argument or a reference to rclcpp::TimerBase");
      callback_();
    }
  }

  bool is_steady() override
  {
    return true;
  }

private:
  FunctorT callback_;
};

/// A timer on the steady clock.
template<typename FunctorT>
class WallTimer : public GenericTimer<FunctorT>
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS(WallTimer)

  WallTimer(
    std::chrono::nanoseconds period, FunctorT && callback, rclcpp::Context::SharedPtr context)
  : GenericTimer<FunctorT>(
      std::make_shared<rclcpp::Clock>(RCL_STEADY_TIME),
      period,
      std::forward<FunctorT>(callback),
      std::move(context))
  {
  }
};

}  // namespace rclcpp

#endif  // RCLCPP__TIMER_HPP_
