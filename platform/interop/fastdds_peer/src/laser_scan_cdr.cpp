// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "laser_scan_cdr.hpp"

#include <fastcdr/Cdr.h>
#include <fastcdr/FastBuffer.h>
#include <fastcdr/exceptions/Exception.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace fastdds_peer
{
namespace
{

namespace cdr = eprosima::fastcdr;

constexpr std::size_t kEncapsulationSize = 4;

std::size_t align(std::size_t offset, std::size_t alignment)
{
  return (offset + alignment - 1) / alignment * alignment;
}

// Offsets count from the first byte after the encapsulation header, as classic CDR prescribes.
std::size_t add_string(std::size_t offset, const std::string & text)
{
  return align(offset, 4) + 4 + text.size() + 1;
}

std::size_t add_float_sequence(std::size_t offset, const std::vector<float> & values)
{
  return align(offset, 4) + 4 + 4 * values.size();
}

void write_float_sequence(cdr::Cdr & out, const std::vector<float> & values)
{
  out.serialize(static_cast<std::uint32_t>(values.size()));
  if (!values.empty()) {
    out.serializeArray(values.data(), values.size());
  }
}

// Fast CDR resizes the vector before it knows whether the bytes are there, so a forged count
// would allocate gigabytes; check the count against what is left first.
std::string read_float_sequence(
  cdr::Cdr & in, const char * end, const char * field, std::vector<float> & values)
{
  std::uint32_t count = 0;
  in.deserialize(count);
  const auto left = static_cast<std::size_t>(end - in.getCurrentPosition());
  if (count > left / sizeof(float)) {
    return std::string(field) + ": " + std::to_string(count) + " elements but only " +
           std::to_string(left) + " bytes left";
  }
  values.resize(count);
  if (count != 0) {
    in.deserializeArray(values.data(), count);
  }
  return {};
}

}  // namespace

std::size_t serialized_size(const LaserScan & scan)
{
  std::size_t offset = 8;  // stamp: int32 sec, uint32 nanosec
  offset = add_string(offset, scan.header.frame_id);
  offset = align(offset, 4) + std::size_t{7} * 4;  // angle_min .. range_max
  offset = add_float_sequence(offset, scan.ranges);
  offset = add_float_sequence(offset, scan.intensities);
  return kEncapsulationSize + offset;
}

std::size_t serialize(const LaserScan & scan, ByteOrder order, char * buffer, std::size_t capacity)
{
  // Fast CDR skips alignment padding without writing it; zero it so no stale bytes of a reused
  // payload go on the wire.
  std::memset(buffer, 0, std::min(capacity, serialized_size(scan)));
  cdr::FastBuffer bytes(buffer, capacity);
  cdr::Cdr out(
    bytes,
    order == ByteOrder::kBigEndian ? cdr::Cdr::BIG_ENDIANNESS : cdr::Cdr::LITTLE_ENDIANNESS,
    cdr::Cdr::DDS_CDR);
  out.serialize_encapsulation();
  out.serialize(scan.header.stamp.sec);
  out.serialize(scan.header.stamp.nanosec);
  out.serialize(scan.header.frame_id);
  out.serialize(scan.angle_min);
  out.serialize(scan.angle_max);
  out.serialize(scan.angle_increment);
  out.serialize(scan.time_increment);
  out.serialize(scan.scan_time);
  out.serialize(scan.range_min);
  out.serialize(scan.range_max);
  write_float_sequence(out, scan.ranges);
  write_float_sequence(out, scan.intensities);
  return out.getSerializedDataLength();
}

std::string deserialize(const char * data, std::size_t size, LaserScan & scan)
{
  if (size < kEncapsulationSize) {
    return "sample of " + std::to_string(size) + " bytes has no encapsulation header";
  }
  if (data[0] != 0 || (data[1] != 0 && data[1] != 1)) {
    return "not a classic CDR sample (representation " + std::to_string(data[0]) + " " +
           std::to_string(data[1]) + ")";
  }
  // Fast CDR reads through a non-const buffer but never writes to it when deserializing.
  cdr::FastBuffer bytes(const_cast<char *>(data), size);
  cdr::Cdr in(bytes, cdr::Cdr::DEFAULT_ENDIAN, cdr::Cdr::DDS_CDR);
  const char * end = data + size;
  try {
    in.read_encapsulation();
    in.deserialize(scan.header.stamp.sec);
    in.deserialize(scan.header.stamp.nanosec);
    in.deserialize(scan.header.frame_id);
    in.deserialize(scan.angle_min);
    in.deserialize(scan.angle_max);
    in.deserialize(scan.angle_increment);
    in.deserialize(scan.time_increment);
    in.deserialize(scan.scan_time);
    in.deserialize(scan.range_min);
    in.deserialize(scan.range_max);
    std::string error = read_float_sequence(in, end, "ranges", scan.ranges);
    if (error.empty()) {
      error = read_float_sequence(in, end, "intensities", scan.intensities);
    }
    return error;
  } catch (const cdr::exception::Exception & e) {
    return std::string("truncated sample: ") + e.what();
  }
}

}  // namespace fastdds_peer
