// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__CONTEXT_HPP_
#define RCLCPP__CONTEXT_HPP_

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "rclcpp/init_options.hpp"
#include "rclcpp/macros.hpp"
#include "rclcpp/visibility_control.hpp"

namespace rclcpp
{

namespace detail
{
class DomainParticipant;
class GuardCondition;
struct RosArguments;
}  // namespace detail

/// Thrown by Context::init() on a context that is already initialised.
class ContextAlreadyInitialized : public std::runtime_error
{
public:
  ContextAlreadyInitialized() : std::runtime_error("context is already initialized")
  {
  }
};

/// The global state of one ROS "session": the command line's ROS arguments, the DDS participant
/// shared by all its nodes, and the shutdown flag every executor watches.
class RCLCPP_PUBLIC Context : public std::enable_shared_from_this<Context>
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS(Context)

  using OnShutdownCallback = std::function<void()>;

  Context();
  virtual ~Context();

  Context(const Context &) = delete;
  Context & operator=(const Context &) = delete;

  /// Parses the ROS arguments of the command line (`--ros-args ... [--]`). Throws
  /// UnknownROSArgsError for ROS arguments it does not know, RCLInvalidROSArgsError for malformed
  /// ones, ContextAlreadyInitialized if called twice without shutdown().
  virtual void init(
    int argc, char const * const * argv, const rclcpp::InitOptions & init_options = InitOptions());

  bool is_valid() const;
  const rclcpp::InitOptions & get_init_options() const;
  size_t get_domain_id() const;
  std::string shutdown_reason() const;

  /// Invalidates the context, runs the on-shutdown callbacks and wakes every executor and
  /// sleep_for() using it. Returns false if it was not valid.
  virtual bool shutdown(const std::string & reason);

  OnShutdownCallback on_shutdown(OnShutdownCallback callback);

  /// Sleeps unless the context is shut down meanwhile; returns false if interrupted.
  bool sleep_for(const std::chrono::nanoseconds & nanoseconds);

  // ---- used by nodes and executors of this library ----

  /// The DDS participant of this context; created by the first node that asks, deleted when the
  /// last holder lets go.
  std::shared_ptr<detail::DomainParticipant> get_participant();
  /// ROS arguments of the command line given to init().
  const detail::RosArguments & get_global_arguments() const;
  /// Guard conditions triggered on shutdown (executors register theirs while they exist).
  void add_shutdown_guard_condition(const std::shared_ptr<detail::GuardCondition> & guard);
  void remove_shutdown_guard_condition(const std::shared_ptr<detail::GuardCondition> & guard);

private:
  mutable std::mutex mutex_;
  bool valid_ = false;
  InitOptions init_options_;
  std::string shutdown_reason_;
  std::shared_ptr<detail::RosArguments> global_arguments_;
  std::weak_ptr<detail::DomainParticipant> participant_;
  std::vector<std::shared_ptr<OnShutdownCallback>> on_shutdown_callbacks_;
  std::vector<std::weak_ptr<detail::GuardCondition>> shutdown_guards_;
  std::condition_variable sleep_interrupt_;
};

/// All contexts alive in the process (for the signal handler).
RCLCPP_PUBLIC std::vector<Context::SharedPtr> get_contexts();

namespace contexts
{
RCLCPP_PUBLIC Context::SharedPtr get_global_default_context();
}  // namespace contexts

}  // namespace rclcpp

#endif  // RCLCPP__CONTEXT_HPP_
