// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rclcpp/executor.hpp"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "rclcpp/node.hpp"
#include "rcpputils/scope_exit.hpp"

namespace rclcpp
{

namespace
{
// Wait set keys: executables are attached under their (positive) DDS handle, guard conditions
// under the negated handle, so one lookup tells them apart.
intptr_t guard_key(const detail::GuardCondition & guard)
{
  // Example: a guard with handle 5 is attached under key -5.
  return -static_cast<intptr_t>(guard.handle());
}
}  // namespace

std::ostream & operator<<(std::ostream & os, const FutureReturnCode & future_return_code)
{
  return os << to_string(future_return_code);
}

// The trailing return handles any value outside the three enumerators, which no case matches.
std::string to_string(const FutureReturnCode & future_return_code)
{
  switch (future_return_code) {
    case FutureReturnCode::SUCCESS:
      return "SUCCESS (0)";
    case FutureReturnCode::INTERRUPTED:
      return "INTERRUPTED (1)";
    case FutureReturnCode::TIMEOUT:
      return "TIMEOUT (2)";
  }
  return "UNKNOWN";
}

// The interrupt guard is attached at once under its negative key. It is also given to the context
// as a shutdown guard condition, next to the guards that cancel and add_node trigger.
Executor::Executor(const rclcpp::ExecutorOptions & options)
: context_(options.context), interrupt_guard_(std::make_shared<detail::GuardCondition>())
{
  wait_set_.attach(interrupt_guard_->handle(), guard_key(*interrupt_guard_));
  context_->add_shutdown_guard_condition(interrupt_guard_);
}

// Clears the association flag of every node that is still alive, so those nodes can be added to
// another executor. Expired nodes are skipped.
Executor::~Executor()
{
  context_->remove_shutdown_guard_condition(interrupt_guard_);
  std::lock_guard<std::mutex> lock(nodes_mutex_);
  for (const auto & weak : nodes_) {
    if (auto node = weak.lock()) {
      node->get_associated_with_executor_atomic() = false;
    }
  }
}

void Executor::add_node(rclcpp::node_interfaces::NodeBaseInterface::SharedPtr node_ptr, bool notify)
{
  // The atomic exchange checks and claims the node in one step, so two executors adding the same
  // node cannot both succeed.
  if (node_ptr->get_associated_with_executor_atomic().exchange(true)) {
    throw std::runtime_error(
      std::string("Node '") + node_ptr->get_fully_qualified_name() +
      "' has already been added to an executor.");
  }
  {
    std::lock_guard<std::mutex> lock(nodes_mutex_);
    nodes_.push_back(node_ptr);
  }
  // The wait set itself only changes in the next wait_and_execute. notify wakes a blocked wait so
  // that the change happens promptly.
  attachments_stale_ = true;
  if (notify) {
    interrupt_guard_->trigger();
  }
}

void Executor::add_node(std::shared_ptr<rclcpp::Node> node_ptr, bool notify)
{
  add_node(node_ptr->get_node_base_interface(), notify);
}

// Matches by locking each weak pointer. If the node is not found it throws, and the node's
// association flag is left as it was.
void Executor::remove_node(
  rclcpp::node_interfaces::NodeBaseInterface::SharedPtr node_ptr, bool notify)
{
  bool found = false;
  {
    std::lock_guard<std::mutex> lock(nodes_mutex_);
    auto it = std::find_if(nodes_.begin(), nodes_.end(), [&node_ptr](const auto & weak) {
      return weak.lock() == node_ptr;
    });
    if (it != nodes_.end()) {
      nodes_.erase(it);
      found = true;
    }
  }
  if (!found) {
    throw std::runtime_error(
      std::string("Node '") + node_ptr->get_fully_qualified_name() +
      "' needs to be associated with this executor.");
  }
  node_ptr->get_associated_with_executor_atomic() = false;
  attachments_stale_ = true;
  if (notify) {
    interrupt_guard_->trigger();
  }
}

void Executor::remove_node(std::shared_ptr<rclcpp::Node> node_ptr, bool notify)
{
  remove_node(node_ptr->get_node_base_interface(), notify);
}

// The timeout argument is ignored. There is one zero-timeout wait, then everything that is ready
// runs.
void Executor::spin_some(std::chrono::nanoseconds)
{
  if (spinning.exchange(true)) {
    throw std::runtime_error("spin_some() called while already spinning");
  }
  RCPPUTILS_SCOPE_EXIT(this->spinning.store(false));
  wait_and_execute(std::chrono::nanoseconds(0), SIZE_MAX);
}

// Waits up to timeout, then runs at most one timer or executable.
void Executor::spin_once(std::chrono::nanoseconds timeout)
{
  if (spinning.exchange(true)) {
    throw std::runtime_error("spin_once() called while already spinning");
  }
  RCPPUTILS_SCOPE_EXIT(this->spinning.store(false));
  wait_and_execute(timeout, 1);
}

// Clearing spinning stops the running loop between callbacks. The trigger wakes a blocked wait so
// the loop notices.
void Executor::cancel()
{
  spinning = false;
  interrupt_guard_->trigger();
}

// Rebuilds what should be in the wait set from the live nodes and diffs it against what is
// attached. Stale entries are detached, new ones attached, and unchanged ones left alone. Node
// notify guards get negative keys and executable entities get their own handle, matching how
// wait_and_execute decodes keys. Timers are collected again from scratch each time.
void Executor::refresh_attachments()
{
  // Cleared before the rebuild, so an add or remove that happens during it sets the flag again
  // instead of being lost.
  attachments_stale_ = false;
  std::vector<rclcpp::node_interfaces::NodeBaseInterface::SharedPtr> nodes;
  {
    std::lock_guard<std::mutex> lock(nodes_mutex_);
    nodes_.erase(
      std::remove_if(
        nodes_.begin(), nodes_.end(), [](const auto & weak) { return weak.expired(); }),
      nodes_.end());
    for (const auto & weak : nodes_) {
      if (auto node = weak.lock()) {
        nodes.push_back(node);
      }
    }
  }

  std::unordered_map<int32_t, rclcpp::node_interfaces::NodeBaseInterface::WeakPtr> wanted_nodes;
  std::unordered_map<int32_t, Attached> wanted_executables;
  timers_.clear();
  for (const auto & node : nodes) {
    for (const auto & timer : node->get_timers()) {
      timers_.push_back(timer);
    }
    wanted_nodes.emplace(node->get_notify_guard_condition().handle(), node);
    for (const auto & executable : node->get_executables()) {
      const std::vector<int32_t> entities = executable->wait_entities();
      for (int32_t entity : entities) {
        // Every entity of an executable records the executable's first entity as its turn, so all
        // its entities map to one place in the round-robin order. If two executables share an
        // entity, emplace keeps the first mapping.
        wanted_executables.emplace(entity, Attached{executable, entities.front()});
      }
    }
  }

  // Entities that are gone are detached by DDS already; detaching them again is harmless.
  for (const auto & [handle, weak] : attached_nodes_) {
    if (wanted_nodes.count(handle) == 0) {
      wait_set_.detach(handle);
    }
  }
  for (const auto & [handle, attached] : attached_executables_) {
    if (wanted_executables.count(handle) == 0) {
      wait_set_.detach(handle);
    }
  }
  for (const auto & [handle, weak] : wanted_nodes) {
    if (attached_nodes_.count(handle) == 0) {
      wait_set_.attach(handle, -static_cast<intptr_t>(handle));
    }
  }
  for (const auto & [handle, attached] : wanted_executables) {
    if (attached_executables_.count(handle) == 0) {
      wait_set_.attach(handle, handle);
    }
  }
  // Replaced only after the attach calls, so the next refresh diffs against what is actually in
  // the wait set.
  attached_nodes_ = std::move(wanted_nodes);
  attached_executables_ = std::move(wanted_executables);
}

void Executor::wait_and_execute(std::chrono::nanoseconds timeout, size_t max_executions)
{
  if (attachments_stale_) {
    refresh_attachments();
  }
  // The wait is capped by the nearest timer, so timers fire on time even when no entity triggers.
  wait_set_.wait(until_next_timer(timeout), triggered_);
  // Timers run first and count toward max_executions. With spin_once, a due timer therefore uses
  // up the single execution.
  size_t executed = execute_due_timers(max_executions);
  ready_.clear();
  for (intptr_t key : triggered_) {
    if (key < 0) {
      const auto handle = static_cast<int32_t>(-key);
      if (handle == interrupt_guard_->handle()) {
        interrupt_guard_->reset();
      } else if (auto found = attached_nodes_.find(handle); found != attached_nodes_.end()) {
        if (auto node = found->second.lock()) {
          node->get_notify_guard_condition().reset();
        }
      }
      // Any guard trigger marks attachments stale, so the next call rebuilds them.
      attachments_stale_ = true;
      continue;
    }
    auto found = attached_executables_.find(static_cast<int32_t>(key));
    if (found != attached_executables_.end()) {
      ready_.push_back(found->second);
    }
  }
  // One turn per executable, however many of its entities triggered; in turn order, starting
  // after the one that ran last.
  const auto by_turn = [](const Attached & a, const Attached & b) { return a.turn < b.turn; };
  // Example: ready turns 3, 7, 7, 9 with last_turn_ 7. Dedup gives 3, 7, 9, and the rotate at the
  // first turn above 7 gives 9, 3, 7.
  std::sort(ready_.begin(), ready_.end(), by_turn);
  ready_.erase(
    std::unique(
      ready_.begin(),
      ready_.end(),
      [](const Attached & a, const Attached & b) { return a.turn == b.turn; }),
    ready_.end());
  std::rotate(
    ready_.begin(),
    std::upper_bound(ready_.begin(), ready_.end(), Attached{{}, last_turn_}, by_turn),
    ready_.end());
  for (const auto & attached : ready_) {
    // spinning is checked before each callback, so a cancel issued from a callback stops the rest
    // of the round.
    if (executed >= max_executions || !spinning.load()) {
      break;
    }
    // Held strongly only while its own callback runs: alive even if its owner lets go meanwhile,
    // and not run at all once an earlier callback of this round has dropped it.
    if (auto executable = attached.executable.lock(); executable && executable->execute_one()) {
      // Only an executable whose execute_one returned true counts and moves last_turn_.
      ++executed;
      last_turn_ = attached.turn;
    }
  }
}

// Shrinks timeout to the soonest remaining time of any non-canceled timer, clamped at 0. A
// negative (infinite) timeout is replaced by the first live timer's value. Example: a timeout of
// -1 with timers due in 30ms and 10ms gives 10ms.
std::chrono::nanoseconds Executor::until_next_timer(std::chrono::nanoseconds timeout)
{
  for (const auto & weak : timers_) {
    auto timer = weak.lock();
    if (!timer || timer->is_canceled()) {
      continue;
    }
    const auto left = std::max(std::chrono::nanoseconds(0), timer->time_until_trigger());
    if (timeout.count() < 0 || left < timeout) {
      timeout = left;
    }
  }
  return timeout;
}

// Walks timers in the order refresh_attachments collected them. A timer's callback runs only when
// call() returns true.
size_t Executor::execute_due_timers(size_t max_executions)
{
  size_t executed = 0;
  for (const auto & weak : timers_) {
    if (executed >= max_executions || !spinning.load()) {
      break;
    }
    // Held strongly only while its callback runs, as the other executables are.
    if (auto timer = weak.lock(); timer && timer->call()) {
      timer->execute_callback();
      ++executed;
    }
  }
  return executed;
}

}  // namespace rclcpp
