// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rclcpp/node_interfaces/node_base.hpp"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "arguments.hpp"
#include "names.hpp"
#include "rclcpp/detail/domain_participant.hpp"
#include "rclcpp/detail/executable.hpp"
#include "rclcpp/detail/wait_set.hpp"
#include "rclcpp/exceptions.hpp"
#include "rclcpp/timer.hpp"

namespace rclcpp
{
namespace node_interfaces
{

// Holds the node's identity after remapping, its argument sets and its registered work.
// Executables and timers are held weakly, so registering them never keeps them alive, and
// executables_mutex guards both lists.
struct NodeBase::Impl
{
  rclcpp::Context::SharedPtr context;
  std::shared_ptr<detail::RosArguments> local_arguments;
  bool use_global_arguments = true;
  std::string name;
  std::string namespace_;
  std::string fully_qualified_name;
  std::vector<std::string> parameter_arguments;
  std::shared_ptr<detail::DomainParticipant> participant;
  std::atomic_bool associated_with_executor{false};
  detail::GuardCondition notify_guard_condition;
  std::mutex executables_mutex;
  std::vector<std::weak_ptr<detail::Executable>> executables;
  std::vector<std::weak_ptr<rclcpp::TimerBase>> timers;

  const detail::RosArguments * global_arguments() const
  {
    // This returns null when the node opted out of global arguments. The remap helpers then see
    // only the local set.
    return use_global_arguments ? &context->get_global_arguments() : nullptr;
  }
};

NodeBase::NodeBase(
  const std::string & node_name,
  const std::string & namespace_,
  rclcpp::Context::SharedPtr context,
  const rclcpp::NodeOptions & node_options)
: impl_(std::make_unique<Impl>())
{
  // The context is checked before any argument parsing or name work happens.
  if (!context || !context->is_valid()) {
    throw exceptions::RCLError(
      "the given context is not valid, either rclcpp::init() was not called or "
      "rclcpp::shutdown() was called");
  }
  impl_->context = context;
  impl_->use_global_arguments = node_options.use_global_arguments();
  impl_->local_arguments =
    std::make_shared<detail::RosArguments>(detail::parse_ros_arguments(node_options.arguments()));
  const detail::RosArguments * local = impl_->local_arguments.get();
  const detail::RosArguments * global = impl_->global_arguments();

  // The name is validated twice: once as given, so a bad name is rejected even if a remap rule
  // would replace it, and once after remapping, so a rule cannot produce an invalid name.
  if (auto error = names::validate_node_name(node_name)) {
    throw exceptions::InvalidNodeNameError(node_name.c_str(), error->message.c_str(), error->index);
  }
  impl_->name = detail::remap_node_name(local, global, node_name);
  if (auto error = names::validate_node_name(impl_->name)) {
    throw exceptions::InvalidNodeNameError(
      impl_->name.c_str(), error->message.c_str(), error->index);
  }
  // Namespace remap rules are looked up by the original node_name, not the remapped one. A match
  // replaces the constructor's namespace, and normalizing before validation turns "robot" into
  // "/robot".
  const auto remapped_namespace = detail::remap_namespace(local, global, node_name);
  impl_->namespace_ = names::normalize_namespace(remapped_namespace.value_or(namespace_));
  if (auto error = names::validate_namespace(impl_->namespace_)) {
    throw exceptions::InvalidNamespaceError(
      impl_->namespace_.c_str(), error->message.c_str(), error->index);
  }
  // Example: namespace "/robot" with name "talker" gives "/robot/talker". In the root namespace
  // the same name gives "/talker".
  impl_->fully_qualified_name =
    impl_->namespace_ == "/" ? "/" + impl_->name : impl_->namespace_ + "/" + impl_->name;

  // Global tokens are appended before local ones, so local tokens come later in the list.
  for (const detail::RosArguments * arguments : {global, local}) {
    if (arguments != nullptr) {
      impl_->parameter_arguments.insert(
        impl_->parameter_arguments.end(),
        arguments->parameter_tokens.begin(),
        arguments->parameter_tokens.end());
    }
  }
  impl_->participant = context->get_participant();
  // The graph entry is keyed by this pointer cast to NodeBaseInterface. The destructor removes it
  // with the same cast, so both must stay identical.
  impl_->participant->graph().add_node(
    static_cast<const NodeBaseInterface *>(this), impl_->namespace_, impl_->name);
}

NodeBase::~NodeBase()
{
  impl_->participant->graph().remove_node(static_cast<const NodeBaseInterface *>(this));
}

const char * NodeBase::get_name() const
{
  return impl_->name.c_str();
}
const char * NodeBase::get_namespace() const
{
  return impl_->namespace_.c_str();
}
const char * NodeBase::get_fully_qualified_name() const
{
  return impl_->fully_qualified_name.c_str();
}
rclcpp::Context::SharedPtr NodeBase::get_context()
{
  return impl_->context;
}
std::atomic_bool & NodeBase::get_associated_with_executor_atomic()
{
  return impl_->associated_with_executor;
}

std::string NodeBase::resolve_topic_or_service_name(
  const std::string & name, bool is_service, bool only_expand) const
{
  const char * kind = is_service ? "service" : "topic";
  // fail always throws, so none of the calls below return after an error. The exception carries
  // the name as the caller wrote it, not the expanded form.
  auto fail = [&](const names::NameError & error) {
    if (is_service) {
      throw exceptions::InvalidServiceNameError(name.c_str(), error.message.c_str(), error.index);
    }
    throw exceptions::InvalidTopicNameError(name.c_str(), error.message.c_str(), error.index);
  };
  // The steps run in order: validate the user form, expand it, remap it unless only_expand is set,
  // then validate the full form. Example: "~/cmd" on node talker in "/robot" becomes
  // "/robot/talker/cmd".
  if (auto error = names::validate_topic_name(name, kind)) {
    fail(*error);
  }
  std::string expanded;
  if (auto error = names::expand_topic_name(name, impl_->name, impl_->namespace_, expanded)) {
    fail(*error);
  }
  if (!only_expand) {
    expanded = detail::remap_name(
      impl_->local_arguments.get(),
      impl_->global_arguments(),
      expanded,
      is_service,
      impl_->name,
      impl_->namespace_);
  }
  if (auto error = names::validate_full_topic_name(expanded, kind)) {
    fail(*error);
  }
  return expanded;
}

std::shared_ptr<detail::DomainParticipant> NodeBase::get_participant() const
{
  return impl_->participant;
}

detail::GuardCondition & NodeBase::get_notify_guard_condition()
{
  return impl_->notify_guard_condition;
}

void NodeBase::add_executable(const std::shared_ptr<detail::Executable> & executable)
{
  {
    std::lock_guard<std::mutex> lock(impl_->executables_mutex);
    auto & list = impl_->executables;
    // Expired entries are pruned on each add, so the list does not keep growing with dead
    // executables.
    list.erase(
      std::remove_if(
        list.begin(),
        list.end(),
        [](const std::weak_ptr<detail::Executable> & e) { return e.expired(); }),
      list.end());
    list.push_back(executable);
  }
  // The guard condition is triggered after the lock is released, which wakes anything waiting on
  // it so the new executable is picked up.
  impl_->notify_guard_condition.trigger();
}

std::vector<std::shared_ptr<detail::Executable>> NodeBase::get_executables()
{
  std::lock_guard<std::mutex> lock(impl_->executables_mutex);
  std::vector<std::shared_ptr<detail::Executable>> alive;
  for (const auto & weak : impl_->executables) {
    // The result is a snapshot of strong references. Expired entries are skipped here but only
    // removed on the next add.
    if (auto executable = weak.lock()) {
      alive.push_back(executable);
    }
  }
  return alive;
}

void NodeBase::add_timer(const std::shared_ptr<rclcpp::TimerBase> & timer)
{
  {
    std::lock_guard<std::mutex> lock(impl_->executables_mutex);
    auto & list = impl_->timers;
    // Expired timers are pruned on each add, in the same way as executables.
    list.erase(
      std::remove_if(
        list.begin(),
        list.end(),
        [](const std::weak_ptr<rclcpp::TimerBase> & t) { return t.expired(); }),
      list.end());
    list.push_back(timer);
  }
  // The trigger wakes anything waiting on the guard condition so the new timer is noticed.
  impl_->notify_guard_condition.trigger();
}

std::vector<std::shared_ptr<rclcpp::TimerBase>> NodeBase::get_timers()
{
  std::lock_guard<std::mutex> lock(impl_->executables_mutex);
  std::vector<std::shared_ptr<rclcpp::TimerBase>> alive;
  for (const auto & weak : impl_->timers) {
    if (auto timer = weak.lock()) {
      alive.push_back(timer);
    }
  }
  return alive;
}

const std::vector<std::string> & NodeBase::get_parameter_arguments() const
{
  // This vector is filled only in the constructor, so the returned reference stays valid and
  // unchanged for the node's lifetime.
  return impl_->parameter_arguments;
}

}  // namespace node_interfaces
}  // namespace rclcpp
