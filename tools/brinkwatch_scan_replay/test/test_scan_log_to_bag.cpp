// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// scan_log_to_bag as a separate process: a recorded log becomes a bag of LaserScans that reads
// back scan for scan, and malformed lines are reported and left out.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "brinkwatch_scenes/scan_log.hpp"
#include "process_testing/child_process.hpp"
#include "process_testing/temporary_directory.hpp"
#include "rclcpp/serialization.hpp"
#include "rosbag2_cpp/reader.hpp"
#include "sensor_msgs/msg/laser_scan.hpp"

namespace
{

namespace fs = std::filesystem;
using std::chrono::seconds;

struct Conversion
{
  // Set to -1 when the converter has not exited within the 120 s wait, a value no check here
  // expects.
  int exit_code;
  std::string out;
  std::string err;
};

// Runs the converter executable with arguments as a child process, captures stdout and stderr, and
// waits up to 120 s for it to exit.
Conversion convert(const std::vector<std::string> & arguments)
{
  std::vector<std::string> argv = {CONVERTER_EXECUTABLE};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  process_testing::Options options;
  options.errors = process_testing::Errors::kCapture;
  process_testing::ChildProcess converter(argv, options);
  const auto code = converter.wait_for_exit(seconds(120));
  return {code.value_or(-1), converter.output(), converter.errors()};
}

// Deserializes every message in the bag in read order. The bag's own timestamp of each message, in
// nanoseconds, is appended to times in step with the returned scans, so the caller passes an empty
// vector.
std::vector<sensor_msgs::msg::LaserScan> read_scans(
  const std::string & bag, std::vector<int64_t> & times)
{
  rosbag2_cpp::Reader reader;
  reader.open(bag);
  // at(0) throws on a bag with no topics, and only the first topic's type is checked.
  EXPECT_EQ(reader.get_all_topics_and_types().at(0).type, "sensor_msgs/msg/LaserScan");
  rclcpp::Serialization<sensor_msgs::msg::LaserScan> serialization;
  std::vector<sensor_msgs::msg::LaserScan> scans;
  while (reader.has_next()) {
    const auto message = reader.read_next();
    EXPECT_EQ(message->topic_name, "/scan");
    const rclcpp::SerializedMessage serialized(*message->serialized_data);
    sensor_msgs::msg::LaserScan scan;
    serialization.deserialize_message(&serialized, &scan);
    scans.push_back(scan);
    times.push_back(message->time_stamp);
  }
  return scans;
}

using process_testing::TemporaryDirectory;

TEST(ScanLogToBag, EveryScanOfARealLogReadsBack)
{
  const fs::path log = fs::path(LASER_LOGS_DIR) / "dpslam_duke_loop5.scans.txt";
  if (!fs::exists(log)) {
    GTEST_SKIP() << "no recorded scans at " << log;
  }
  TemporaryDirectory directory;
  const std::string bag = (directory.path() / "duke").string();
  // The test asserts 551 scans in the bag, and i below indexes bag scans and log lines alike. So
  // every line of this log must parse, in order, or the pairs shift.
  const Conversion run = convert({log.string(), bag, "--frame-id", "base_laser"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("wrote 551 scans"), std::string::npos) << run.out;

  std::vector<int64_t> times;
  const auto scans = read_scans(bag, times);
  ASSERT_EQ(scans.size(), 551U);
  std::ifstream in(log);
  std::string line;
  for (size_t i = 0; i < scans.size() && std::getline(in, line); ++i) {
    std::string error;
    const auto logged = brinkwatch_scenes::parse_scan_log_line(line, error);
    ASSERT_TRUE(logged) << error;
    // Seconds become integer nanoseconds with rounding; for example, 12.5 becomes 12500000000. The
    // bag time and the header stamp must both equal this exactly.
    const int64_t stamp = std::llround(logged->stamp * 1e9);
    EXPECT_EQ(times[i], stamp);
    EXPECT_EQ(
      static_cast<int64_t>(scans[i].header.stamp.sec) * 1000000000 + scans[i].header.stamp.nanosec,
      stamp);
    EXPECT_EQ(scans[i].header.frame_id, "base_laser");
    EXPECT_EQ(scans[i].angle_min, logged->scan.config.angle_min);
    EXPECT_EQ(scans[i].angle_increment, logged->scan.config.angle_increment);
    EXPECT_EQ(scans[i].range_max, logged->scan.config.range_max);
    ASSERT_EQ(scans[i].ranges.size(), logged->scan.ranges.size());
    for (size_t k = 0; k < scans[i].ranges.size(); ++k) {
      const float expected = logged->scan.ranges[k];
      // NaN never compares equal, so a NaN range in the log matches only a NaN in the bag.
      EXPECT_TRUE(
        scans[i].ranges[k] == expected || (std::isnan(expected) && std::isnan(scans[i].ranges[k])));
    }
  }
}

TEST(ScanLogToBag, MalformedLinesAreReportedAndLeftOut)
{
  TemporaryDirectory directory;
  const fs::path log = directory.path() / "broken.scans.txt";
  std::ofstream(log) << "1.0 -1.5 0.5 0.0 8.0 3 1.0 nan 2.0 0\n"
                     << "1.1 -1.5 0.5 0.0 8.0 9 1.0 0\n"
                     << "-5 -1.5 0.5 0.0 8.0 1 1.0 0\n"
                     << "1.2 -1.5 0.5 0.0 8.0 1 4.0 0\n";
  const std::string bag = (directory.path() / "bag").string();
  const Conversion run = convert({log.string(), bag});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.err.find(log.string() + ":2: skipped: range count 9 exceeds"), std::string::npos)
    << run.err;
  EXPECT_NE(run.err.find(log.string() + ":3: skipped: stamp"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("wrote 2 scans"), std::string::npos) << run.out;
  std::vector<int64_t> times;
  EXPECT_EQ(read_scans(bag, times).size(), 2U);

  // Without a bag path the converter must exit with 2. With a log file that does not exist it must
  // exit with 1, and a fresh bag name is used so the existing bag plays no part.
  EXPECT_EQ(convert({log.string()}).exit_code, 2);
  EXPECT_EQ(convert({(directory.path() / "missing").string(), bag + "2"}).exit_code, 1);
  // The bag exists already: refused, not overwritten.
  const Conversion again = convert({log.string(), bag});
  EXPECT_EQ(again.exit_code, 1);
  EXPECT_NE(again.err.find("already exists"), std::string::npos) << again.err;
}

}  // namespace
