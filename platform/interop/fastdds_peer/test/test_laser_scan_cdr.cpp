// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// The peer is the reference the interop test trusts, so its encoding is pinned to bytes worked out
// by hand from the CDR rules, independently of any runtime code.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "laser_scan_cdr.hpp"

namespace
{

using fastdds_peer::ByteOrder;
using fastdds_peer::LaserScan;

LaserScan small_scan()
{
  LaserScan scan;
  scan.header.stamp.sec = 1;
  scan.header.stamp.nanosec = 2;
  scan.header.frame_id = "ab";
  scan.angle_min = 0.5F;
  scan.angle_max = 1.0F;
  scan.angle_increment = 0.25F;
  scan.time_increment = 0.0F;
  scan.scan_time = 2.0F;
  scan.range_min = 0.125F;
  scan.range_max = 4.0F;
  scan.ranges = {1.0F, 2.0F};
  return scan;
}

// Offsets after the 4-byte header: stamp 0..8, frame_id length 8, "ab\0" 12..15, one padding
// byte so the floats start 4-aligned at 16, seven floats to 44, ranges count 44 and two floats,
// intensities count 56 with no elements: 60 bytes of body.
const std::vector<std::uint8_t> kLittleEndian{
  0x00, 0x01, 0x00, 0x00,                          // encapsulation: CDR, little endian
  0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,  // stamp
  0x03, 0x00, 0x00, 0x00, 'a',  'b',  0x00, 0x00,  // frame_id + padding
  0x00, 0x00, 0x00, 0x3f, 0x00, 0x00, 0x80, 0x3f,  // angle_min 0.5, angle_max 1
  0x00, 0x00, 0x80, 0x3e, 0x00, 0x00, 0x00, 0x00,  // angle_increment 0.25, time_increment 0
  0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x3e,  // scan_time 2, range_min 0.125
  0x00, 0x00, 0x80, 0x40,                          // range_max 4
  0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3f,  // ranges: 2 elements, 1
  0x00, 0x00, 0x00, 0x40,                          // 2
  0x00, 0x00, 0x00, 0x00,                          // intensities: none
};

const std::vector<std::uint8_t> kBigEndian{
  0x00, 0x00, 0x00, 0x00,                          // encapsulation: CDR, big endian
  0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02,  // stamp
  0x00, 0x00, 0x00, 0x03, 'a',  'b',  0x00, 0x00,  // frame_id + padding
  0x3f, 0x00, 0x00, 0x00, 0x3f, 0x80, 0x00, 0x00,  // angle_min, angle_max
  0x3e, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // angle_increment, time_increment
  0x40, 0x00, 0x00, 0x00, 0x3e, 0x00, 0x00, 0x00,  // scan_time, range_min
  0x40, 0x80, 0x00, 0x00,                          // range_max
  0x00, 0x00, 0x00, 0x02, 0x3f, 0x80, 0x00, 0x00,  // ranges
  0x40, 0x00, 0x00, 0x00,                          //
  0x00, 0x00, 0x00, 0x00,                          // intensities
};

struct GoldenCase
{
  const char * name;
  ByteOrder order;
  const std::vector<std::uint8_t> & bytes;
};

TEST(LaserScanCdr, MatchesHandEncodedBytesAndReadsThemBack)
{
  const GoldenCase cases[] = {
    {"little endian", ByteOrder::kLittleEndian, kLittleEndian},
    {"big endian", ByteOrder::kBigEndian, kBigEndian},
  };
  const LaserScan scan = small_scan();
  for (const auto & c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(fastdds_peer::serialized_size(scan), c.bytes.size());
    std::vector<char> buffer(c.bytes.size() + 16, '\x55');
    ASSERT_EQ(fastdds_peer::serialize(scan, c.order, buffer.data(), buffer.size()), c.bytes.size());
    EXPECT_EQ(std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + c.bytes.size()), c.bytes);

    LaserScan decoded;
    ASSERT_EQ(
      fastdds_peer::deserialize(
        reinterpret_cast<const char *>(c.bytes.data()), c.bytes.size(), decoded),
      "");
    EXPECT_EQ(decoded.header.frame_id, "ab");
    EXPECT_EQ(decoded.header.stamp.nanosec, 2U);
    EXPECT_EQ(decoded.range_max, 4.0F);
    EXPECT_EQ(decoded.ranges, scan.ranges);
    EXPECT_TRUE(decoded.intensities.empty());
  }
}

TEST(LaserScanCdr, RejectsMalformedSamples)
{
  struct MalformedCase
  {
    const char * name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<std::uint8_t> huge_count = kLittleEndian;
  huge_count[4 + 44] = huge_count[4 + 45] = huge_count[4 + 46] = huge_count[4 + 47] = 0xff;
  std::vector<std::uint8_t> string_past_end = kLittleEndian;
  string_past_end[4 + 8] = 0xf0;
  std::vector<std::uint8_t> xcdr2 = kLittleEndian;
  xcdr2[1] = 0x07;
  const std::vector<MalformedCase> cases{
    {"no header", {0x00, 0x01}},
    {"cut inside ranges", {kLittleEndian.begin(), kLittleEndian.begin() + 54}},
    {"sequence count past the end", huge_count},
    {"string length past the end", string_past_end},
    {"not classic CDR", xcdr2},
  };
  for (const auto & c : cases) {
    SCOPED_TRACE(c.name);
    LaserScan decoded;
    EXPECT_NE(
      fastdds_peer::deserialize(
        reinterpret_cast<const char *>(c.bytes.data()), c.bytes.size(), decoded),
      "");
  }
}

}  // namespace
