// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROSBAG2_CPP__READER_HPP_
#define ROSBAG2_CPP__READER_HPP_

#include <memory>
#include <string>
#include <vector>

#include "rcutils/time.h"
#include "rosbag2_cpp/converter_options.hpp"
#include "rosbag2_storage/bag_metadata.hpp"
#include "rosbag2_storage/serialized_bag_message.hpp"
#include "rosbag2_storage/storage_filter.hpp"
#include "rosbag2_storage/storage_options.hpp"
#include "rosbag2_storage/topic_metadata.hpp"

namespace rosbag2_cpp
{

/// Reads a bag's messages in time order, file after file, as recorded. Compressed messages
/// (compression mode MESSAGE, zstd) come out decompressed.
///
/// Every failure is a std::runtime_error naming the file: a missing or malformed metadata.yaml,
/// a storage file that is missing, not sqlite, truncated or still locked by its writer, a
/// message that does not decompress or exceeds the size bound.
class Reader
{
public:
  Reader();
  ~Reader();

  Reader(const Reader &) = delete;
  Reader & operator=(const Reader &) = delete;

  /// Opens the bag directory `uri`.
  void open(const std::string & uri);
  void open(
    const rosbag2_storage::StorageOptions & storage_options,
    const ConverterOptions & converter_options = ConverterOptions());
  void close();

  bool has_next();
  std::shared_ptr<rosbag2_storage::SerializedBagMessage> read_next();

  const rosbag2_storage::BagMetadata & get_metadata() const;
  std::vector<rosbag2_storage::TopicMetadata> get_all_topics_and_types() const;

  /// Only these topics from now on.
  void set_filter(const rosbag2_storage::StorageFilter & storage_filter);
  void reset_filter();
  /// The next message read is the first one at or after `timestamp` (ns since the epoch).
  void seek(const rcutils_time_point_value_t & timestamp);

private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rosbag2_cpp

#endif  // ROSBAG2_CPP__READER_HPP_
