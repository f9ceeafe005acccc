// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// Our runtime against an independent ROS 2 style peer on Fast DDS, in both directions. The peer
// shares no code with the runtime; it only follows ROS 2's naming, QoS and CDR rules, so a pass
// means a LaserScan crosses between the two implementations byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fastdds_peer/scan_pattern.hpp"
#include "process_testing/child_process.hpp"
#include "rclcpp/rclcpp.hpp"
#include "sensor_msgs/msg/laser_scan.hpp"

namespace
{

using namespace std::chrono_literals;
using sensor_msgs::msg::LaserScan;
namespace pattern = fastdds_peer::scan_pattern;

constexpr auto kDeliveryLimit = 20s;

/// The Fast DDS peer as a process of its own, with the test's environment (domain, loopback) and
/// its messages in the test log.
class PeerProcess : public process_testing::ChildProcess
{
public:
  explicit PeerProcess(std::vector<std::string> arguments)
  : ChildProcess(with_program(std::move(arguments)), log_to_test_output())
  {
  }

  /// The exit code if the peer has ended, without waiting.
  std::optional<int> poll()
  {
    return wait_for_exit(0ms);
  }

private:
  static std::vector<std::string> with_program(std::vector<std::string> arguments)
  {
    arguments.insert(arguments.begin(), FASTDDS_PEER_EXECUTABLE);
    return arguments;
  }

  static process_testing::Options log_to_test_output()
  {
    process_testing::Options options;
    options.output = process_testing::Output::kInherit;
    options.errors = process_testing::Errors::kInherit;
    return options;
  }
};

class InteropTest : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    rclcpp::init(0, nullptr);
  }
  static void TearDownTestSuite()
  {
    rclcpp::shutdown();
  }

  void SetUp() override
  {
    node_ = std::make_shared<rclcpp::Node>("interop_test");
    executor_.add_node(node_);
  }

  void TearDown() override
  {
    executor_.remove_node(node_);
  }

  template<typename Predicate>
  bool spin_until(Predicate done, std::chrono::nanoseconds limit)
  {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      executor_.spin_once(50ms);
    }
    return done();
  }

  rclcpp::Node::SharedPtr node_;
  rclcpp::executors::SingleThreadedExecutor executor_;
};

struct PeerPublisherCase
{
  const char * name;
  const char * topic;
  std::vector<std::string> peer_flags;
  rclcpp::QoS subscription_qos;
  bool delivered;
};

// Scan drivers on ROS 2 robots run on Fast DDS more often than not. A big-endian robot marks its
// samples so in the encapsulation header, and our reader must swap. Reliability is checked on
// the wire: a best-effort driver must not reach a reliable subscription (the guard's), yet must
// reach a best-effort one.
TEST_F(InteropTest, ScansFromFastDdsPeer)
{
  const std::vector<PeerPublisherCase> cases{
    {"reliable, little endian", "interop_scan_le", {}, rclcpp::QoS(10), true},
    {"reliable, big endian", "interop_scan_be", {"--big-endian"}, rclcpp::QoS(10), true},
    {"best effort to best effort",
     "interop_scan_be_be",
     {"--best-effort"},
     rclcpp::QoS(10).best_effort(),
     true},
    {"best effort to reliable", "interop_scan_be_rel", {"--best-effort"}, rclcpp::QoS(1), false},
  };
  for (const auto & c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<LaserScan> received;
    auto subscription = node_->create_subscription<LaserScan>(
      c.topic, c.subscription_qos, [&received](LaserScan::ConstSharedPtr scan) {
        received.push_back(*scan);
      });

    // When nothing may arrive, the peer's own matching verdict ends the case: it gives up after
    // --wait-s without a matched subscription.
    std::vector<std::string> arguments{
      "pub",
      "--topic",
      c.topic,
      "--count",
      "30",
      "--period-ms",
      "40",
      "--wait-s",
      c.delivered ? "20" : "3"};
    arguments.insert(arguments.end(), c.peer_flags.begin(), c.peer_flags.end());
    PeerProcess peer(arguments);

    if (!c.delivered) {
      std::optional<int> peer_status;
      spin_until([&] { return (peer_status = peer.poll()).has_value(); }, kDeliveryLimit);
      EXPECT_EQ(peer_status, std::optional<int>(2)) << "the peer must find no subscription";
      EXPECT_TRUE(received.empty()) << received.size() << " scans crossed a QoS mismatch";
      EXPECT_EQ(subscription->get_publisher_count(), 0U);
      continue;
    }
    ASSERT_TRUE(spin_until([&received] { return received.size() >= 3; }, kDeliveryLimit))
      << received.size() << " scans arrived from the Fast DDS peer";
    for (const auto & scan : received) {
      EXPECT_EQ(pattern::mismatch(scan), "") << "scan stamped " << scan.header.stamp.sec;
    }
    EXPECT_LT(received[0].header.stamp.sec, received[1].header.stamp.sec)
      << "samples must arrive in publication order";
    EXPECT_EQ(subscription->get_publisher_count(), 1U);
    // A reliable peer exits 0 only after our reader acknowledged everything it sent.
    EXPECT_EQ(peer.wait_for_exit(10s), 0);
  }
}

// A robot's driver publishes "/robot/front/scan"; a node in namespace "/robot/front" subscribing
// to the relative "scan" must land on the same DDS topic, "rt/robot/front/scan".
TEST_F(InteropTest, NamespacedSubscriptionMeetsFullyQualifiedPeerTopic)
{
  auto node = std::make_shared<rclcpp::Node>("interop_ns_test", "/robot/front");
  executor_.add_node(node);
  std::vector<LaserScan> received;
  auto subscription = node->create_subscription<LaserScan>(
    "scan", rclcpp::QoS(10), [&received](LaserScan::ConstSharedPtr scan) {
      received.push_back(*scan);
    });
  PeerProcess peer(
    {"pub",
     "--topic",
     "/robot/front/scan",
     "--count",
     "30",
     "--period-ms",
     "40",
     "--wait-s",
     "20"});

  ASSERT_TRUE(spin_until([&received] { return !received.empty(); }, kDeliveryLimit));
  EXPECT_EQ(pattern::mismatch(received.front()), "");
  executor_.remove_node(node);
}

TEST_F(InteropTest, FastDdsPeerReceivesOurScansIntact)
{
  const std::string topic = "interop_scan_to_peer";
  auto publisher = node_->create_publisher<LaserScan>(topic, rclcpp::QoS(10));
  PeerProcess peer({"sub", "--topic", topic, "--wait-s", "20"});

  // Volatile QoS: keep publishing until the peer has matched and taken one.
  LaserScan scan;
  std::size_t most_subscribers = 0;
  const auto deadline = std::chrono::steady_clock::now() + kDeliveryLimit;
  for (std::uint32_t sequence = 0; !peer.poll() && std::chrono::steady_clock::now() < deadline;
       ++sequence) {
    pattern::fill(scan, sequence);
    publisher->publish(scan);
    most_subscribers = std::max(most_subscribers, publisher->get_subscription_count());
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(most_subscribers, 1U) << "the peer's reader never matched our publisher";
  EXPECT_EQ(peer.wait_for_exit(5s), 0)
    << "the peer exits 1 when the scan differs from the pattern, 2 when none arrived";
}

}  // namespace
