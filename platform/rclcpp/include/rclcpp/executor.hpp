// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__EXECUTOR_HPP_
#define RCLCPP__EXECUTOR_HPP_

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "rclcpp/context.hpp"
#include "rclcpp/detail/executable.hpp"
#include "rclcpp/detail/wait_set.hpp"
#include "rclcpp/executor_options.hpp"
#include "rclcpp/future_return_code.hpp"
#include "rclcpp/macros.hpp"
#include "rclcpp/node_interfaces/node_base_interface.hpp"
#include "rclcpp/timer.hpp"
#include "rclcpp/utilities.hpp"
#include "rclcpp/visibility_control.hpp"
#include "rcpputils/scope_exit.hpp"

namespace rclcpp
{

class Node;

/// Waits on the DDS read conditions of its nodes' subscriptions, services and clients, and for
/// the next due timer, and runs their callbacks on the spinning thread, one at a time. Due timers
/// run first in a round. Ready executables take turns: each
/// handles one item (message, request, reply) per turn, and a round that may run only some of
/// them starts after the one that ran last. Nodes and their executables are held
/// weakly; an executable is held strongly only while its callback runs, so an owner may drop it
/// from inside a callback. A guard condition wakes the wait on cancel(), on context shutdown and
/// when nodes or executables are added.
class RCLCPP_PUBLIC Executor
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS_NOT_COPYABLE(Executor)

  explicit Executor(const rclcpp::ExecutorOptions & options = rclcpp::ExecutorOptions());
  virtual ~Executor();

  Executor(const Executor &) = delete;
  Executor & operator=(const Executor &) = delete;

  virtual void spin() = 0;

  /// Throws std::runtime_error if the node already belongs to an executor.
  virtual void add_node(
    rclcpp::node_interfaces::NodeBaseInterface::SharedPtr node_ptr, bool notify = true);
  virtual void add_node(std::shared_ptr<rclcpp::Node> node_ptr, bool notify = true);
  virtual void remove_node(
    rclcpp::node_interfaces::NodeBaseInterface::SharedPtr node_ptr, bool notify = true);
  virtual void remove_node(std::shared_ptr<rclcpp::Node> node_ptr, bool notify = true);

  /// Runs what is ready now, without waiting.
  virtual void spin_some(std::chrono::nanoseconds max_duration = std::chrono::nanoseconds(0));
  /// Waits up to `timeout` (negative: forever) for work and runs at most one callback.
  virtual void spin_once(std::chrono::nanoseconds timeout = std::chrono::nanoseconds(-1));

  /// Spins until the future is ready, the timeout (negative: none) expires or the context is
  /// shut down.
  template<typename FutureT, typename TimeRepT = int64_t, typename TimeT = std::milli>
  FutureReturnCode spin_until_future_complete(
    const FutureT & future,
    std::chrono::duration<TimeRepT, TimeT> timeout = std::chrono::duration<TimeRepT, TimeT>(-1))
  {
    if (future.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
      return FutureReturnCode::SUCCESS;
    }
    const auto timeout_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(timeout);
    const auto end_time = std::chrono::steady_clock::now() + timeout_ns;
    if (spinning.exchange(true)) {
      throw std::runtime_error("spin_until_future_complete() called while already spinning");
    }
    RCPPUTILS_SCOPE_EXIT(this->spinning.store(false));
    while (rclcpp::ok(context_) && spinning.load()) {
      std::chrono::nanoseconds wait_time(-1);
      if (timeout_ns.count() >= 0) {
        wait_time = std::max(
          std::chrono::nanoseconds(0),
          std::chrono::duration_cast<std::chrono::nanoseconds>(
            end_time - std::chrono::steady_clock::now()));
      }
      wait_and_execute(wait_time, 1);
      if (future.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        return FutureReturnCode::SUCCESS;
      }
      if (timeout_ns.count() >= 0 && std::chrono::steady_clock::now() >= end_time) {
        return FutureReturnCode::TIMEOUT;
      }
    }
    return FutureReturnCode::INTERRUPTED;
  }

  /// Makes spin() and friends return soon, from any thread.
  void cancel();

protected:
  /// Waits up to `timeout` and runs up to `max_executions` callbacks of what became ready.
  void wait_and_execute(std::chrono::nanoseconds timeout, size_t max_executions);

  std::atomic_bool spinning{false};
  rclcpp::Context::SharedPtr context_;

private:
  void refresh_attachments();
  /// `timeout` shortened to the time left before the first timer is due.
  std::chrono::nanoseconds until_next_timer(std::chrono::nanoseconds timeout);
  /// Runs the due timers, at most `max_executions`; returns how many ran.
  size_t execute_due_timers(size_t max_executions);

  std::shared_ptr<detail::GuardCondition> interrupt_guard_;
  detail::WaitSet wait_set_;
  std::mutex nodes_mutex_;
  std::vector<rclcpp::node_interfaces::NodeBaseInterface::WeakPtr> nodes_;
  std::atomic_bool attachments_stale_{true};
  /// An executable as attached under one of its entities; `turn` is its first wait entity,
  /// which orders the executables for taking turns.
  struct Attached
  {
    std::weak_ptr<detail::Executable> executable;
    int32_t turn = 0;
  };
  // Only touched by the spinning thread.
  std::unordered_map<int32_t, Attached> attached_executables_;
  std::unordered_map<int32_t, rclcpp::node_interfaces::NodeBaseInterface::WeakPtr> attached_nodes_;
  std::vector<intptr_t> triggered_;
  std::vector<Attached> ready_;
  std::vector<rclcpp::TimerBase::WeakPtr> timers_;
  // Turn of the executable that ran last: the next wait starts after it, so that a busy one
  // (a service flooded with requests) cannot keep the others waiting when only one may run.
  int32_t last_turn_ = 0;
};

}  // namespace rclcpp

#endif  // RCLCPP__EXECUTOR_HPP_
