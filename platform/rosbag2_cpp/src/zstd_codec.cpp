// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "zstd_codec.hpp"

#include <zstd.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "rosbag2_storage/ros_helper.hpp"

namespace rosbag2_cpp
{
namespace detail
{
namespace
{

constexpr int kCompressionLevel = 1;

}  // namespace

std::shared_ptr<rcutils_uint8_array_t> zstd_compress(const uint8_t * data, size_t size)
{
  auto out = rosbag2_storage::make_empty_serialized_message(ZSTD_compressBound(size));
  const size_t written =
    ZSTD_compress(out->buffer, out->buffer_capacity, data, size, kCompressionLevel);
  if (ZSTD_isError(written)) {
    throw std::runtime_error(std::string("zstd compression failed: ") + ZSTD_getErrorName(written));
  }
  out->buffer_length = written;
  return out;
}

std::shared_ptr<rcutils_uint8_array_t> zstd_decompress(const uint8_t * data, size_t size)
{
  // rosbag2 writes whole frames, which state their content size; anything else is not one of
  // its messages. The size is checked before anything is allocated for it.
  const unsigned long long content = ZSTD_getFrameContentSize(data, size);
  if (content == ZSTD_CONTENTSIZE_ERROR) {
    throw std::runtime_error("the message is not zstd-compressed data");
  }
  if (content == ZSTD_CONTENTSIZE_UNKNOWN) {
    throw std::runtime_error("the message's zstd frame does not state its size");
  }
  if (content > kMaxMessageSize) {
    throw std::runtime_error(
      "the message would decompress to " + std::to_string(content) + " bytes, more than the " +
      std::to_string(kMaxMessageSize) + " allowed");
  }
  auto out = rosbag2_storage::make_empty_serialized_message(static_cast<size_t>(content));
  const size_t written = ZSTD_decompress(out->buffer, out->buffer_capacity, data, size);
  if (ZSTD_isError(written) || written != content) {
    throw std::runtime_error(
      std::string("the message does not decompress: ") +
      (ZSTD_isError(written) ? ZSTD_getErrorName(written) : "its size differs from its header"));
  }
  out->buffer_length = written;
  return out;
}

}  // namespace detail
}  // namespace rosbag2_cpp
