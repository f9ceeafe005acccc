// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// Converts a recorded scan log (*.scans.txt) into a rosbag2 bag: one sensor_msgs/LaserScan per
// line on /scan, stamped and stored at the scan's recorded time, so that real scans play into
// the guardian as a robot's recording does.
//
// Usage: scan_log_to_bag LOG BAG [--topic /scan] [--frame-id laser] [--intensity VALUE]

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "brinkwatch_scenes/laser_scan.hpp"
#include "brinkwatch_scenes/scan_log.hpp"
#include "rclcpp/serialization.hpp"
#include "rosbag2_cpp/writer.hpp"
#include "rosbag2_storage/ros_helper.hpp"
#include "sensor_msgs/msg/laser_scan.hpp"

namespace
{

/// Far longer than a line of the widest scanner; a bound on what a broken file makes us hold.
constexpr std::size_t kMaxLineBytes = std::size_t{4} << 20;

constexpr const char * kUsage =
  "usage: scan_log_to_bag LOG BAG [--topic TOPIC] [--frame-id FRAME] [--intensity VALUE]\n"
  "  LOG    a scan log (*.scans.txt): one scan per line\n"
  "  BAG    the bag directory to create (rosbag2, sqlite3)\n"
  "  --topic TOPIC     topic of the scans (default: /scan)\n"
  "  --frame-id FRAME  frame_id of the scans (default: laser)\n"
  "  --intensity VALUE every sample of a log without intensities gets this one (default: none;\n"
  "                    the guardian drops samples without an intensity)\n";

struct Arguments
{
  std::string log;
  std::string bag;
  std::string topic = "/scan";
  std::string frame_id = "laser";
  std::optional<float> intensity;
};

bool parse_arguments(int argc, char ** argv, Arguments & arguments)
{
  std::vector<std::string> positionals;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--intensity" && i + 1 < argc) {
      char * end = nullptr;
      const float value = std::strtof(argv[++i], &end);
      if (end == argv[i] || *end != '\0' || !std::isfinite(value)) {
        return false;
      }
      arguments.intensity = value;
    } else if ((word == "--topic" || word == "--frame-id") && i + 1 < argc) {
      (word == "--topic" ? arguments.topic : arguments.frame_id) = argv[++i];
    } else if (word == "--ros-args") {
      break;  // started by `ros2 run` with ROS arguments: they mean nothing here
    } else if (!word.empty() && word[0] == '-') {
      return false;
    } else {
      positionals.push_back(word);
    }
  }
  if (positionals.size() != 2) {
    return false;
  }
  arguments.log = positionals[0];
  arguments.bag = positionals[1];
  if (arguments.topic.empty() || arguments.topic[0] != '/') {
    arguments.topic = "/" + arguments.topic;
  }
  return true;
}

/// The next line, at most kMaxLineBytes long; false at the end of the file or for a longer line
/// (`too_long` set).
bool read_line(std::istream & in, std::string & line, bool & too_long)
{
  line.clear();
  too_long = false;
  char c = 0;
  bool any = false;
  while (in.get(c)) {
    any = true;
    if (c == '\n') {
      return true;
    }
    if (line.size() == kMaxLineBytes) {
      too_long = true;
      return false;
    }
    line.push_back(c);
  }
  return any;
}

}  // namespace

int main(int argc, char ** argv)
{
  Arguments arguments;
  if (!parse_arguments(argc, argv, arguments)) {
    std::cerr << kUsage;
    return 2;
  }
  std::ifstream log(arguments.log, std::ios::binary);
  if (!log) {
    std::cerr << arguments.log << ": cannot be opened\n";
    return 1;
  }
  try {
    rosbag2_cpp::Writer writer;
    rosbag2_storage::StorageOptions storage;
    storage.uri = arguments.bag;
    storage.max_cache_size = 1 << 20;
    writer.open(storage);
    // No QoS is known for a scan log: players then use their default.
    writer.create_topic({arguments.topic, "sensor_msgs/msg/LaserScan", "cdr", ""});

    rclcpp::Serialization<sensor_msgs::msg::LaserScan> serialization;
    rclcpp::SerializedMessage serialized;
    std::size_t line_number = 0;
    std::size_t written = 0;
    std::size_t skipped = 0;
    std::string line;
    bool too_long = false;
    while (read_line(log, line, too_long)) {
      ++line_number;
      std::string error;
      const auto logged = brinkwatch_scenes::parse_scan_log_line(line, error);
      if (logged && !(logged->stamp >= 0.0 && logged->stamp < 2147483648.0)) {
        error = "stamp " + std::to_string(logged->stamp) + " s is outside a ROS time";
      }
      if (!error.empty()) {
        std::cerr << arguments.log << ":" << line_number << ": skipped: " << error << "\n";
        ++skipped;
        continue;
      }
      sensor_msgs::msg::LaserScan scan;
      brinkwatch_scenes::fill_laser_scan(logged->scan, scan);
      if (arguments.intensity && scan.intensities.empty()) {
        scan.intensities.assign(scan.ranges.size(), *arguments.intensity);
      }
      const auto stamp_ns = static_cast<int64_t>(std::llround(logged->stamp * 1e9));
      scan.header.stamp.sec = static_cast<int32_t>(stamp_ns / 1000000000);
      scan.header.stamp.nanosec = static_cast<uint32_t>(stamp_ns % 1000000000);
      scan.header.frame_id = arguments.frame_id;
      serialization.serialize_message(&scan, &serialized);

      auto message = std::make_shared<rosbag2_storage::SerializedBagMessage>();
      message->topic_name = arguments.topic;
      message->time_stamp = stamp_ns;
      const auto & bytes = serialized.get_rcl_serialized_message();
      message->serialized_data =
        rosbag2_storage::make_serialized_message(bytes.buffer, bytes.buffer_length);
      writer.write(message);
      ++written;
    }
    if (too_long) {
      std::cerr << arguments.log << ":" << line_number + 1 << ": a line longer than "
                << kMaxLineBytes << " bytes: not a scan log\n";
      return 1;
    }
    writer.close();
    std::cout << "wrote " << written << " scans of " << arguments.log << " to " << arguments.bag
              << " on " << arguments.topic;
    if (skipped > 0) {
      std::cout << " (" << skipped << " malformed lines skipped)";
    }
    std::cout << "\n";
  } catch (const std::exception & error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  return 0;
}
