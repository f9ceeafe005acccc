// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// Scans published by scan_replay, recorded by `ros2 bag record`, played by `ros2 bag play`:
// every process separate, all over DDS. What is played must be what was published: samples,
// stamps and the publisher's QoS; split and zstd-compressed bags too.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "process_testing/child_process.hpp"
#include "process_testing/temporary_directory.hpp"
#include "rclcpp/detail/builtin_endpoints.hpp"
#include "rclcpp/rclcpp.hpp"
#include "rosbag2_storage/metadata_io.hpp"
#include "sensor_msgs/msg/laser_scan.hpp"

namespace
{

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr int kFrames = 20;

using process_testing::TemporaryDirectory;

/// Scans of one topic as they arrive.
class ScanListener
{
public:
  ScanListener(rclcpp::Node & node, const std::string & topic)
  {
    subscription_ = node.create_subscription<sensor_msgs::msg::LaserScan>(
      topic, rclcpp::QoS(100), [this](sensor_msgs::msg::LaserScan::ConstSharedPtr scan) {
        std::lock_guard<std::mutex> lock(mutex_);
        scans_.push_back(*scan);
      });
  }
  std::vector<sensor_msgs::msg::LaserScan> scans()
  {
    std::lock_guard<std::mutex> lock(mutex_);
    return scans_;
  }
  bool wait_for(size_t count, std::chrono::milliseconds timeout)
  {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (scans().size() < count && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(milliseconds(20));
    }
    return scans().size() >= count;
  }

private:
  rclcpp::Subscription<sensor_msgs::msg::LaserScan>::SharedPtr subscription_;
  std::mutex mutex_;
  std::vector<sensor_msgs::msg::LaserScan> scans_;
};

/// Positions in `sent` of the scans whose stamps are not in `got`.
std::string missing(
  const std::vector<sensor_msgs::msg::LaserScan> & sent,
  const std::vector<sensor_msgs::msg::LaserScan> & got)
{
  std::string positions;
  for (size_t i = 0; i < sent.size(); ++i) {
    const bool played = std::any_of(got.begin(), got.end(), [&](const auto & scan) {
      return scan.header.stamp == sent[i].header.stamp;
    });
    if (!played) {
      positions += (positions.empty() ? "" : ", ") + std::to_string(i);
    }
  }
  return positions;
}

process_testing::Options capturing()
{
  process_testing::Options options;
  options.errors = process_testing::Errors::kCapture;
  return options;
}

/// The QoS of the publisher of `dds_topic` as discovery announces it, once it shows up.
std::optional<rclcpp::QoS> publisher_qos(rclcpp::Node & node, const std::string & dds_topic)
{
  rclcpp::detail::BuiltinEndpointReader publications(
    node.get_node_base_interface()->get_participant(),
    rclcpp::detail::BuiltinEndpointReader::Kind::Publications);
  const auto deadline = std::chrono::steady_clock::now() + seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    for (const auto & endpoint : publications.read_alive()) {
      if (endpoint.topic_name == dds_topic) {
        return endpoint.qos;
      }
    }
    std::this_thread::sleep_for(milliseconds(20));
  }
  return std::nullopt;
}

class ScanBagRoundTrip : public ::testing::Test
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
};

TEST_F(ScanBagRoundTrip, PlayedScansAreThePublishedOnes)
{
  struct Case
  {
    const char * what;
    std::vector<std::string> options;
    size_t min_files;
  };
  const Case cases[] = {
    {"plain", {}, 1},
    {"split", {"--max-bag-size", "40000", "--max-cache-size", "0"}, 3},
    {"zstd", {"--compression-mode", "message", "--compression-format", "zstd"}, 1},
  };
  for (const Case & c : cases) {
    SCOPED_TRACE(c.what);
    TemporaryDirectory directory;
    const std::string bag = (directory.path() / "scans").string();
    auto node = std::make_shared<rclcpp::Node>("round_trip_listener");
    ScanListener live(*node, "/scan");
    ScanListener played(*node, "/played");
    rclcpp::executors::SingleThreadedExecutor executor;
    executor.add_node(node);
    std::thread spinner([&executor]() { executor.spin(); });
    // Also when an assertion leaves the case early: a thread still joinable at its destruction
    // ends the whole test program.
    struct SpinnerStop
    {
      rclcpp::Executor & executor;
      std::thread & spinner;
      ~SpinnerStop()
      {
        executor.cancel();
        spinner.join();
      }
    } stop_spinner{executor, spinner};

    std::vector<std::string> record = {ROS2_EXECUTABLE, "bag", "record", "-o", bag, "/scan"};
    record.insert(record.end(), c.options.begin(), c.options.end());
    process_testing::ChildProcess recorder(record, capturing());
    // Waits for this test's reader and the recorder's before the first scan.
    process_testing::ChildProcess replay(
      {SCAN_REPLAY_EXECUTABLE,
       "--ros-args",
       "-p",
       "topic:=/scan",
       "-p",
       "frames:=" + std::to_string(kFrames),
       "-p",
       "rate_hz:=20.0",
       "-p",
       "subscribers:=2",
       "-p",
       "wait_for_subscriber_s:=30.0"},
      capturing());
    EXPECT_TRUE(recorder.wait_for_output("Subscribed to topic '/scan'", seconds(30)))
      << recorder.output() << recorder.errors();
    EXPECT_EQ(replay.wait_for_exit(seconds(60)), std::optional<int>(0)) << replay.errors();
    EXPECT_TRUE(live.wait_for(kFrames, seconds(10)));
    // The replay ends once every scan is acknowledged, so the recorder has them all: stopped
    // now, it must still write every one.
    recorder.send_signal(SIGINT);
    EXPECT_EQ(recorder.wait_for_exit(seconds(30)), std::optional<int>(0)) << recorder.errors();

    const auto metadata = rosbag2_storage::MetadataIo().read_metadata(bag);
    EXPECT_GE(metadata.files.size(), c.min_files);
    EXPECT_EQ(metadata.message_count, static_cast<uint64_t>(kFrames));
    ASSERT_EQ(metadata.topics_with_message_count.size(), 1U);
    // scan_replay offers keep last 10, reliable, volatile.
    EXPECT_EQ(
      metadata.topics_with_message_count[0].topic_metadata.offered_qos_profiles.rfind(
        "- history: 1\n  depth: 10\n  reliability: 1\n  durability: 2\n", 0),
      0U)
      << metadata.topics_with_message_count[0].topic_metadata.offered_qos_profiles;

    process_testing::ChildProcess player(
      {ROS2_EXECUTABLE, "bag", "play", bag, "--remap", "/scan:=/played", "--delay", "2"},
      capturing());
    const auto qos = publisher_qos(*node, "rt/played");
    ASSERT_TRUE(qos.has_value());
    EXPECT_EQ(qos->reliability(), rclcpp::ReliabilityPolicy::Reliable);
    EXPECT_EQ(qos->durability(), rclcpp::DurabilityPolicy::Volatile);
    EXPECT_EQ(qos->depth(), 10U);
    EXPECT_EQ(player.wait_for_exit(seconds(60)), std::optional<int>(0)) << player.errors();
    EXPECT_TRUE(played.wait_for(kFrames, seconds(5)));

    const auto sent = live.scans();
    const auto got = played.scans();
    ASSERT_EQ(got.size(), sent.size()) << "not played: " << missing(sent, got);
    for (size_t i = 0; i < sent.size(); ++i) {
      EXPECT_EQ(got[i], sent[i]) << "scan " << i;
    }
    EXPECT_EQ(sent.front().ranges.size(), 1081U);
  }
}

}  // namespace
