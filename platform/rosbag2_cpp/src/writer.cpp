// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rosbag2_cpp/writer.hpp"

#include <memory>
#include <string>
#include <utility>

#include "rosbag2_cpp/writers/sequential_writer.hpp"

namespace rosbag2_cpp
{

// A null implementation falls back to a SequentialWriter, so writer_impl_ is never null and every
// method below dereferences it without checking.
Writer::Writer(std::unique_ptr<writer_interfaces::BaseWriterInterface> writer_impl)
: writer_impl_(writer_impl ? std::move(writer_impl) : std::make_unique<writers::SequentialWriter>())
{
}

Writer::~Writer()
{
  // This also runs after an explicit close(), in which case the implementation's close() is called
  // a second time.
  try {
    writer_impl_->close();
  } catch (const std::exception &) {
    // A destructor cannot report it; close() explicitly to see the error.
  }
}

void Writer::open(const std::string & uri)
{
  // Every option other than the uri keeps its default value.
  rosbag2_storage::StorageOptions options;
  options.uri = uri;
  open(options);
}

void Writer::open(
  const rosbag2_storage::StorageOptions & storage_options,
  const ConverterOptions & converter_options)
{
  writer_impl_->open(storage_options, converter_options);
}

void Writer::close()
{
  writer_impl_->close();
}

void Writer::create_topic(const rosbag2_storage::TopicMetadata & topic_with_type)
{
  writer_impl_->create_topic(topic_with_type);
}

void Writer::remove_topic(const rosbag2_storage::TopicMetadata & topic_with_type)
{
  writer_impl_->remove_topic(topic_with_type);
}

void Writer::write(std::shared_ptr<const rosbag2_storage::SerializedBagMessage> message)
{
  writer_impl_->write(std::move(message));
}

void Writer::write(
  std::shared_ptr<const rosbag2_storage::SerializedBagMessage> message,
  const std::string & topic_name,
  const std::string & type_name,
  const std::string & serialization_format)
{
  // The topic is registered on every call, so create_topic receives this metadata even when the
  // topic already exists.
  rosbag2_storage::TopicMetadata topic;
  topic.name = topic_name;
  topic.type = type_name;
  topic.serialization_format = serialization_format;
  create_topic(topic);
  // A message that already names this topic is written unchanged. Otherwise a copy carries the new
  // name, because message points to const and may be shared with other owners.
  if (message->topic_name == topic_name) {
    write(std::move(message));
    return;
  }
  auto renamed = std::make_shared<rosbag2_storage::SerializedBagMessage>(*message);
  renamed->topic_name = topic_name;
  write(std::move(renamed));
}

}  // namespace rosbag2_cpp
