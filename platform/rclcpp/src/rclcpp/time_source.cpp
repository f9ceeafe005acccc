// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "time_source.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "qos_parameters.hpp"
#include "rclcpp/logger.hpp"
#include "rclcpp/time.hpp"

namespace rclcpp
{
namespace detail
{
namespace
{

const char kUseSimTime[] = "use_sim_time";
const char kClockTopic[] = "/clock";

// The wait set reports these keys to tell a clock sample from the stop request.
enum WaitKey : intptr_t { kClockSample = 1, kStop = 2 };

rclcpp::QoS clock_qos()
{
  return rclcpp::QoS(rclcpp::KeepLast(1)).best_effort();
}

}  // namespace

TimeSource::TimeSource(
  rclcpp::node_interfaces::NodeBaseInterface::SharedPtr node_base,
  std::shared_ptr<rclcpp::node_interfaces::NodeParameters> parameters,
  rclcpp::Clock::SharedPtr clock)
: node_base_(std::move(node_base)), parameters_(std::move(parameters)), clock_(std::move(clock))
{
  // An override sets the initial value; automatically declared overrides are already there.
  const ParameterValue value = parameters_->has_parameter(kUseSimTime) ?
                                 parameters_->get_parameter(kUseSimTime).get_parameter_value() :
                                 parameters_->declare_parameter(kUseSimTime, ParameterValue(false));
  // An override of use_sim_time with a non-bool value leaves the clock on system time.
  if (value.get_type() == PARAMETER_BOOL && value.get<bool>()) {
    enable_ros_time();
  }
  // The observer is set after the initial state is applied, so only later parameter changes reach
  // on_parameter_event.
  parameters_->set_event_observer(
    [this](const rcl_interfaces::msg::ParameterEvent & event) { on_parameter_event(event); });
}

TimeSource::~TimeSource()
{
  // The observer is cleared before stopping, so no event can call into a TimeSource that is being
  // destroyed.
  parameters_->set_event_observer(nullptr);
  disable_ros_time();
}

void TimeSource::on_parameter_event(const rcl_interfaces::msg::ParameterEvent & event)
{
  for (const auto * list : {&event.new_parameters, &event.changed_parameters}) {
    for (const auto & parameter : *list) {
      if (parameter.name != kUseSimTime) {
        continue;
      }
      if (parameter.value.type != rcl_interfaces::msg::ParameterType::PARAMETER_BOOL) {
        continue;  // a dynamically typed use_sim_time set to something else changes nothing
      }
      if (parameter.value.bool_value) {
        enable_ros_time();
      } else {
        disable_ros_time();
      }
    }
  }
}

void TimeSource::enable_ros_time()
{
  // Declared before locking: the declaration's own event comes back through on_parameter_event.
  declare_qos_parameters(*parameters_, kClockTopic, "subscription", clock_qos());
  std::lock_guard<std::mutex> lock(mutex_);
  if (ros_time_active_) {
    return;
  }
  // The clock starts at the last received time (zero before any /clock message), so it stops
  // following system time as soon as the switch turns on.
  clock_->set_ros_time(last_received_ns_);
  subscription_ = std::make_shared<ClockSubscription>(
    node_base_.get(), kClockTopic, clock_qos(), [this](const rosgraph_msgs::msg::Clock & message) {
      // The value is kept in last_received_ns_ so a later enable restarts from it.
      last_received_ns_ = rclcpp::Time(message.clock).nanoseconds();
      clock_->set_ros_time(last_received_ns_);
    });
  // stop_ is still triggered from the previous disable, and without this reset the new reader
  // would return at once.
  stop_.reset();
  // The reader thread uses subscription_ and stop_, so both are set up before it starts.
  reader_ = std::thread([this] { read_clock_until_stopped(); });
  ros_time_active_ = true;
}

void TimeSource::disable_ros_time()
{
  std::lock_guard<std::mutex> lock(mutex_);
  if (!ros_time_active_) {
    return;
  }
  stop_.trigger();
  // The reader is joined before subscription_ is reset, because the reader uses subscription_
  // until it returns.
  reader_.join();
  subscription_.reset();
  clock_->disable_ros_time();
  ros_time_active_ = false;
}

void TimeSource::read_clock_until_stopped()
{
  WaitSet wait_set;
  // If either attach fails the thread returns but the switch stays on, so the clock holds its last
  // time until use_sim_time goes false.
  if (
    !wait_set.attach(subscription_->wait_entity(), kClockSample) ||
    !wait_set.attach(stop_.handle(), kStop)) {
    log_message(
      rclcpp::get_logger("rclcpp"),
      Logger::Level::Error,
      "cannot wait for /clock: the clock stays at the last time received");
    return;
  }
  std::vector<intptr_t> triggered;
  while (true) {
    wait_set.wait(std::chrono::nanoseconds(-1), triggered);
    // Stop is checked before draining, so samples still pending when stop fires are not applied.
    for (const intptr_t key : triggered) {
      if (key == kStop) {
        return;
      }
    }
    // This drains every available sample on each wakeup, and each one runs the callback that moves
    // the clock.
    while (subscription_->execute_one()) {
    }
  }
}

}  // namespace detail
}  // namespace rclcpp
