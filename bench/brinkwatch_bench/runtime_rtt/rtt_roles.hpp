// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef BRINKWATCH_BENCH__RUNTIME_RTT__RTT_ROLES_HPP_
#define BRINKWATCH_BENCH__RUNTIME_RTT__RTT_ROLES_HPP_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "rclcpp/rclcpp.hpp"
#include "sensor_msgs/msg/laser_scan.hpp"

namespace runtime_rtt
{

constexpr const char * kPingTopic = "bench_ping";
constexpr const char * kPongTopic = "bench_pong";

/// Echoes every scan from "bench_ping" back on "bench_pong" until the process is told to stop
/// (SIGINT/SIGTERM). rclcpp must be initialised.
void run_pong();

/// The measuring side: sends scans on "bench_ping" one at a time, each after the echo of the
/// previous one came back on "bench_pong". rclcpp must be initialised while it exists.
class Pinger
{
public:
  Pinger();

  /// Spins until a pong process has matched both topics. Throws std::runtime_error after 30 s.
  void wait_for_pong();

  /// Round-trip times in microseconds of `count` scans, after `warmup` unmeasured ones. Throws
  /// std::runtime_error if the pong stops answering.
  std::vector<double> measure(std::size_t warmup, std::size_t count);

private:
  /// Sends one scan and spins until its echo is back; false if it did not come back in time.
  bool round_trip(double & elapsed_us);

  rclcpp::Node::SharedPtr node_;
  rclcpp::Publisher<sensor_msgs::msg::LaserScan>::SharedPtr publisher_;
  rclcpp::Subscription<sensor_msgs::msg::LaserScan>::SharedPtr subscription_;
  rclcpp::executors::SingleThreadedExecutor executor_;
  sensor_msgs::msg::LaserScan scan_;
  std::int32_t next_sequence_ = 0;
  /// Sequence number of the scan in flight, -1 once its echo has arrived.
  std::int32_t awaited_ = -1;
  std::chrono::steady_clock::time_point echoed_at_;
};

}  // namespace runtime_rtt

#endif  // BRINKWATCH_BENCH__RUNTIME_RTT__RTT_ROLES_HPP_
