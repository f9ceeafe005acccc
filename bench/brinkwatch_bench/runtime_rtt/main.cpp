// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// Round trip of a full LaserScan between two processes through our runtime, next to Cyclone DDS's
// own ddsperf ping-pong with samples of the same size in the same run.
//
//   runtime_rtt            the comparison: starts its own pong process and the ddsperf pairs
//   runtime_rtt pong       echo scans from "bench_ping" to "bench_pong" until stopped
//   runtime_rtt ping       measure against a running pong
//
// Figures go to standard output as "name value" lines; progress to standard error. Domain and
// loopback restriction come from ROS_DOMAIN_ID and ROS_LOCALHOST_ONLY, as for any node, and
// ddsperf is given the same settings.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "process_testing/child_process.hpp"
#include "rclcpp/rclcpp.hpp"
#include "rtt_roles.hpp"
#include "support/bench_output.hpp"
#include "support/bench_scan.hpp"
#include "support/ddsperf_pingpong.hpp"
#include "support/latency_summary.hpp"

namespace
{

using bench_support::LatencySummary;

// On a shared machine the round trip jumps between a quiet level and one several times slower
// for seconds at a time, whenever other work takes the cores. The two measurements therefore
// alternate in short rounds, and each figure is its quietest round's median: both sides are
// compared on an idle machine, whatever else ran during the benchmark.
constexpr int kRounds = 7;
constexpr std::size_t kWarmupRoundTrips = 200;
constexpr std::size_t kRoundTrips = 2000;
constexpr unsigned kDdsperfSeconds = 3;

std::string own_executable()
{
  char path[4096];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) {
    throw std::runtime_error("cannot find this program's own path");
  }
  return std::string(path, static_cast<std::size_t>(length));
}

bench_support::DdsperfRun ddsperf_run_like_this_process(std::size_t sample_bytes, bool waitset)
{
  bench_support::DdsperfRun run = bench_support::ddsperf_run_from_environment(sample_bytes);
  run.seconds = kDdsperfSeconds;
  run.waitset = waitset;
  return run;
}

double ddsperf_median(const bench_support::DdsperfRun & run)
{
  return bench_support::summarize(bench_support::run_ddsperf_pingpong(run)).median_us;
}

int compare(int argc, char ** argv)
{
  const std::size_t sample_bytes = bench_support::serialized_size(bench_support::make_bench_scan());
  const auto listener_run = ddsperf_run_like_this_process(sample_bytes, false);
  const auto waitset_run = ddsperf_run_like_this_process(sample_bytes, true);

  process_testing::Options pong_options;
  pong_options.output = process_testing::Output::kDiscard;
  pong_options.errors = process_testing::Errors::kInherit;
  process_testing::ChildProcess pong({own_executable(), "pong"}, pong_options);
  rclcpp::init(argc, argv);
  std::vector<double> runtime_medians;
  std::vector<double> ddsperf_medians;
  std::vector<double> ddsperf_waitset_medians;
  std::vector<double> all_round_trips;
  {
    runtime_rtt::Pinger pinger;
    pinger.wait_for_pong();
    for (int round = 1; round <= kRounds; ++round) {
      const std::vector<double> round_trips = pinger.measure(kWarmupRoundTrips, kRoundTrips);
      runtime_medians.push_back(bench_support::summarize(round_trips).median_us);
      all_round_trips.insert(all_round_trips.end(), round_trips.begin(), round_trips.end());
      ddsperf_medians.push_back(ddsperf_median(listener_run));
      ddsperf_waitset_medians.push_back(ddsperf_median(waitset_run));
      std::cerr << "runtime_rtt: round " << round << ": runtime " << runtime_medians.back()
                << " us, ddsperf " << ddsperf_medians.back() << " us, ddsperf waitset "
                << ddsperf_waitset_medians.back() << " us" << std::endl;
    }
  }
  rclcpp::shutdown();
  pong.stop(std::chrono::milliseconds(3000));

  const double runtime = *std::min_element(runtime_medians.begin(), runtime_medians.end());
  const double ddsperf = *std::min_element(ddsperf_medians.begin(), ddsperf_medians.end());
  const double ddsperf_waitset =
    *std::min_element(ddsperf_waitset_medians.begin(), ddsperf_waitset_medians.end());
  const LatencySummary pooled = bench_support::summarize(all_round_trips);
  bench_support::print_figure("rtt_sample_bytes", static_cast<double>(sample_bytes));
  bench_support::print_figure("runtime_rtt_us", runtime);
  bench_support::print_figure("runtime_rtt_p90_us", pooled.p90_us);
  bench_support::print_figure("runtime_rtt_p99_us", pooled.p99_us);
  bench_support::print_figure("ddsperf_rtt_us", ddsperf);
  bench_support::print_figure("ddsperf_waitset_rtt_us", ddsperf_waitset);
  bench_support::print_figure("runtime_rtt_ratio", runtime / ddsperf);
  return 0;
}

int ping_only(int argc, char ** argv)
{
  rclcpp::init(argc, argv);
  LatencySummary summary;
  {
    runtime_rtt::Pinger pinger;
    pinger.wait_for_pong();
    summary = bench_support::summarize(pinger.measure(kWarmupRoundTrips, kRoundTrips));
  }
  rclcpp::shutdown();
  bench_support::print_figure("runtime_rtt_us", summary.median_us);
  bench_support::print_figure("runtime_rtt_p90_us", summary.p90_us);
  return 0;
}

int pong_only(int argc, char ** argv)
{
  rclcpp::init(argc, argv);
  runtime_rtt::run_pong();
  rclcpp::shutdown();
  return 0;
}

}  // namespace

int main(int argc, char ** argv)
{
  const std::string mode = argc > 1 ? argv[1] : "";
  try {
    if (mode.empty()) {
      return compare(argc, argv);
    }
    if (mode == "ping") {
      return ping_only(argc, argv);
    }
    if (mode == "pong") {
      return pong_only(argc, argv);
    }
    std::cerr << "usage: runtime_rtt [ping|pong]" << std::endl;
    return 64;
  } catch (const std::exception & e) {
    std::cerr << "runtime_rtt: " << e.what() << std::endl;
    return 1;
  }
}
