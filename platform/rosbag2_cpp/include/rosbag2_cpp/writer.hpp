// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROSBAG2_CPP__WRITER_HPP_
#define ROSBAG2_CPP__WRITER_HPP_

#include <memory>
#include <string>

#include "rosbag2_cpp/converter_options.hpp"
#include "rosbag2_cpp/writer_interfaces/base_writer_interface.hpp"
#include "rosbag2_storage/serialized_bag_message.hpp"
#include "rosbag2_storage/storage_options.hpp"
#include "rosbag2_storage/topic_metadata.hpp"

namespace rosbag2_cpp
{

/// Writes a bag through a writer implementation: a SequentialWriter unless another (e.g.
/// rosbag2_compression::SequentialCompressionWriter) is given. Closes the bag when it goes.
class Writer
{
public:
  explicit Writer(std::unique_ptr<writer_interfaces::BaseWriterInterface> writer_impl = nullptr);
  ~Writer();

  Writer(const Writer &) = delete;
  Writer & operator=(const Writer &) = delete;

  void open(const std::string & uri);
  void open(
    const rosbag2_storage::StorageOptions & storage_options,
    const ConverterOptions & converter_options = ConverterOptions());
  void close();

  void create_topic(const rosbag2_storage::TopicMetadata & topic_with_type);
  void remove_topic(const rosbag2_storage::TopicMetadata & topic_with_type);

  /// The message's topic must have been created.
  void write(std::shared_ptr<const rosbag2_storage::SerializedBagMessage> message);
  /// Creates the topic on first use.
  void write(
    std::shared_ptr<const rosbag2_storage::SerializedBagMessage> message,
    const std::string & topic_name,
    const std::string & type_name,
    const std::string & serialization_format = "cdr");

  writer_interfaces::BaseWriterInterface & get_implementation_handle() const
  {
    return *writer_impl_;
  }

private:
  std::unique_ptr<writer_interfaces::BaseWriterInterface> writer_impl_;
};

}  // namespace rosbag2_cpp

#endif  // ROSBAG2_CPP__WRITER_HPP_
