// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROSBAG2_COMPRESSION__COMPRESSION_OPTIONS_HPP_
#define ROSBAG2_COMPRESSION__COMPRESSION_OPTIONS_HPP_

#include <cstdint>
#include <string>

namespace rosbag2_compression
{

enum class CompressionMode : uint32_t { NONE = 0, FILE, MESSAGE, LAST_MODE = MESSAGE };

/// "NONE", "FILE" or "MESSAGE" (any case); NONE for anything else.
CompressionMode compression_mode_from_string(std::string compression_mode);
std::string compression_mode_to_string(CompressionMode compression_mode);

struct CompressionOptions
{
  /// "zstd", the only format here.
  std::string compression_format;
  CompressionMode compression_mode = CompressionMode::NONE;
  uint64_t compression_queue_size = 1;
  uint64_t compression_threads = 0;
};

}  // namespace rosbag2_compression

#endif  // ROSBAG2_COMPRESSION__COMPRESSION_OPTIONS_HPP_
