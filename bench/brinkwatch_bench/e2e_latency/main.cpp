// SPDX-License-Identifier: Apache-2.0
// End-to-end latency of the guardian: from writing a 1081-beam scan that holds a nearby escalator
// feature to receiving its ExceptionHandle in this process. Less the guardian's own handling of
// the same scan (conversion and detection, timed here in-process), what remains is what the
// runtime adds: it is set next to two of Cyclone's own one-way hops (half of ddsperf's ping-pong
// round trip), one of the scan's size and one of the report's, measured in the same run.
//
//   e2e_latency BRINKWATCH_NODE_EXECUTABLE
//
// Figures go to standard output as "name value" lines; everything else to standard error.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "brinkfinder/brinkfinder.hpp"
#include "brinkwatch/utils.hpp"
#include "brinkwatch_scenes/brinkwatch_scenes.hpp"
#include "brinkwatch_scenes/laser_scan.hpp"
#include "process_testing/child_process.hpp"
#include "quorvane_protocol/msg/exception_handle.hpp"
#include "rclcpp/rclcpp.hpp"
#include "sensor_msgs/msg/laser_scan.hpp"
#include "support/bench_output.hpp"
#include "support/bench_scan.hpp"
#include "support/ddsperf_pingpong.hpp"
#include "support/latency_summary.hpp"

namespace
{

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 3;
constexpr std::size_t kWarmup = 100;
constexpr std::size_t kSamples = 1000;

/// A 270 degree scan taken at the entrance of the demo escalator, where its edges count as near.
sensor_msgs::msg::LaserScan scan_at_the_entrance()
{
  namespace scenes = brinkwatch_scenes;
  const auto escalator = scenes::demo_escalator();
  const auto pose = scenes::approach(escalator, 0.0, 0.1, 2).front();
  sensor_msgs::msg::LaserScan scan;
  scenes::fill_laser_scan(
    scenes::cast_scan(scenes::escalator_entrance(escalator), pose, scenes::lidar_270()), scan);
  scan.header.frame_id = "laser";
  return scan;
}

/// The guardian's own handling of `scan` with the demonstration settings, the median of many runs
/// in this process: the scan turned into points as the guardian does, then the detector.
double guardian_handling_us(const sensor_msgs::msg::LaserScan & scan)
{
  namespace scenes = brinkwatch_scenes;
  const scenes::SampleWindow window;
  const auto in_window = [&window](float range, float intensity) {
    return intensity > window.min_intensity && intensity < window.max_intensity &&
           range > window.min_range && range < window.max_range;
  };
  method::Brinkfinder detector(
    scenes::make_record<method::BrinkfinderParam>(scenes::demo_settings()));
  auto message = std::make_shared<sensor_msgs::msg::LaserScan>(scan);
  std::vector<tuw::Point2D> points;
  std::vector<double> times_us;
  for (std::size_t i = 0; i < kWarmup + kSamples; ++i) {
    const auto start = Clock::now();
    points.clear();
    utils::trans_from_scan_to_point(message, points, in_window);
    if (!detector.run(points, nullptr)) {
      throw std::runtime_error("the detector finds no feature in the benchmark scan");
    }
    const std::chrono::duration<double, std::micro> elapsed = Clock::now() - start;
    if (i >= kWarmup) {
      times_us.push_back(elapsed.count());
    }
  }
  return bench_support::summarize(times_us).median_us;
}

/// Writes scans one at a time and times each until its report comes back.
class Feeder
{
public:
  Feeder()
  : node_(std::make_shared<rclcpp::Node>("e2e_latency")),
    publisher_(node_->create_publisher<sensor_msgs::msg::LaserScan>("filter_scan", rclcpp::QoS(1))),
    subscription_(node_->create_subscription<quorvane_protocol::msg::ExceptionHandle>(
      "/exception_handle",
      rclcpp::QoS(10),
      [this](const quorvane_protocol::msg::ExceptionHandle & report) {
        last_report_ = report.header.stamp.sec;
      })),
    scan_(scan_at_the_entrance())
  {
    executor_.add_node(node_);
  }

  void wait_for_guardian()
  {
    const auto deadline = Clock::now() + 20s;
    while (publisher_->get_subscription_count() == 0 || subscription_->get_publisher_count() == 0) {
      if (Clock::now() > deadline) {
        throw std::runtime_error("brinkwatch_node did not come up");
      }
      executor_.spin_once(10ms);
    }
    // A first report proves that the scan holds a feature for the node's parameters.
    if (!feed_one(0)) {
      throw std::runtime_error("brinkwatch_node does not report the benchmark scan");
    }
  }

  std::vector<double> measure(std::size_t warmup, std::size_t samples)
  {
    std::vector<double> latencies_us;
    latencies_us.reserve(samples);
    for (std::size_t i = 0; i < warmup + samples; ++i) {
      const auto start = Clock::now();
      if (!feed_one(static_cast<int32_t>(i + 1))) {
        throw std::runtime_error("a report went missing");
      }
      const std::chrono::duration<double, std::micro> latency = Clock::now() - start;
      if (i >= warmup) {
        latencies_us.push_back(latency.count());
      }
    }
    return latencies_us;
  }

private:
  // Each scan carries its sequence number as stamp; the report copies the stamp.
  bool feed_one(int32_t sequence)
  {
    scan_.header.stamp.sec = sequence;
    publisher_->publish(scan_);
    const auto deadline = Clock::now() + 2s;
    while (last_report_ != sequence) {
      if (Clock::now() > deadline) {
        return false;
      }
      executor_.spin_once(100ms);
    }
    return true;
  }

  rclcpp::Node::SharedPtr node_;
  rclcpp::executors::SingleThreadedExecutor executor_;
  rclcpp::Publisher<sensor_msgs::msg::LaserScan>::SharedPtr publisher_;
  rclcpp::Subscription<quorvane_protocol::msg::ExceptionHandle>::SharedPtr subscription_;
  sensor_msgs::msg::LaserScan scan_;
  int32_t last_report_{-1};
};

int compare(int argc, char ** argv)
{
  const std::string node_executable = argv[1];
  const auto scan = scan_at_the_entrance();
  const std::size_t scan_bytes = bench_support::serialized_size(scan);
  quorvane_protocol::msg::ExceptionHandle report;
  report.header.frame_id = scan.header.frame_id;
  const std::size_t report_bytes = bench_support::serialized_size(report);
  const double handling_us = guardian_handling_us(scan);

  const auto guardian = bench_support::start_reporting_guardian(argv[1]);

  rclcpp::init(argc, argv);
  std::vector<double> e2e_medians;
  std::vector<double> two_hop_medians;
  {
    Feeder feeder;
    feeder.wait_for_guardian();
    for (int round = 1; round <= kRounds; ++round) {
      e2e_medians.push_back(bench_support::summarize(feeder.measure(kWarmup, kSamples)).median_us);
      double two_hops = 0.0;
      for (const std::size_t bytes : {scan_bytes, report_bytes}) {
        const auto round_trips =
          bench_support::run_ddsperf_pingpong(bench_support::ddsperf_run_from_environment(bytes));
        two_hops += bench_support::summarize(round_trips).median_us / 2.0;
      }
      two_hop_medians.push_back(two_hops);
      std::cerr << "e2e_latency: round " << round << ": scan to report " << e2e_medians.back()
                << " us, ddsperf one-way hops of " << scan_bytes << " and " << report_bytes
                << " bytes " << two_hop_medians.back() << " us" << std::endl;
    }
  }
  rclcpp::shutdown();
  guardian->stop(3000ms);

  const double e2e = *std::min_element(e2e_medians.begin(), e2e_medians.end());
  const double two_hops = *std::min_element(two_hop_medians.begin(), two_hop_medians.end());
  bench_support::print_figure("e2e_latency_us", e2e);
  bench_support::print_figure("guardian_handling_us", handling_us);
  bench_support::print_figure("e2e_overhead_us", e2e - handling_us);
  bench_support::print_figure("ddsperf_two_hops_us", two_hops);
  return 0;
}

}  // namespace

int main(int argc, char ** argv)
{
  if (argc < 2) {
    std::cerr << "usage: e2e_latency BRINKWATCH_NODE_EXECUTABLE" << std::endl;
    return 64;
  }
  try {
    return compare(argc, argv);
  } catch (const std::exception & e) {
    std::cerr << "e2e_latency: " << e.what() << std::endl;
    return 1;
  }
}
