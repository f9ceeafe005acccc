// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rosbag2_compression/sequential_compression_writer.hpp"

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>
#include <string>

#include "zstd_codec.hpp"

namespace rosbag2_compression
{

// The match is case-insensitive; the string is taken by value so it can be uppercased in place, so
// "message" gives MESSAGE. Anything else, including an empty string, gives NONE rather than
// failing.
CompressionMode compression_mode_from_string(std::string compression_mode)
{
  std::transform(
    compression_mode.begin(),
    compression_mode.end(),
    compression_mode.begin(),
    [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (compression_mode == "FILE") {
    return CompressionMode::FILE;
  }
  if (compression_mode == "MESSAGE") {
    return CompressionMode::MESSAGE;
  }
  return CompressionMode::NONE;
}

// The names are upper case, so each one maps back through compression_mode_from_string to the same
// mode.
std::string compression_mode_to_string(CompressionMode compression_mode)
{
  switch (compression_mode) {
    case CompressionMode::FILE:
      return "FILE";
    case CompressionMode::MESSAGE:
      return "MESSAGE";
    case CompressionMode::NONE:
      break;
  }
  return "NONE";
}

SequentialCompressionWriter::SequentialCompressionWriter(
  const CompressionOptions & compression_options)
: compression_options_(compression_options)
{
}

void SequentialCompressionWriter::open(
  const rosbag2_storage::StorageOptions & storage_options,
  const rosbag2_cpp::ConverterOptions & converter_options)
{
  // Options are checked before the base open, so an unsupported choice throws without creating the
  // bag directory.
  if (compression_options_.compression_format != "zstd") {
    throw std::invalid_argument(
      "compression format '" + compression_options_.compression_format +
      "' is not supported (only zstd)");
  }
  if (compression_options_.compression_mode != CompressionMode::MESSAGE) {
    throw std::invalid_argument(
      "compression mode '" + compression_mode_to_string(compression_options_.compression_mode) +
      "' is not supported (only MESSAGE)");
  }
  SequentialWriter::open(storage_options, converter_options);
  // These fields are set only after the base open, which resets the metadata.
  metadata().compression_format = compression_options_.compression_format;
  metadata().compression_mode = compression_mode_to_string(compression_options_.compression_mode);
}

// The caller's message is left as it is. The copy keeps topic and timestamp but gets a freshly
// compressed buffer. Null data is compressed as zero bytes.
std::shared_ptr<const rosbag2_storage::SerializedBagMessage>
SequentialCompressionWriter::prepare_message(
  std::shared_ptr<const rosbag2_storage::SerializedBagMessage> message)
{
  auto compressed = std::make_shared<rosbag2_storage::SerializedBagMessage>(*message);
  const auto & data = message->serialized_data;
  compressed->serialized_data = rosbag2_cpp::detail::zstd_compress(
    data ? data->buffer : nullptr, data ? data->buffer_length : 0);
  return compressed;
}

}  // namespace rosbag2_compression
