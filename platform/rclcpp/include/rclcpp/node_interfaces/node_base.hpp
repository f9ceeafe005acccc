// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__NODE_INTERFACES__NODE_BASE_HPP_
#define RCLCPP__NODE_INTERFACES__NODE_BASE_HPP_

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "rclcpp/context.hpp"
#include "rclcpp/node_interfaces/node_base_interface.hpp"
#include "rclcpp/node_options.hpp"
#include "rclcpp/visibility_control.hpp"

namespace rclcpp
{
namespace node_interfaces
{

class RCLCPP_PUBLIC NodeBase : public NodeBaseInterface
{
public:
  RCLCPP_SMART_PTR_ALIASES_ONLY(NodeBase)

  /// Applies the `__node`/`__ns` rules of the node's and (if enabled) the global arguments,
  /// validates the result (InvalidNodeNameError, InvalidNamespaceError) and joins the context's
  /// DDS participant. Throws RCLError when the context is not initialised.
  NodeBase(
    const std::string & node_name,
    const std::string & namespace_,
    rclcpp::Context::SharedPtr context,
    const rclcpp::NodeOptions & node_options);
  ~NodeBase() override;

  const char * get_name() const override;
  const char * get_namespace() const override;
  const char * get_fully_qualified_name() const override;
  rclcpp::Context::SharedPtr get_context() override;
  std::atomic_bool & get_associated_with_executor_atomic() override;
  std::string resolve_topic_or_service_name(
    const std::string & name, bool is_service, bool only_expand = false) const override;
  std::shared_ptr<detail::DomainParticipant> get_participant() const override;
  detail::GuardCondition & get_notify_guard_condition() override;
  void add_executable(const std::shared_ptr<detail::Executable> & executable) override;
  std::vector<std::shared_ptr<detail::Executable>> get_executables() override;
  void add_timer(const std::shared_ptr<rclcpp::TimerBase> & timer) override;
  std::vector<std::shared_ptr<rclcpp::TimerBase>> get_timers() override;

  /// The parameter flags of the global (if used) then the node's own arguments, in order, e.g.
  /// {"-p", "a:=1", "--params-file", "/x.yaml"}.
  const std::vector<std::string> & get_parameter_arguments() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace node_interfaces
}  // namespace rclcpp

#endif  // RCLCPP__NODE_INTERFACES__NODE_BASE_HPP_
