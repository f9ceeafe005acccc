// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// Publish/subscribe between this process and a peer process over DDS.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "peer/test_messages.hpp"
#include "quorvane_protocol/msg/exception_handle.hpp"
#include "rclcpp/rclcpp.hpp"
#include "rclcpp/serialization.hpp"
#include "sensor_msgs/msg/laser_scan.hpp"
#include "support/runtime_fixture.hpp"

namespace
{

using quorvane_protocol::msg::ExceptionHandle;
using namespace std::chrono_literals;

/// A listener node served by one executor for the whole test.
class PubSub : public support::NodeFixture
{
protected:
  PubSub() : NodeFixture("listener")
  {
  }

  void SetUp() override
  {
    NodeFixture::SetUp();
    executor_.add_node(node_);
  }

  void TearDown() override
  {
    executor_.remove_node(node_);
    NodeFixture::TearDown();
  }

  template<typename Predicate>
  bool spin_until(Predicate done, std::chrono::milliseconds timeout = support::kTimeout)
  {
    return NodeFixture::spin_until(executor_, done, timeout);
  }

  rclcpp::executors::SingleThreadedExecutor executor_;
};

TEST_F(PubSub, FullLaserScanArrivesIntactFromAnotherProcess)
{
  std::vector<sensor_msgs::msg::LaserScan> received;
  auto subscription = node_->create_subscription<sensor_msgs::msg::LaserScan>(
    "/scan_1081", rclcpp::QoS(10), [&received](sensor_msgs::msg::LaserScan::ConstSharedPtr scan) {
      received.push_back(*scan);
    });
  support::PeerProcess publisher({"scan_publisher", "/scan_1081", "1081"});
  ASSERT_TRUE(publisher.wait_for_line("ready /scan_1081", support::kTimeout));
  ASSERT_TRUE(spin_until([&] { return received.size() >= 3; }));
  for (const auto & scan : received) {
    // 1081 beams are ~8.7 kB, so each sample crossed the network in several DDSI fragments.
    ASSERT_EQ(scan.ranges.size(), 1081u);
    EXPECT_EQ(scan, peer::make_scan(1081, scan.header.stamp.sec));
  }
  EXPECT_EQ(subscription->get_publisher_count(), 1u);
  EXPECT_EQ(node_->count_publishers("/scan_1081"), 1u);
  EXPECT_EQ(node_->count_subscribers("/scan_1081"), 1u);
}

// A bridge or a recorder knows a topic's type by name only and passes its messages on as they
// travel: the bytes on the wire, not deserialized.
TEST_F(PubSub, GenericSubscriptionHandsOverTheSerializedMessages)
{
  std::vector<std::shared_ptr<rclcpp::SerializedMessage>> received;
  auto subscription = node_->create_generic_subscription(
    "/scan_generic",
    "sensor_msgs/msg/LaserScan",
    rclcpp::QoS(10),
    [&received](std::shared_ptr<rclcpp::SerializedMessage> message) {
      received.push_back(std::move(message));
    });
  EXPECT_STREQ(subscription->get_topic_name(), "/scan_generic");
  support::PeerProcess publisher({"scan_publisher", "/scan_generic", "1081"});
  ASSERT_TRUE(publisher.wait_for_line("ready /scan_generic", support::kTimeout));
  ASSERT_TRUE(spin_until([&] { return received.size() >= 3; }));
  const rclcpp::Serialization<sensor_msgs::msg::LaserScan> serialization;
  for (const auto & message : received) {
    const auto & bytes = message->get_rcl_serialized_message();
    ASSERT_GE(bytes.buffer_length, 4u);
    // CDR, little endian.
    EXPECT_EQ(bytes.buffer[1], 1u);
    sensor_msgs::msg::LaserScan scan;
    serialization.deserialize_message(message.get(), &scan);
    EXPECT_EQ(scan, peer::make_scan(1081, scan.header.stamp.sec));
  }
  EXPECT_EQ(node_->count_subscribers("/scan_generic"), 1u);
  // Each message is the callback's own to keep: none shares its bytes with another.
  EXPECT_NE(
    received[0]->get_rcl_serialized_message().buffer,
    received[1]->get_rcl_serialized_message().buffer);

  EXPECT_THROW(
    node_->create_generic_subscription(
      "/scan_generic", "sensor_msgs/msg/NoSuchScan", rclcpp::QoS(10), [](auto) {}),
    std::runtime_error);
}

TEST_F(PubSub, KeepLastOneHandsABusySubscriberTheNewestSample)
{
  std::vector<int32_t> codes;
  auto subscription = node_->create_subscription<ExceptionHandle>(
    "/burst", rclcpp::QoS(1), [&codes](const ExceptionHandle & m) { codes.push_back(m.code); });
  support::PeerProcess publisher({"burst", "/burst", "50", "reliable"});
  // Not spinning while the peer publishes: this subscriber is busy elsewhere.
  ASSERT_TRUE(publisher.wait_for_line("published", support::kTimeout));
  ASSERT_EQ(publisher.wait_for_exit(support::kTimeout), 0);
  spin_until([&] { return !codes.empty(); }, 2s);
  executor_.spin_some();
  EXPECT_EQ(codes, std::vector<int32_t>{50});
}

TEST_F(PubSub, BestEffortPublisherDoesNotReachReliableSubscription)
{
  std::vector<int32_t> reliable_codes;
  std::vector<int32_t> best_effort_codes;
  auto reliable = node_->create_subscription<ExceptionHandle>(
    "/lossy", rclcpp::QoS(10).reliable(), [&reliable_codes](const ExceptionHandle & m) {
      reliable_codes.push_back(m.code);
    });
  auto best_effort = node_->create_subscription<ExceptionHandle>(
    "/lossy", rclcpp::QoS(10).best_effort(), [&best_effort_codes](const ExceptionHandle & m) {
      best_effort_codes.push_back(m.code);
    });
  support::PeerProcess publisher({"burst", "/lossy", "20", "best_effort"});
  ASSERT_TRUE(publisher.wait_for_line("published", support::kTimeout));
  EXPECT_EQ(reliable->get_publisher_count(), 0u);
  EXPECT_EQ(best_effort->get_publisher_count(), 1u);
  spin_until([&] { return publisher.wait_for_exit(0ms).has_value(); });
  executor_.spin_some();
  EXPECT_TRUE(reliable_codes.empty());
  EXPECT_FALSE(best_effort_codes.empty());
}

// A publisher that must not go before its subscribers have everything (a replay, a recorder's
// source) waits for their acknowledgements; a subscriber that answers nothing holds it up only
// as long as it is told.
TEST_F(PubSub, WaitForAllAckedWaitsForTheSlowestSubscriber)
{
  auto publisher = node_->create_publisher<ExceptionHandle>("/acked", rclcpp::QoS(10).reliable());
  support::PeerProcess listener({"listener", "/acked"});
  ASSERT_TRUE(listener.wait_for_line("ready", support::kTimeout));
  ASSERT_TRUE(spin_until([&] { return publisher->get_subscription_count() == 1; }));
  ExceptionHandle message;
  message.code = 1;
  publisher->publish(message);
  EXPECT_TRUE(publisher->wait_for_all_acked(support::kTimeout));

  listener.send_signal(SIGSTOP);
  ASSERT_TRUE(listener.wait_until_stopped(support::kTimeout));
  message.code = 2;
  publisher->publish(message);
  const auto before = std::chrono::steady_clock::now();
  EXPECT_FALSE(publisher->wait_for_all_acked(300ms));
  EXPECT_GE(std::chrono::steady_clock::now() - before, 300ms);
  EXPECT_FALSE(publisher->wait_for_all_acked(0ms));

  listener.send_signal(SIGCONT);
  EXPECT_TRUE(publisher->wait_for_all_acked(support::kTimeout));
}

TEST_F(PubSub, RemappingAndNamespacesMoveThePeersTopic)
{
  std::vector<int32_t> moved;
  std::vector<int32_t> original;
  auto on_moved = node_->create_subscription<ExceptionHandle>(
    "/robot/talk", 10, [&moved](ExceptionHandle::SharedPtr m) { moved.push_back(m->code); });
  auto on_original = node_->create_subscription<ExceptionHandle>(
    "/chatter", 10, [&original](ExceptionHandle::UniquePtr m) { original.push_back(m->code); });
  support::PeerProcess talker(
    {"talker",
     "chatter",
     "--ros-args",
     "-r",
     "__ns:=/robot",
     "-r",
     "chatter:=talk",
     "-r",
     "__node:=speaker"});
  const auto ready = talker.wait_for_line("ready", support::kTimeout);
  ASSERT_TRUE(ready);
  EXPECT_EQ(*ready, "ready /robot/speaker /robot/talk");
  ASSERT_TRUE(spin_until([&] { return moved.size() >= 3; }));
  EXPECT_TRUE(original.empty());
  EXPECT_EQ(node_->count_publishers("/chatter"), 0u);

  // The graph shows the peer's node under its new name (from its "ros_discovery_info") and the
  // moved topic with its ROS type.
  const auto has_node = [this](const std::string & name) {
    const auto names = node_->get_node_names();
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  ASSERT_TRUE(spin_until([&] { return has_node("/robot/speaker"); }));
  EXPECT_TRUE(has_node("/listener"));
  const auto topics = node_->get_topic_names_and_types();
  ASSERT_EQ(topics.count("/robot/talk"), 1u);
  EXPECT_EQ(
    topics.at("/robot/talk"), std::vector<std::string>{"quorvane_protocol/msg/ExceptionHandle"});
  EXPECT_EQ(topics.count("/chatter"), 1u);  // our own subscription
}

}  // namespace
