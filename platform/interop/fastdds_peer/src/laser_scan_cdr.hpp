// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef FASTDDS_PEER__LASER_SCAN_CDR_HPP_
#define FASTDDS_PEER__LASER_SCAN_CDR_HPP_

#include <cstddef>
#include <cstdint>
#include <string>

#include "laser_scan.hpp"

namespace fastdds_peer
{

enum class ByteOrder { kLittleEndian, kBigEndian };

/// Bytes the scan takes as an encapsulated classic-CDR sample, header included.
std::size_t serialized_size(const LaserScan & scan);

/// Writes the 4-byte encapsulation header and the scan into `buffer` (at least serialized_size()
/// bytes). Returns the number of bytes written.
std::size_t serialize(const LaserScan & scan, ByteOrder order, char * buffer, std::size_t capacity);

/// Reads an encapsulated sample in either byte order. Returns an empty string on success, else why
/// the bytes are not a LaserScan; trailing padding after the last field is allowed.
std::string deserialize(const char * data, std::size_t size, LaserScan & scan);

}  // namespace fastdds_peer

#endif  // FASTDDS_PEER__LASER_SCAN_CDR_HPP_
