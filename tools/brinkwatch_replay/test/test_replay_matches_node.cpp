// SPDX-License-Identifier: Apache-2.0
// brinkwatch_replay against the running node: the scans of a synthetic approach go to
// brinkwatch_node over DDS, one at a time, and the node's verdict on each (its debug markers and
// reports) must be the replay's verdict on the same scan read from the bag. Every program runs as
// its own process; the parameters are the same for both.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "process_testing/child_process.hpp"
#include "quorvane_protocol/msg/exception_handle.hpp"
#include "rclcpp/rclcpp.hpp"
#include "rclcpp/serialization.hpp"
#include "rosbag2_cpp/reader.hpp"
#include "sensor_msgs/msg/laser_scan.hpp"
#include "visualization_msgs/msg/marker.hpp"

namespace
{

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr int kFrames = 40;
// The segment and pair markers of the detector (ids as it sets them).
constexpr int32_t kSegmentMarkerId = 1;
constexpr int32_t kFeatureMarkerId = 0;

int64_t nanoseconds(const builtin_interfaces::msg::Time & stamp)
{
  return int64_t{stamp.sec} * 1000000000 + int64_t{stamp.nanosec};
}

/// What the node said about one scan.
struct NodeVerdict
{
  std::size_t segments{0};
  std::size_t pairs{0};
  bool reported{false};
};

/// The node's markers and reports, by the stamp of the scan they carry.
class NodeVerdicts
{
public:
  explicit NodeVerdicts(rclcpp::Node & node)
  {
    markers_ = node.create_subscription<visualization_msgs::msg::Marker>(
      "/safe_guardian_marker",
      rclcpp::QoS(100),
      [this](visualization_msgs::msg::Marker::ConstSharedPtr marker) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto & verdict = verdicts_[nanoseconds(marker->header.stamp)];
        if (marker->id == kSegmentMarkerId) {
          verdict.segments = marker->points.size() / 2;
          segment_markers_seen_.push_back(nanoseconds(marker->header.stamp));
        } else if (marker->id == kFeatureMarkerId) {
          verdict.pairs = marker->points.size() / 4;
        }
      });
    reports_ = node.create_subscription<quorvane_protocol::msg::ExceptionHandle>(
      "/exception_handle",
      rclcpp::QoS(100),
      [this](quorvane_protocol::msg::ExceptionHandle::ConstSharedPtr report) {
        std::lock_guard<std::mutex> lock(mutex_);
        verdicts_[nanoseconds(report->header.stamp)].reported = true;
      });
  }

  bool connected() const
  {
    return markers_->get_publisher_count() > 0 && reports_->get_publisher_count() > 0;
  }

  /// Waits for the segment marker of the scan stamped \p stamp: the node has handled it.
  bool wait_for_scan(int64_t stamp, std::chrono::milliseconds timeout)
  {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        for (int64_t seen : segment_markers_seen_) {
          if (seen == stamp) {
            return true;
          }
        }
      }
      std::this_thread::sleep_for(milliseconds(2));
    }
    return false;
  }

  std::map<int64_t, NodeVerdict> verdicts()
  {
    std::lock_guard<std::mutex> lock(mutex_);
    return verdicts_;
  }

private:
  rclcpp::Subscription<visualization_msgs::msg::Marker>::SharedPtr markers_;
  rclcpp::Subscription<quorvane_protocol::msg::ExceptionHandle>::SharedPtr reports_;
  std::mutex mutex_;
  std::map<int64_t, NodeVerdict> verdicts_;
  std::vector<int64_t> segment_markers_seen_;
};

std::vector<sensor_msgs::msg::LaserScan> read_scans(const std::string & bag)
{
  rosbag2_cpp::Reader reader;
  reader.open(bag);
  rclcpp::Serialization<sensor_msgs::msg::LaserScan> serialization;
  std::vector<sensor_msgs::msg::LaserScan> scans;
  while (reader.has_next()) {
    rclcpp::SerializedMessage serialized(*reader.read_next()->serialized_data);
    scans.emplace_back();
    serialization.deserialize_message(&serialized, &scans.back());
  }
  return scans;
}

/// One line of scans.csv, split at its commas.
std::vector<std::vector<std::string>> read_csv(const std::string & path)
{
  std::ifstream file(path);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(file, line)) {
    std::vector<std::string> fields;
    std::istringstream items(line);
    std::string field;
    while (std::getline(items, field, ',')) {
      fields.push_back(field);
    }
    rows.push_back(fields);
  }
  return rows;
}

process_testing::Options quiet_guardian()
{
  process_testing::Options options;
  options.errors = process_testing::Errors::kCapture;
  options.environment = {
    {"SPDLOG_STDOUT", "true"}, {"SPDLOG_SYSTEMD", "false"}, {"SPDLOG_LEVEL", "info"}};
  return options;
}

class ReplayMatchesNode : public ::testing::Test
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
    std::string pattern = (fs::temp_directory_path() / "replay_e2e_XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
  }
  void TearDown() override
  {
    std::error_code error;
    fs::remove_all(dir_, error);
  }
  fs::path dir_;
};

TEST_F(ReplayMatchesNode, SameVerdictPerScanAsTheRunningNode)
{
  const std::string bag = (dir_ / "approach").string();
  process_testing::ChildProcess generator(
    {SCAN_REPLAY_EXECUTABLE,
     "--ros-args",
     "-p",
     "bag:=" + bag,
     "-p",
     "topic:=/scan",
     "-p",
     "frames:=" + std::to_string(kFrames)},
    quiet_guardian());
  ASSERT_EQ(generator.wait_for_exit(seconds(60)), std::optional<int>(0)) << generator.output();
  const auto scans = read_scans(bag);
  ASSERT_EQ(scans.size(), static_cast<std::size_t>(kFrames));

  // Reporting on every scan with a feature, and markers for every scan: the node then tells
  // its verdict on each one.
  const std::vector<std::string> parameters{
    "--params-file",
    DEMO_PARAMETERS,
    "-p",
    "scan_topic_name:=/scan",
    "-p",
    "debug:=true",
    "-p",
    "only_pub_once:=false"};

  auto node = std::make_shared<rclcpp::Node>("replay_e2e_source");
  NodeVerdicts verdicts(*node);
  auto publisher = node->create_publisher<sensor_msgs::msg::LaserScan>("/scan", rclcpp::QoS(10));
  rclcpp::executors::SingleThreadedExecutor executor;
  executor.add_node(node);
  std::thread spinner([&executor]() { executor.spin(); });

  std::vector<std::string> node_command{BRINKWATCH_NODE_EXECUTABLE, "--ros-args"};
  node_command.insert(node_command.end(), parameters.begin(), parameters.end());
  process_testing::ChildProcess guardian(node_command, quiet_guardian());
  const auto deadline = std::chrono::steady_clock::now() + seconds(30);
  while ((publisher->get_subscription_count() == 0 || !verdicts.connected()) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(milliseconds(20));
  }
  ASSERT_GT(publisher->get_subscription_count(), 0U) << guardian.output();
  ASSERT_TRUE(verdicts.connected()) << guardian.output();

  // One scan at a time: the node keeps only the newest scan, so the next goes out once the node
  // has answered the last.
  for (const auto & scan : scans) {
    publisher->publish(scan);
    ASSERT_TRUE(verdicts.wait_for_scan(nanoseconds(scan.header.stamp), seconds(10)))
      << "no markers for the scan stamped " << nanoseconds(scan.header.stamp) << "\n"
      << guardian.output();
  }
  // A report follows its markers; the last one a moment later.
  std::this_thread::sleep_for(milliseconds(500));
  EXPECT_EQ(guardian.stop(seconds(10), SIGINT), 0) << guardian.errors();
  executor.cancel();
  spinner.join();

  std::vector<std::string> replay_command{
    BRINKWATCH_REPLAY_EXECUTABLE, bag, "--out", (dir_ / "out").string()};
  replay_command.insert(replay_command.end(), parameters.begin(), parameters.end());
  process_testing::ChildProcess replay(replay_command, quiet_guardian());
  ASSERT_EQ(replay.wait_for_exit(seconds(120)), std::optional<int>(0))
    << replay.output() << replay.errors();
  const auto rows = read_csv((dir_ / "out" / "scans.csv").string());
  ASSERT_EQ(rows.size(), scans.size() + 1) << replay.output();
  const auto & header = rows[0];
  ASSERT_EQ(header.size(), 10U);
  ASSERT_EQ(header[4], "segments");
  ASSERT_EQ(header[6], "pairs");
  ASSERT_EQ(header[7], "nearby_feature");

  const auto node_verdicts = verdicts.verdicts();
  std::size_t hits = 0;
  for (std::size_t i = 0; i < scans.size(); ++i) {
    SCOPED_TRACE("scan " + std::to_string(i));
    const auto & row = rows[i + 1];
    ASSERT_EQ(row.size(), 10U);
    const auto found = node_verdicts.find(nanoseconds(scans[i].header.stamp));
    ASSERT_NE(found, node_verdicts.end());
    const NodeVerdict & seen = found->second;
    const bool replay_hit = row[7] == "1";
    EXPECT_EQ(replay_hit, seen.pairs > 0);
    EXPECT_EQ(replay_hit, seen.reported);
    EXPECT_EQ(row[4], std::to_string(seen.segments));
    EXPECT_EQ(row[6], std::to_string(seen.pairs));
    hits += replay_hit ? 1 : 0;
  }
  // The approach must show both verdicts, or the comparison proves little.
  EXPECT_GT(hits, 0U);
  EXPECT_LT(hits, scans.size());
  EXPECT_NE(
    replay.output().find("scans with a nearby feature: " + std::to_string(hits)), std::string::npos)
    << replay.output();
}

}  // namespace
