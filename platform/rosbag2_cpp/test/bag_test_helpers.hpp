// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef BAG_TEST_HELPERS_HPP_
#define BAG_TEST_HELPERS_HPP_

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "process_testing/temporary_directory.hpp"
#include "rosbag2_storage/ros_helper.hpp"
#include "rosbag2_storage/serialized_bag_message.hpp"

namespace rosbag2_test
{

namespace fs = std::filesystem;

/// The bags written by ROS 2's own rosbag2 (Humble).
inline fs::path humble_bag(const std::string & name)
{
  return fs::path(ROSBAG2_TEST_BAGS_DIR) / name;
}

/// A fresh directory for the test's bags, removed afterwards.
using process_testing::TemporaryDirectory;

inline std::string read_text(const fs::path & path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void write_text(const fs::path & path, const std::string & text)
{
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

/// A CDR-looking message whose bytes depend on `seed`.
inline std::shared_ptr<rosbag2_storage::SerializedBagMessage> make_message(
  const std::string & topic, int64_t stamp, uint32_t seed, size_t size = 64)
{
  std::vector<uint8_t> bytes(size);
  bytes[0] = 0;
  bytes[1] = 1;
  for (size_t i = 4; i < size; ++i) {
    bytes[i] = static_cast<uint8_t>((size_t{seed} * 31U + i * 7U) & 0xFFU);
  }
  auto message = std::make_shared<rosbag2_storage::SerializedBagMessage>();
  message->topic_name = topic;
  message->time_stamp = stamp;
  message->serialized_data = rosbag2_storage::make_serialized_message(bytes.data(), bytes.size());
  return message;
}

inline std::vector<uint8_t> bytes_of(const rosbag2_storage::SerializedBagMessage & message)
{
  const auto & data = *message.serialized_data;
  return std::vector<uint8_t>(data.buffer, data.buffer + data.buffer_length);
}

}  // namespace rosbag2_test

#endif  // BAG_TEST_HELPERS_HPP_
