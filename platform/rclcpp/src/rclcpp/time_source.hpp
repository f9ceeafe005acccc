// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__TIME_SOURCE_HPP_
#define RCLCPP__TIME_SOURCE_HPP_

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "rcl_interfaces/msg/parameter_event.hpp"
#include "rclcpp/clock.hpp"
#include "rclcpp/detail/wait_set.hpp"
#include "rclcpp/node_interfaces/node_base_interface.hpp"
#include "rclcpp/node_interfaces/node_parameters.hpp"
#include "rclcpp/subscription.hpp"
#include "rosgraph_msgs/msg/clock.hpp"

namespace rclcpp
{
namespace detail
{

/// The node's parameter `use_sim_time` (bool, false unless overridden) and what it switches, as
/// rclcpp's TimeSource has it: while it is true, the node's ROS time clock stands at the time
/// last received on /clock (rosgraph_msgs/msg/Clock, best effort, keep last 1), zero before the
/// first one, and the subscription's QoS shows as "qos_overrides./clock.subscription.*"
/// parameters; while false, the clock follows the system time. /clock is read on a thread of
/// its own, so the clock moves also while the node's executor is busy or not spinning.
class TimeSource
{
public:
  TimeSource(
    rclcpp::node_interfaces::NodeBaseInterface::SharedPtr node_base,
    std::shared_ptr<rclcpp::node_interfaces::NodeParameters> parameters,
    rclcpp::Clock::SharedPtr clock);
  ~TimeSource();

  TimeSource(const TimeSource &) = delete;
  TimeSource & operator=(const TimeSource &) = delete;

private:
  using ClockSubscription = rclcpp::Subscription<rosgraph_msgs::msg::Clock>;

  void on_parameter_event(const rcl_interfaces::msg::ParameterEvent & event);
  void enable_ros_time();
  void disable_ros_time();
  void read_clock_until_stopped();

  rclcpp::node_interfaces::NodeBaseInterface::SharedPtr node_base_;
  std::shared_ptr<rclcpp::node_interfaces::NodeParameters> parameters_;
  rclcpp::Clock::SharedPtr clock_;

  /// Guards the switch between system and simulated time.
  std::mutex mutex_;
  bool ros_time_active_ = false;
  std::shared_ptr<ClockSubscription> subscription_;
  GuardCondition stop_;
  std::thread reader_;
  /// The time of the last /clock message, kept across switches as rclcpp keeps it.
  std::atomic<int64_t> last_received_ns_{0};
};

}  // namespace detail
}  // namespace rclcpp

#endif  // RCLCPP__TIME_SOURCE_HPP_
