// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROSBAG2_COMPRESSION__SEQUENTIAL_COMPRESSION_WRITER_HPP_
#define ROSBAG2_COMPRESSION__SEQUENTIAL_COMPRESSION_WRITER_HPP_

#include <memory>

#include "rosbag2_compression/compression_options.hpp"
#include "rosbag2_cpp/writers/sequential_writer.hpp"

namespace rosbag2_compression
{

/// A SequentialWriter that stores every message compressed with zstd (mode MESSAGE), recorded in
/// metadata.yaml as rosbag2 does. Mode FILE is refused at open().
class SequentialCompressionWriter : public rosbag2_cpp::writers::SequentialWriter
{
public:
  explicit SequentialCompressionWriter(const CompressionOptions & compression_options);

  void open(
    const rosbag2_storage::StorageOptions & storage_options,
    const rosbag2_cpp::ConverterOptions & converter_options) override;

protected:
  std::shared_ptr<const rosbag2_storage::SerializedBagMessage> prepare_message(
    std::shared_ptr<const rosbag2_storage::SerializedBagMessage> message) override;

private:
  CompressionOptions compression_options_;
};

}  // namespace rosbag2_compression

#endif  // ROSBAG2_COMPRESSION__SEQUENTIAL_COMPRESSION_WRITER_HPP_
