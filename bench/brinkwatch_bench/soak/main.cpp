// SPDX-License-Identifier: Apache-2.0
// The guardian in its own process, fed 1081-beam scans at 40 Hz for a set time: every other scan
// is taken at an escalator entrance (reported every time, only_pub_once off), the rest in an
// empty room, and one parameter request goes to the node every second. What it costs over time:
//   soak_rss_growth_kb     resident size at the end less that after the first tenth (warm-up)
//   soak_cpu_percent       the node's CPU time over the measured span, in % of one core
//   soak_missed_scans      escalator scans that got no report
//   soak_max_latency_us    the longest time from writing an escalator scan to its report
//
//   soak BRINKWATCH_NODE_EXECUTABLE [SECONDS]     (default 60)
//
// Figures go to standard output as "name value" lines; everything else to standard error.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "brinkwatch_scenes/brinkwatch_scenes.hpp"
#include "brinkwatch_scenes/laser_scan.hpp"
#include "process_testing/child_process.hpp"
#include "quorvane_protocol/msg/exception_handle.hpp"
#include "rcl_interfaces/srv/get_parameters.hpp"
#include "rclcpp/rclcpp.hpp"
#include "sensor_msgs/msg/laser_scan.hpp"
#include "support/bench_output.hpp"

namespace
{

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using quorvane_protocol::msg::ExceptionHandle;
using sensor_msgs::msg::LaserScan;

constexpr auto kScanPeriod = 25ms;
constexpr auto kRequestPeriod = 1s;

LaserScan scan_of(const brinkwatch_scenes::World & world, const brinkwatch_scenes::Pose2D & pose)
{
  LaserScan scan;
  brinkwatch_scenes::fill_laser_scan(
    brinkwatch_scenes::cast_scan(world, pose, brinkwatch_scenes::lidar_270()), scan);
  scan.header.frame_id = "laser";
  return scan;
}

/// Resident size in KiB and CPU time (user and system) in seconds of process `pid`.
struct ProcessUsage
{
  int64_t resident_kib = 0;
  double cpu_seconds = 0.0;
};

ProcessUsage usage_of(pid_t pid)
{
  ProcessUsage usage;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) {
      usage.resident_kib = std::stoll(line.substr(6));
    }
  }
  std::ifstream stat_file("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  std::getline(stat_file, stat);
  // Fields after the command name, which is in parentheses and may hold spaces; utime and stime
  // are the 14th and 15th fields of the line, the 12th and 13th after the name.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  uint64_t ticks = 0;
  for (int i = 1; i <= 13 && fields >> field; ++i) {
    if (i >= 12) {
      ticks += std::stoull(field);
    }
  }
  usage.cpu_seconds = static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
  return usage;
}

class Soak
{
public:
  Soak()
  : node_(std::make_shared<rclcpp::Node>("soak")),
    scans_(node_->create_publisher<LaserScan>("filter_scan", rclcpp::QoS(10))),
    reports_(node_->create_subscription<ExceptionHandle>(
      "/exception_handle",
      rclcpp::QoS(10),
      [this](const ExceptionHandle & report) { on_report(report); })),
    parameters_(
      node_->create_client<rcl_interfaces::srv::GetParameters>("/safe_guardian/get_parameters"))
  {
    namespace scenes = brinkwatch_scenes;
    const auto escalator = scenes::demo_escalator();
    escalator_scan_ = scan_of(
      scenes::escalator_entrance(escalator), scenes::approach(escalator, 0.0, 0.1, 2).front());
    room_scan_ = scan_of(scenes::open_room(), {0.0, 0.0, 0.0});
    executor_.add_node(node_);
  }

  void wait_for_guardian()
  {
    const auto deadline = Clock::now() + 20s;
    while (scans_->get_subscription_count() == 0 || reports_->get_publisher_count() == 0 ||
           !parameters_->service_is_ready()) {
      if (Clock::now() > deadline) {
        throw std::runtime_error("brinkwatch_node did not come up");
      }
      executor_.spin_once(10ms);
    }
  }

  /// Feeds scans for `duration`; the usage of process `guardian` is read after the first tenth
  /// and at the end.
  void run(std::chrono::seconds duration, pid_t guardian)
  {
    const auto start = Clock::now();
    const auto warm = start + duration / 10;
    const auto end = start + duration;
    auto next_scan = start;
    auto next_request = start;
    bool warmed_up = false;
    int32_t sequence = 0;
    while (Clock::now() < end) {
      if (!warmed_up && Clock::now() >= warm) {
        warmed_up = true;
        after_warm_up_ = usage_of(guardian);
        warm_up_end_ = Clock::now();
        missed_ = 0;
        max_latency_ = Clock::duration::zero();
      }
      if (Clock::now() >= next_scan) {
        ++sequence;
        const bool escalator = sequence % 2 == 0;
        LaserScan & scan = escalator ? escalator_scan_ : room_scan_;
        scan.header.stamp.sec = sequence;
        if (escalator) {
          expected_[sequence] = Clock::now();
        }
        scans_->publish(scan);
        next_scan += kScanPeriod;
      }
      if (Clock::now() >= next_request) {
        auto request = std::make_shared<rcl_interfaces::srv::GetParameters::Request>();
        request->names = {"unsafe_distance", "line_feature_length"};
        parameters_->async_send_request(request);
        next_request += kRequestPeriod;
      }
      executor_.spin_some();
      std::this_thread::sleep_for(1ms);
      forget_unanswered(200ms);
    }
    // The last reports may still be on their way.
    const auto drain = Clock::now() + 500ms;
    while (Clock::now() < drain) {
      executor_.spin_some();
      std::this_thread::sleep_for(1ms);
    }
    forget_unanswered(Clock::duration::zero());
    at_end_ = usage_of(guardian);
    end_ = Clock::now();
  }

  void print_figures() const
  {
    const std::chrono::duration<double> span = end_ - warm_up_end_;
    bench_support::print_figure(
      "soak_rss_growth_kb",
      static_cast<double>(at_end_.resident_kib - after_warm_up_.resident_kib));
    bench_support::print_figure(
      "soak_cpu_percent",
      100.0 * (at_end_.cpu_seconds - after_warm_up_.cpu_seconds) / span.count());
    bench_support::print_figure("soak_missed_scans", static_cast<double>(missed_));
    bench_support::print_figure(
      "soak_max_latency_us", std::chrono::duration<double, std::micro>(max_latency_).count());
    std::cerr << "soak: " << span.count() << " s measured, resident " << after_warm_up_.resident_kib
              << " -> " << at_end_.resident_kib << " KiB" << std::endl;
  }

private:
  void on_report(const ExceptionHandle & report)
  {
    const auto found = expected_.find(report.header.stamp.sec);
    if (found == expected_.end()) {
      return;
    }
    max_latency_ = std::max(max_latency_, Clock::now() - found->second);
    expected_.erase(found);
  }

  /// Escalator scans whose report has not come within `patience` count as missed.
  void forget_unanswered(Clock::duration patience)
  {
    const auto now = Clock::now();
    for (auto it = expected_.begin(); it != expected_.end() && now - it->second >= patience;) {
      ++missed_;
      it = expected_.erase(it);
    }
  }

  rclcpp::Node::SharedPtr node_;
  rclcpp::executors::SingleThreadedExecutor executor_;
  rclcpp::Publisher<LaserScan>::SharedPtr scans_;
  rclcpp::Subscription<ExceptionHandle>::SharedPtr reports_;
  rclcpp::Client<rcl_interfaces::srv::GetParameters>::SharedPtr parameters_;
  LaserScan escalator_scan_;
  LaserScan room_scan_;
  // Escalator scans written and not yet reported, by stamp, with the time they were written.
  std::map<int32_t, Clock::time_point> expected_;
  uint64_t missed_ = 0;
  Clock::duration max_latency_{};
  ProcessUsage after_warm_up_;
  ProcessUsage at_end_;
  Clock::time_point warm_up_end_;
  Clock::time_point end_;
};

int soak(int argc, char ** argv)
{
  const std::chrono::seconds duration(argc > 2 ? std::stoi(argv[2]) : 60);
  const auto guardian = bench_support::start_reporting_guardian(argv[1]);

  rclcpp::init(argc, argv);
  {
    Soak soak;
    soak.wait_for_guardian();
    std::cerr << "soak: feeding scans at 40 Hz for " << duration.count() << " s" << std::endl;
    soak.run(duration, guardian->pid());
    soak.print_figures();
  }
  rclcpp::shutdown();
  guardian->stop(3000ms);
  return 0;
}

}  // namespace

int main(int argc, char ** argv)
{
  if (argc < 2) {
    std::cerr << "usage: soak BRINKWATCH_NODE_EXECUTABLE [SECONDS]" << std::endl;
    return 64;
  }
  try {
    return soak(argc, argv);
  } catch (const std::exception & e) {
    std::cerr << "soak: " << e.what() << std::endl;
    return 1;
  }
}
