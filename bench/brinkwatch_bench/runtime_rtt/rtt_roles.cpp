// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rtt_roles.hpp"

#include <chrono>
#include <stdexcept>
#include <string>

#include "support/bench_scan.hpp"

namespace runtime_rtt
{
namespace
{

using sensor_msgs::msg::LaserScan;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// One sample in flight at a time, as in ddsperf's ping-pong: reliable, keep-last 1.
rclcpp::QoS ping_pong_qos()
{
  return rclcpp::QoS(1).reliable();
}

constexpr auto kMatchLimit = 30s;
constexpr auto kEchoLimit = 2s;
constexpr int kLostAllowed = 5;

}  // namespace

void run_pong()
{
  auto node = std::make_shared<rclcpp::Node>("rtt_pong");
  auto publisher = node->create_publisher<LaserScan>(kPongTopic, ping_pong_qos());
  auto subscription = node->create_subscription<LaserScan>(
    kPingTopic, ping_pong_qos(), [publisher](LaserScan::ConstSharedPtr scan) {
      publisher->publish(*scan);
    });
  rclcpp::executors::SingleThreadedExecutor executor;
  executor.add_node(node);
  executor.spin();
}

Pinger::Pinger()
: node_(std::make_shared<rclcpp::Node>("rtt_ping")),
  publisher_(node_->create_publisher<LaserScan>(kPingTopic, ping_pong_qos())),
  scan_(bench_support::make_bench_scan())
{
  // The sequence number travels in the stamp; an echo counts only for the scan it answers.
  subscription_ = node_->create_subscription<LaserScan>(
    kPongTopic, ping_pong_qos(), [this](LaserScan::ConstSharedPtr scan) {
      if (scan->header.stamp.sec == awaited_) {
        echoed_at_ = Clock::now();
        awaited_ = -1;
      }
    });
  executor_.add_node(node_);
}

void Pinger::wait_for_pong()
{
  const auto deadline = Clock::now() + kMatchLimit;
  while (publisher_->get_subscription_count() == 0 || subscription_->get_publisher_count() == 0) {
    if (Clock::now() > deadline || !rclcpp::ok()) {
      throw std::runtime_error("no pong process matched within 30 s");
    }
    executor_.spin_once(10ms);
  }
}

bool Pinger::round_trip(double & elapsed_us)
{
  scan_.header.stamp.sec = next_sequence_++;
  awaited_ = scan_.header.stamp.sec;
  const Clock::time_point sent_at = Clock::now();
  publisher_->publish(scan_);
  while (awaited_ >= 0 && rclcpp::ok() && Clock::now() - sent_at < kEchoLimit) {
    executor_.spin_once(kEchoLimit);
  }
  if (awaited_ >= 0) {
    return false;
  }
  elapsed_us = std::chrono::duration<double, std::micro>(echoed_at_ - sent_at).count();
  return true;
}

std::vector<double> Pinger::measure(std::size_t warmup, std::size_t count)
{
  std::vector<double> round_trips_us;
  round_trips_us.reserve(count);
  int lost = 0;
  for (std::size_t i = 0; i < warmup + count; ++i) {
    double elapsed_us = 0.0;
    if (!round_trip(elapsed_us)) {
      // Not measured; the next scan carries a new sequence number, so a late echo is ignored.
      if (++lost > kLostAllowed || !rclcpp::ok()) {
        throw std::runtime_error("the pong process stopped answering");
      }
      continue;
    }
    if (i >= warmup) {
      round_trips_us.push_back(elapsed_us);
    }
  }
  return round_trips_us;
}

}  // namespace runtime_rtt
