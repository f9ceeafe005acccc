// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef FASTDDS_PEER__SCAN_PATTERN_HPP_
#define FASTDDS_PEER__SCAN_PATTERN_HPP_

#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

// The scan both sides of an interoperability check agree on. It is written as templates over any
// struct with the field names of sensor_msgs/msg/LaserScan, so the Fast DDS peer (own struct) and
// the tests (generated message) fill and check scans with the same code and neither needs the
// other's types.
namespace fastdds_peer
{
namespace scan_pattern
{

constexpr std::size_t kBeamCount = 1081;
// 19 bytes on the wire with its NUL, so the float that follows needs a padding byte: a reader that
// gets string padding wrong sees every later field shifted.
constexpr const char * kFrameId = "interop_laser_link";
constexpr std::int32_t kBaseStampSec = 1700000000;
constexpr std::uint32_t kStampNanosec = 987654321U;
constexpr float kAngleMin = -2.35619449F;
constexpr float kAngleMax = 2.35619449F;
constexpr float kAngleIncrement = 0.00436332313F;
constexpr float kTimeIncrement = 1.73611115e-05F;
constexpr float kScanTime = 0.025F;
constexpr float kRangeMin = 0.02F;
constexpr float kRangeMax = 30.0F;

/// Range of beam i: exact binary fractions, with +inf every 100th beam ("no return") and a NaN in
/// the middle, so bit patterns that a careless conversion would change are on the wire too.
inline float range(std::size_t i)
{
  if (i % 100 == 99) {
    return std::numeric_limits<float>::infinity();
  }
  if (i == kBeamCount / 2) {
    return std::numeric_limits<float>::quiet_NaN();
  }
  return static_cast<float>((i * 37) % 1000) / 64.0F + 0.015625F;
}

inline float intensity(std::size_t i)
{
  return static_cast<float>((i * 7) % 251);
}

inline bool same_bits(float a, float b)
{
  std::uint32_t bits_a = 0;
  std::uint32_t bits_b = 0;
  std::memcpy(&bits_a, &a, sizeof a);
  std::memcpy(&bits_b, &b, sizeof b);
  return bits_a == bits_b;
}

/// Fills a scan with the pattern; `sequence` goes into the stamp so samples can be told apart.
template<typename ScanT>
void fill(ScanT & scan, std::uint32_t sequence)
{
  scan.header.stamp.sec = kBaseStampSec + static_cast<std::int32_t>(sequence);
  scan.header.stamp.nanosec = kStampNanosec;
  scan.header.frame_id = kFrameId;
  scan.angle_min = kAngleMin;
  scan.angle_max = kAngleMax;
  scan.angle_increment = kAngleIncrement;
  scan.time_increment = kTimeIncrement;
  scan.scan_time = kScanTime;
  scan.range_min = kRangeMin;
  scan.range_max = kRangeMax;
  scan.ranges.resize(kBeamCount);
  scan.intensities.resize(kBeamCount);
  for (std::size_t i = 0; i < kBeamCount; ++i) {
    scan.ranges[i] = range(i);
    scan.intensities[i] = intensity(i);
  }
}

/// Empty when the scan matches the pattern bit for bit, else a description of the first difference.
template<typename ScanT>
std::string mismatch(const ScanT & scan)
{
  std::ostringstream out;
  const auto check = [&out](bool ok, const char * field) {
    if (!ok && out.tellp() == 0) {
      out << field << " differs";
    }
  };
  check(scan.header.stamp.sec >= kBaseStampSec, "header.stamp.sec");
  check(scan.header.stamp.nanosec == kStampNanosec, "header.stamp.nanosec");
  check(scan.header.frame_id == kFrameId, "header.frame_id");
  check(same_bits(scan.angle_min, kAngleMin), "angle_min");
  check(same_bits(scan.angle_max, kAngleMax), "angle_max");
  check(same_bits(scan.angle_increment, kAngleIncrement), "angle_increment");
  check(same_bits(scan.time_increment, kTimeIncrement), "time_increment");
  check(same_bits(scan.scan_time, kScanTime), "scan_time");
  check(same_bits(scan.range_min, kRangeMin), "range_min");
  check(same_bits(scan.range_max, kRangeMax), "range_max");
  if (out.tellp() != 0) {
    return out.str();
  }
  if (scan.ranges.size() != kBeamCount || scan.intensities.size() != kBeamCount) {
    out << "beam counts " << scan.ranges.size() << "/" << scan.intensities.size() << ", expected "
        << kBeamCount;
    return out.str();
  }
  for (std::size_t i = 0; i < kBeamCount; ++i) {
    if (!same_bits(scan.ranges[i], range(i))) {
      out << "ranges[" << i << "] is " << scan.ranges[i] << ", expected " << range(i);
      return out.str();
    }
    if (!same_bits(scan.intensities[i], intensity(i))) {
      out << "intensities[" << i << "] is " << scan.intensities[i] << ", expected " << intensity(i);
      return out.str();
    }
  }
  return {};
}

}  // namespace scan_pattern
}  // namespace fastdds_peer

#endif  // FASTDDS_PEER__SCAN_PATTERN_HPP_
