// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__NODE_INTERFACES__NODE_BASE_INTERFACE_HPP_
#define RCLCPP__NODE_INTERFACES__NODE_BASE_INTERFACE_HPP_

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "rclcpp/context.hpp"
#include "rclcpp/macros.hpp"
#include "rclcpp/visibility_control.hpp"

namespace rclcpp
{
namespace detail
{
class DomainParticipant;
class Executable;
class GuardCondition;
}  // namespace detail

class TimerBase;

namespace node_interfaces
{

/// Identity of a node (name, namespace, context) and what executors need from it.
class RCLCPP_PUBLIC NodeBaseInterface
{
public:
  RCLCPP_SMART_PTR_ALIASES_ONLY(NodeBaseInterface)

  virtual ~NodeBaseInterface() = default;

  virtual const char * get_name() const = 0;
  virtual const char * get_namespace() const = 0;
  virtual const char * get_fully_qualified_name() const = 0;
  virtual rclcpp::Context::SharedPtr get_context() = 0;

  /// Set while an executor holds the node; a node belongs to at most one executor.
  virtual std::atomic_bool & get_associated_with_executor_atomic() = 0;

  /// Expands (and unless `only_expand`, remaps) a topic or service name for this node. Throws
  /// InvalidTopicNameError / InvalidServiceNameError for invalid names.
  virtual std::string resolve_topic_or_service_name(
    const std::string & name, bool is_service, bool only_expand = false) const = 0;

  // ---- Brinkwatch runtime: what endpoints and executors use ----

  /// The DDS participant the node's endpoints live in.
  virtual std::shared_ptr<detail::DomainParticipant> get_participant() const = 0;
  /// Triggered whenever the node gains an executable, so a spinning executor starts waiting
  /// for it.
  virtual detail::GuardCondition & get_notify_guard_condition() = 0;
  /// Registers a subscription, service or client with the node. The node keeps a weak
  /// reference: the executable lives as long as its owner keeps it.
  virtual void add_executable(const std::shared_ptr<detail::Executable> & executable) = 0;
  /// The node's executables that are still alive.
  virtual std::vector<std::shared_ptr<detail::Executable>> get_executables() = 0;
  /// Registers a timer with the node, weakly like an executable.
  virtual void add_timer(const std::shared_ptr<rclcpp::TimerBase> & timer) = 0;
  /// The node's timers that are still alive.
  virtual std::vector<std::shared_ptr<rclcpp::TimerBase>> get_timers() = 0;
};

}  // namespace node_interfaces
}  // namespace rclcpp

#endif  // RCLCPP__NODE_INTERFACES__NODE_BASE_INTERFACE_HPP_
