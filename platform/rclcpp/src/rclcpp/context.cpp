// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rclcpp/context.hpp"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "arguments.hpp"
#include "rclcpp/detail/domain_participant.hpp"
#include "rclcpp/detail/wait_set.hpp"
#include "rclcpp/exceptions.hpp"

namespace rclcpp
{

namespace
{

// Holds weak pointers only, so registration never keeps a context alive. Expired entries are
// pruned in Context::init.
struct ContextRegistry
{
  std::mutex mutex;
  std::vector<std::weak_ptr<Context>> contexts;
};

ContextRegistry & context_registry()
{
  static ContextRegistry registry;
  return registry;
}

}  // namespace

InitOptions & InitOptions::set_domain_id(size_t domain_id)
{
  domain_id_ = domain_id;
  return *this;
}

size_t InitOptions::get_domain_id() const
{
  // A domain id set through set_domain_id takes precedence over the one read from the environment.
  return domain_id_ ? *domain_id_ : detail::participant_settings_from_environment().domain_id;
}

InitOptions & InitOptions::auto_initialize_logging(bool initialize_logging)
{
  initialize_logging_ = initialize_logging;
  return *this;
}

Context::Context() : global_arguments_(std::make_shared<detail::RosArguments>())
{
}

Context::~Context() = default;

void Context::init(int argc, char const * const * argv, const InitOptions & init_options)
{
  std::vector<std::string> arguments;
  for (int i = 0; i < argc && argv != nullptr; ++i) {
    arguments.emplace_back(argv[i]);
  }
  // Arguments are parsed before the lock is taken, so a malformed command line throws and leaves
  // the context uninitialised.
  auto parsed = std::make_shared<detail::RosArguments>(detail::parse_ros_arguments(arguments));
  init_options.get_domain_id();  // refuse a malformed ROS_DOMAIN_ID before anything starts
  // The log level and outputs are applied before the already-initialized check, so a second init
  // changes them even when it then throws.
  if (parsed->log_level) {
    detail::set_default_log_level(*parsed->log_level);
  }
  detail::set_log_outputs(parsed->stdout_logs, parsed->rosout_logs);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Re-initialisation is refused only while the context is valid. After shutdown() the same
    // context can be initialised again.
    if (valid_) {
      throw ContextAlreadyInitialized();
    }
    valid_ = true;
    init_options_ = init_options;
    global_arguments_ = parsed;
    shutdown_reason_.clear();
  }
  ContextRegistry & registry = context_registry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  registry.contexts.erase(
    std::remove_if(
      registry.contexts.begin(),
      registry.contexts.end(),
      [](const std::weak_ptr<Context> & c) { return c.expired(); }),
    registry.contexts.end());
  // weak_from_this needs the context to be owned by a shared_ptr. Otherwise the stored pointer is
  // empty and get_contexts skips it.
  registry.contexts.push_back(weak_from_this());
}

bool Context::is_valid() const
{
  std::lock_guard<std::mutex> lock(mutex_);
  return valid_;
}

const InitOptions & Context::get_init_options() const
{
  return init_options_;
}

size_t Context::get_domain_id() const
{
  return init_options_.get_domain_id();
}

std::string Context::shutdown_reason() const
{
  std::lock_guard<std::mutex> lock(mutex_);
  return shutdown_reason_;
}

bool Context::shutdown(const std::string & reason)
{
  // Callbacks and guards are copied under the lock and run after it is released. A callback may
  // then call back into this context without deadlocking on the non-recursive mutex.
  std::vector<std::shared_ptr<OnShutdownCallback>> callbacks;
  std::vector<std::shared_ptr<detail::GuardCondition>> guards;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the first shutdown runs callbacks and wakes waiters. Later calls return false.
    if (!valid_) {
      return false;
    }
    valid_ = false;
    shutdown_reason_ = reason;
    callbacks = on_shutdown_callbacks_;
    for (const auto & weak : shutdown_guards_) {
      if (auto guard = weak.lock()) {
        guards.push_back(guard);
      }
    }
  }
  for (const auto & callback : callbacks) {
    (*callback)();
  }
  for (const auto & guard : guards) {
    guard->trigger();
  }
  // This wakes every sleep_for in progress, and each returns false because valid_ is now false.
  sleep_interrupt_.notify_all();
  return true;
}

Context::OnShutdownCallback Context::on_shutdown(OnShutdownCallback callback)
{
  std::lock_guard<std::mutex> lock(mutex_);
  on_shutdown_callbacks_.push_back(std::make_shared<OnShutdownCallback>(callback));
  // The callback is returned as a copy. The registered copy is owned by the shared_ptr stored
  // above.
  return callback;
}

bool Context::sleep_for(const std::chrono::nanoseconds & nanoseconds)
{
  std::unique_lock<std::mutex> lock(mutex_);
  if (!valid_) {
    return false;
  }
  // The predicate guards against spurious wakeups. The return value reports whether the context
  // survived the whole sleep.
  sleep_interrupt_.wait_for(lock, nanoseconds, [this] { return !valid_; });
  return valid_;
}

std::shared_ptr<detail::DomainParticipant> Context::get_participant()
{
  std::lock_guard<std::mutex> lock(mutex_);
  // The participant is created lazily and shared while anyone holds it. Once every holder releases
  // it, the next call creates a new one.
  if (auto participant = participant_.lock()) {
    return participant;
  }
  detail::ParticipantSettings settings = detail::participant_settings_from_environment();
  // The domain id from the init options, or from the environment when none was set, overrides the
  // environment setting. The enclave comes from the --enclave argument.
  settings.domain_id = static_cast<uint32_t>(init_options_.get_domain_id());
  if (global_arguments_->enclave) {
    settings.enclave = *global_arguments_->enclave;
  }
  auto participant = std::make_shared<detail::DomainParticipant>(settings);
  participant_ = participant;
  return participant;
}

const detail::RosArguments & Context::get_global_arguments() const
{
  return *global_arguments_;
}

void Context::add_shutdown_guard_condition(const std::shared_ptr<detail::GuardCondition> & guard)
{
  std::lock_guard<std::mutex> lock(mutex_);
  shutdown_guards_.push_back(guard);
}

void Context::remove_shutdown_guard_condition(const std::shared_ptr<detail::GuardCondition> & guard)
{
  std::lock_guard<std::mutex> lock(mutex_);
  // Expired entries are pruned along with the given guard.
  shutdown_guards_.erase(
    std::remove_if(
      shutdown_guards_.begin(),
      shutdown_guards_.end(),
      [&guard](const std::weak_ptr<detail::GuardCondition> & weak) {
        auto locked = weak.lock();
        return !locked || locked == guard;
      }),
    shutdown_guards_.end());
}

std::vector<Context::SharedPtr> get_contexts()
{
  ContextRegistry & registry = context_registry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  std::vector<Context::SharedPtr> contexts;
  for (const auto & weak : registry.contexts) {
    if (auto context = weak.lock()) {
      contexts.push_back(context);
    }
  }
  return contexts;
}

namespace contexts
{
Context::SharedPtr get_global_default_context()
{
  // The default context is created once, on first call. Function-local static initialisation is
  // thread-safe, and it is not initialised here.
  static Context::SharedPtr context = Context::make_shared();
  return context;
}
}  // namespace contexts

}  // namespace rclcpp
