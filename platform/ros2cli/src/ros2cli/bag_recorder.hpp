// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROS2CLI__BAG_RECORDER_HPP_
#define ROS2CLI__BAG_RECORDER_HPP_

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "ros2cli/ros_session.hpp"

namespace ros2cli
{

struct RecordOptions
{
  /// The bag's directory; it must not exist yet.
  std::string output;
  /// Fully qualified topics to record, or every topic with `all`.
  std::vector<std::string> topics;
  bool all = false;
  bool include_hidden_topics = false;
  uint64_t max_bag_size = 0;
  uint64_t max_bag_duration_s = 0;
  /// Messages reach the file in transactions of this many bytes: 1 MiB batches nearly as well
  /// as Humble's 100 MiB, without holding minutes of scans in memory that a killed recorder would
  /// lose (the cache is written on the recording thread here, not on a thread of its own).
  uint64_t max_cache_size = uint64_t{1} << 20;
  /// "zstd" with mode "message", or both empty.
  std::string compression_format;
  std::string compression_mode;
  /// How often the graph is checked for the topics to record.
  std::chrono::milliseconds polling_interval{100};
};

/// `ros2 bag record`: subscribes to each wanted topic once it has a publisher and one type (QoS
/// that matches every publisher), stores each message as it arrived with its receive time, and
/// records the publishers' QoS as rosbag2 does. Runs until SIGINT/SIGTERM, then closes the bag
/// (metadata.yaml) and returns 0. Throws CommandError when the bag cannot be created or written.
int record_bag(
  const RecordOptions & options, RosSession & session, std::ostream & out, std::ostream & err);

}  // namespace ros2cli

#endif  // ROS2CLI__BAG_RECORDER_HPP_
