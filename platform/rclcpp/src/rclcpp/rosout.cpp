// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rosout.hpp"

#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "rclcpp/time.hpp"
#include "rcpputils/scope_exit.hpp"

namespace rclcpp
{
namespace detail
{
namespace
{

struct RosoutRegistry
{
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<RosoutRegistration::LogPublisher>> publishers;
};

RosoutRegistry & rosout_registry()
{
  static RosoutRegistry registry;
  return registry;
}

/// Set while this thread publishes a line on /rosout.
thread_local bool publishing_on_this_thread = false;

}  // namespace

void publish_to_rosout(
  const char * logger_name,
  uint8_t level,
  int64_t stamp_ns,
  const std::string & text,
  const LogLocation & location)
{
  if (publishing_on_this_thread) {
    return;
  }
  publishing_on_this_thread = true;
  auto reset = rcpputils::make_scope_exit([] { publishing_on_this_thread = false; });
  // A copy keeps the publisher alive while it publishes, even if its node goes meanwhile; the
  // registry is not locked while publishing, so a slow publish never holds up other threads.
  std::shared_ptr<RosoutRegistration::LogPublisher> publisher;
  {
    RosoutRegistry & registry = rosout_registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    const auto found = registry.publishers.find(logger_name);
    if (found == registry.publishers.end()) {
      return;
    }
    publisher = found->second;
  }
  rcl_interfaces::msg::Log message;
  message.stamp = rclcpp::Time(stamp_ns);
  message.level = level;
  message.name = logger_name;
  message.msg = text;
  message.file = location.file != nullptr ? location.file : "";
  message.function = location.function != nullptr ? location.function : "";
  message.line = static_cast<uint32_t>(location.line > 0 ? location.line : 0);
  try {
    publisher->publish(message);
  } catch (const std::exception & error) {
    // Reaches the console only: this thread is still marked as publishing.
    static LogThrottle throttle;
    warn_throttled(
      throttle, std::string("failed to publish a log line on /rosout: ") + error.what());
  }
}

RosoutRegistration::RosoutRegistration(
  std::string logger_name, std::shared_ptr<LogPublisher> publisher)
: logger_name_(std::move(logger_name)), publisher_(std::move(publisher))
{
  {
    RosoutRegistry & registry = rosout_registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registered_ = registry.publishers.emplace(logger_name_, publisher_).second;
  }
  if (!registered_) {
    log_message(
      get_logger("rcl.logging_rosout"),
      Logger::Level::Warn,
      "Publisher already registered for provided node name. If this is due to multiple nodes "
      "with the same name then all logs for that logger name will go out over the existing "
      "publisher.");
  }
}

RosoutRegistration::~RosoutRegistration()
{
  if (!registered_) {
    return;
  }
  RosoutRegistry & registry = rosout_registry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  registry.publishers.erase(logger_name_);
}

}  // namespace detail
}  // namespace rclcpp
