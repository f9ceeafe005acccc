// SPDX-License-Identifier: Apache-2.0
// brinkwatch_node as a separate process, attacked over DDS while an escalator scan arrives every
// 50 ms. Each attack once froze the guardian or grew its memory without bound; now the guardian
// must keep reporting at the rate the scans come, keep its memory bounded and keep answering.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "brinkwatch_scenes/brinkwatch_scenes.hpp"
#include "brinkwatch_scenes/crafted_scans.hpp"
#include "brinkwatch_scenes/laser_scan.hpp"
#include "lifecycle_msgs/msg/state.hpp"
#include "lifecycle_msgs/srv/get_state.hpp"
#include "process_testing/child_process.hpp"
#include "quorvane_protocol/msg/exception_handle.hpp"
#include "rcl_interfaces/srv/describe_parameters.hpp"
#include "rcl_interfaces/srv/get_parameters.hpp"
#include "rclcpp/detail/raw_endpoints.hpp"
#include "rclcpp/rclcpp.hpp"
#include "rmw_dds_common/msg/participant_entities_info.hpp"
#include "rosidl_typesupport_introspection_cpp/message_type_support_decl.hpp"
#include "sensor_msgs/msg/laser_scan.hpp"

namespace
{

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using quorvane_protocol::msg::ExceptionHandle;
using sensor_msgs::msg::LaserScan;

constexpr auto kStartup = 20s;
constexpr auto kScanPeriod = 50ms;
constexpr int kScansUnderAttack = 100;
// Reports may go missing only where the attack's own scans displace an escalator scan from the
// guardian's one-deep queue.
constexpr double kReportsAtLeast = 0.85;
// What the guardian's memory may grow by under any attack. Before the bounds, the discovery
// flood alone grew it by 180 MB and one oversized request by 70 MB in an optimised build. The
// request must still be read before it is refused: 300,000 names take about 40 MB here, where
// the sanitizer pads every allocation.
constexpr int64_t kGrowthAtMostKiB = 64 * 1024;

/// A 1081-beam scan at the entrance of the demonstration escalator: a nearby feature for the
/// demonstration settings.
LaserScan escalator_scan()
{
  namespace scenes = brinkwatch_scenes;
  const auto escalator = scenes::demo_escalator();
  LaserScan scan;
  scenes::fill_laser_scan(
    scenes::cast_scan(
      scenes::escalator_entrance(escalator),
      scenes::approach(escalator, 0.0, 0.1, 2).front(),
      scenes::lidar_270()),
    scan);
  scan.header.frame_id = "laser";
  return scan;
}

int64_t resident_kib(pid_t pid)
{
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) {
      return std::stoll(line.substr(6));
    }
  }
  return 0;
}

/// What an attack gets to work with: its own node in the test's context, and a flag that says
/// whether the escalator scans still flow.
struct Attacker
{
  rclcpp::Node::SharedPtr node;
  const std::atomic_bool & scans_flowing;

  std::shared_ptr<rclcpp::detail::DomainParticipant> participant() const
  {
    return node->get_node_base_interface()->get_participant();
  }
};

struct Attack
{
  const char * name;
  std::function<void(Attacker &)> run;
};

/// Scans whose every split peels off a single point: without a work bound each cost the square
/// of its beams (12.5 million distances at this size, the better part of a second here).
void crafted_scans(Attacker & attacker)
{
  LaserScan crafted;
  brinkwatch_scenes::fill_laser_scan(brinkwatch_scenes::peeling_spiral(5000), crafted);
  crafted.header.frame_id = "laser";
  auto publisher = attacker.node->create_publisher<LaserScan>("/filter_scan", rclcpp::QoS(10));
  while (attacker.scans_flowing) {
    publisher->publish(crafted);
    std::this_thread::sleep_for(250ms);
  }
}

/// Bursts of requests from a writer that claims a client but never shows a reply reader: their
/// replies once made the executor wait 100 ms each.
void unanswerable_requests(Attacker & attacker)
{
  using rcl_interfaces::srv::GetParameters;
  rclcpp::detail::EndpointOptions mute_client;
  mute_client.user_data = "clientid= 7.7.7.7.7.7.7.7.7.7.7.7.7.7.7.7;";
  rclcpp::detail::RawWriter flood(
    attacker.participant(),
    "rq/safe_guardian/get_parametersRequest",
    rosidl_typesupport_introspection_cpp::get_message_type_support_handle<GetParameters::Request>(),
    rclcpp::ServicesQoS(rclcpp::KeepLast(1000)),
    mute_client);
  const GetParameters::Request request;
  int64_t sequence = 0;
  for (int burst = 0; burst < 4 && attacker.scans_flowing; ++burst) {
    for (int i = 0; i < 1000; ++i) {
      rclcpp::detail::RequestHeader header;
      header.writer_handle = 1;
      header.sequence_number = ++sequence;
      flood.write(&request, &header);
    }
    std::this_thread::sleep_for(600ms);
  }
}

/// Announcements of 65,000 empty nodes each, every one for a participant that does not exist:
/// they once piled up in the graph cache for good.
void oversized_discovery_announcements(Attacker & attacker)
{
  using rmw_dds_common::msg::ParticipantEntitiesInfo;
  rclcpp::detail::RawWriter announcer(
    attacker.participant(),
    "ros_discovery_info",
    rosidl_typesupport_introspection_cpp::get_message_type_support_handle<
      ParticipantEntitiesInfo>(),
    rclcpp::QoS(rclcpp::KeepLast(1)).reliable().transient_local());
  ParticipantEntitiesInfo announcement;
  announcement.node_entities_info_seq.resize(65000);
  for (auto & node : announcement.node_entities_info_seq) {
    node.node_namespace = "/";
    node.node_name = "n";
  }
  std::mt19937 random(7);
  for (int i = 0; i < 40 && attacker.scans_flowing; ++i) {
    for (auto & byte : announcement.gid.data) {
      byte = static_cast<uint8_t>(random());
    }
    announcer.write(&announcement);
    std::this_thread::sleep_for(100ms);
  }
}

/// One describe_parameters request with 300,000 names: it once took 70 MB to answer with 14 MB.
void oversized_parameter_request(Attacker & attacker)
{
  using rcl_interfaces::srv::DescribeParameters;
  auto client =
    attacker.node->create_client<DescribeParameters>("/safe_guardian/describe_parameters");
  ASSERT_TRUE(client->wait_for_service(5s));
  auto request = std::make_shared<DescribeParameters::Request>();
  request->names.assign(300000, "no_such_parameter");
  auto reply = client->async_send_request(request);
  ASSERT_EQ(
    rclcpp::spin_until_future_complete(attacker.node, reply.future, 10s),
    rclcpp::FutureReturnCode::SUCCESS);
  EXPECT_TRUE(reply.future.get()->descriptors.empty());
}

class UnderAttack : public ::testing::TestWithParam<Attack>
{
protected:
  void SetUp() override
  {
    rclcpp::init(0, nullptr);
    node_ = std::make_shared<rclcpp::Node>("escalator_source");
    scans_ = node_->create_publisher<LaserScan>("/filter_scan", rclcpp::QoS(10));
    reports_ = node_->create_subscription<ExceptionHandle>(
      "/exception_handle", rclcpp::QoS(10), [this](const ExceptionHandle & report) {
        reported_.insert(report.header.stamp.sec);
      });
    executor_.add_node(node_);

    process_testing::Options options;
    options.environment = {{"SPDLOG_STDOUT", "true"}, {"SPDLOG_SYSTEMD", "false"}};
    // The sanitizer's quarantine keeps freed memory resident; a small one leaves the resident
    // size meaning what it means without the sanitizer.
    const char * asan_options = std::getenv("ASAN_OPTIONS");
    options.environment["ASAN_OPTIONS"] =
      std::string(asan_options != nullptr ? asan_options : "") + ":quarantine_size_mb=8";
    guardian_ = std::make_unique<process_testing::ChildProcess>(
      std::vector<std::string>{
        BRINKWATCH_NODE_EXECUTABLE,
        "--ros-args",
        "-p",
        "enable_pub_exception:=true",
        "-p",
        "only_pub_once:=false",
        "-p",
        "line_feature_length:=3.0",
        "-p",
        "unsafe_distance:=2.0"},
      options);
  }

  void TearDown() override
  {
    guardian_.reset();
    executor_.remove_node(node_);
    reports_.reset();
    scans_.reset();
    node_.reset();
    rclcpp::shutdown();
  }

  bool spin_until(const std::function<bool()> & done, std::chrono::milliseconds timeout)
  {
    const auto deadline = Clock::now() + timeout;
    while (!done() && Clock::now() < deadline) {
      executor_.spin_some();
      std::this_thread::sleep_for(5ms);
    }
    return done();
  }

  /// Publishes escalator scans stamped `first`, `first + 1`, ... one per scan period, spinning
  /// between them, and returns how many of them were reported.
  size_t stream_scans(int32_t first, int count)
  {
    auto next = Clock::now();
    for (int32_t stamp = first; stamp < first + count; ++stamp) {
      scan_.header.stamp.sec = stamp;
      scans_->publish(scan_);
      peak_kib_ = std::max(peak_kib_, resident_kib(guardian_->pid()));
      next += kScanPeriod;
      while (Clock::now() < next) {
        executor_.spin_some();
        std::this_thread::sleep_for(2ms);
      }
    }
    spin_until([] { return false; }, 500ms);
    size_t reported = 0;
    for (int32_t stamp = first; stamp < first + count; ++stamp) {
      reported += reported_.count(stamp);
    }
    return reported;
  }

  rclcpp::Node::SharedPtr node_;
  rclcpp::executors::SingleThreadedExecutor executor_;
  rclcpp::Publisher<LaserScan>::SharedPtr scans_;
  rclcpp::Subscription<ExceptionHandle>::SharedPtr reports_;
  std::set<int32_t> reported_;
  std::unique_ptr<process_testing::ChildProcess> guardian_;
  LaserScan scan_{escalator_scan()};
  int64_t peak_kib_{0};
};

TEST_P(UnderAttack, GuardianKeepsReportingWithBoundedMemory)
{
  ASSERT_TRUE(spin_until(
    [&] { return scans_->get_subscription_count() == 1 && reports_->get_publisher_count() == 1; },
    kStartup))
    << guardian_->output();
  // Warm up: the scans are reported before the attack (the first may go before the report
  // writer has found this reader), and the resident size settles.
  ASSERT_GE(stream_scans(1, 20), 15u) << guardian_->output();
  const int64_t baseline_kib = resident_kib(guardian_->pid());
  peak_kib_ = baseline_kib;

  std::atomic_bool scans_flowing{true};
  auto attacker_node = std::make_shared<rclcpp::Node>("attacker");
  Attacker attacker{attacker_node, scans_flowing};
  std::thread attack([&] { GetParam().run(attacker); });
  const size_t reported = stream_scans(1000, kScansUnderAttack);
  scans_flowing = false;
  attack.join();

  RecordProperty("reported", static_cast<int>(reported));
  RecordProperty("resident_growth_kib", static_cast<int>(peak_kib_ - baseline_kib));
  EXPECT_GE(reported, static_cast<size_t>(kReportsAtLeast * kScansUnderAttack))
    << "of " << kScansUnderAttack << " escalator scans under attack";
  EXPECT_LT(peak_kib_ - baseline_kib, kGrowthAtMostKiB)
    << "resident size " << baseline_kib << " KiB before the attack, " << peak_kib_
    << " KiB at most during it";

  // Still a working lifecycle node afterwards.
  auto get_state = node_->create_client<lifecycle_msgs::srv::GetState>("/safe_guardian/get_state");
  ASSERT_TRUE(get_state->wait_for_service(5s));
  auto state =
    get_state->async_send_request(std::make_shared<lifecycle_msgs::srv::GetState::Request>());
  ASSERT_TRUE(
    spin_until([&] { return state.future.wait_for(0s) == std::future_status::ready; }, 5s));
  EXPECT_EQ(state.future.get()->current_state.id, lifecycle_msgs::msg::State::PRIMARY_STATE_ACTIVE);
  EXPECT_TRUE(guardian_->running());
}

INSTANTIATE_TEST_SUITE_P(
  Attacks,
  UnderAttack,
  ::testing::Values(
    Attack{"CraftedScans", crafted_scans},
    Attack{"UnanswerableRequests", unanswerable_requests},
    Attack{"OversizedDiscoveryAnnouncements", oversized_discovery_announcements},
    Attack{"OversizedParameterRequest", oversized_parameter_request}),
  [](const ::testing::TestParamInfo<Attack> & attack) { return attack.param.name; });

}  // namespace
