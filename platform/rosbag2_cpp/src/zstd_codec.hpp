// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ZSTD_CODEC_HPP_
#define ZSTD_CODEC_HPP_

#include <cstddef>
#include <cstdint>
#include <memory>

#include "rcutils/types/uint8_array.h"

namespace rosbag2_cpp
{
namespace detail
{

/// The largest message this library decompresses or stores: more than any sensor sends, and a
/// bound on what a hostile frame header can make it allocate.
constexpr size_t kMaxMessageSize = size_t{256} << 20;

/// One zstd frame of the bytes, at rosbag2's level (1).
std::shared_ptr<rcutils_uint8_array_t> zstd_compress(const uint8_t * data, size_t size);

/// The content of one zstd frame. Throws std::runtime_error (without a file name; the caller
/// adds it) when the bytes are not one whole frame or it would exceed kMaxMessageSize.
std::shared_ptr<rcutils_uint8_array_t> zstd_decompress(const uint8_t * data, size_t size);

}  // namespace detail
}  // namespace rosbag2_cpp

#endif  // ZSTD_CODEC_HPP_
