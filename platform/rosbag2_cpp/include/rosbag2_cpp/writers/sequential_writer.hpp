// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROSBAG2_CPP__WRITERS__SEQUENTIAL_WRITER_HPP_
#define ROSBAG2_CPP__WRITERS__SEQUENTIAL_WRITER_HPP_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rosbag2_cpp/writer_interfaces/base_writer_interface.hpp"
#include "rosbag2_storage/bag_metadata.hpp"

namespace rosbag2_cpp
{
namespace writers
{

/// Writes a bag as ROS 2 Humble does: sqlite3 files `<dir>_<n>.db3` in the directory `uri`
/// (which must not exist yet), a new file when the size or duration limit is reached, and
/// metadata.yaml (version 5) on close().
class SequentialWriter : public writer_interfaces::BaseWriterInterface
{
public:
  SequentialWriter();
  ~SequentialWriter() override;

  void open(
    const rosbag2_storage::StorageOptions & storage_options,
    const ConverterOptions & converter_options) override;
  void close() override;
  void create_topic(const rosbag2_storage::TopicMetadata & topic_with_type) override;
  void remove_topic(const rosbag2_storage::TopicMetadata & topic_with_type) override;
  void write(std::shared_ptr<const rosbag2_storage::SerializedBagMessage> message) override;

  /// Closes the current file and continues in a new one.
  void split_bagfile();

protected:
  /// The bytes stored for a message; the compressing writer overrides it.
  virtual std::shared_ptr<const rosbag2_storage::SerializedBagMessage> prepare_message(
    std::shared_ptr<const rosbag2_storage::SerializedBagMessage> message);
  rosbag2_storage::BagMetadata & metadata();

private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace writers
}  // namespace rosbag2_cpp

#endif  // ROSBAG2_CPP__WRITERS__SEQUENTIAL_WRITER_HPP_
