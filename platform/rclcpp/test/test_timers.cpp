// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// Wall timers: served by the executor between messages, created and dropped while it spins,
// cancelled and reset from their own callback, and missed periods skipped rather than bunched.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

#include "rclcpp/rclcpp.hpp"
#include "support/runtime_fixture.hpp"

namespace
{

using namespace std::chrono_literals;

class Timers : public support::NodeFixture
{
protected:
  Timers() : NodeFixture("timer_test")
  {
  }

  /// Spins until `done` holds or 10 s have passed; returns whether it holds.
  template<typename Predicate>
  bool spin_until(rclcpp::Executor & executor, Predicate done)
  {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      executor.spin_once(100ms);
    }
    return done();
  }
};

TEST_F(Timers, BothCallbackFormsFireUntilCancelledAndAgainAfterReset)
{
  int plain = 0;
  int with_timer = 0;
  auto a = node_->create_wall_timer(5ms, [&]() { ++plain; });
  auto b = node_->create_wall_timer(5ms, [&](rclcpp::TimerBase & timer) {
    if (++with_timer == 3) {
      timer.cancel();
    }
  });
  rclcpp::executors::SingleThreadedExecutor executor;
  executor.add_node(node_);
  ASSERT_TRUE(spin_until(executor, [&] { return plain >= 10; }));
  EXPECT_EQ(with_timer, 3);
  EXPECT_TRUE(b->is_canceled());
  EXPECT_EQ(b->time_until_trigger(), std::chrono::nanoseconds::max());

  b->reset();
  EXPECT_FALSE(b->is_canceled());
  ASSERT_TRUE(spin_until(executor, [&] { return with_timer >= 4; }));
}

TEST_F(Timers, TimerAddedWhileSpinningForeverWakesTheExecutor)
{
  rclcpp::executors::SingleThreadedExecutor executor;
  executor.add_node(node_);
  std::thread spinner([&] { executor.spin(); });
  std::this_thread::sleep_for(50ms);  // the executor now waits without a timeout

  std::atomic_int fired{0};
  auto timer = node_->create_wall_timer(1ms, [&]() { ++fired; });
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (fired.load() < 3 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1ms);
  }
  executor.cancel();
  spinner.join();
  EXPECT_GE(fired.load(), 3);
}

TEST_F(Timers, ATimerDroppedByItsOwnerStopsEvenFromItsOwnCallback)
{
  int fired = 0;
  rclcpp::TimerBase::SharedPtr timer;
  timer = node_->create_wall_timer(1ms, [&]() {
    ++fired;
    timer.reset();
  });
  int other = 0;
  auto clock = node_->create_wall_timer(1ms, [&]() { ++other; });
  rclcpp::executors::SingleThreadedExecutor executor;
  executor.add_node(node_);
  ASSERT_TRUE(spin_until(executor, [&] { return other >= 20; }));
  EXPECT_EQ(fired, 1);
}

TEST_F(Timers, MissedPeriodsAreSkippedNotBunched)
{
  int fired = 0;
  auto timer = node_->create_wall_timer(2ms, [&]() { ++fired; });
  std::this_thread::sleep_for(30ms);
  EXPECT_TRUE(timer->is_ready());
  EXPECT_TRUE(timer->call());
  // The next trigger is a future multiple of the period, not the first of the missed ones.
  EXPECT_FALSE(timer->call());
  EXPECT_GT(timer->time_until_trigger().count(), 0);
  EXPECT_LE(timer->time_until_trigger(), 2ms);
  EXPECT_EQ(fired, 0);  // call() only claims the trigger; the executor runs the callback
}

TEST_F(Timers, CreationRefusesWhatNoTimerCanServe)
{
  auto base = node_->get_node_base_interface();
  auto timers = node_->get_node_timers_interface();
  auto noop = []() {};
  EXPECT_THROW(
    rclcpp::create_wall_timer(-1ms, noop, nullptr, base.get(), timers.get()),
    std::invalid_argument);
  EXPECT_THROW(
    rclcpp::create_wall_timer(1ms, noop, nullptr, nullptr, timers.get()), std::invalid_argument);
  EXPECT_THROW(
    rclcpp::create_wall_timer(1ms, noop, nullptr, base.get(), nullptr), std::invalid_argument);
  EXPECT_THROW(
    rclcpp::create_wall_timer(std::chrono::hours::max(), noop, nullptr, base.get(), timers.get()),
    std::invalid_argument);
}

}  // namespace
