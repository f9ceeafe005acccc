// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// Received samples are hostile: each of these must be refused with a reason, without reading
// out of bounds (the sanitizer build checks that) and without allocating for lengths the sample
// cannot hold.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "rcl_interfaces/srv/get_parameters.hpp"
#include "sensor_msgs/msg/laser_scan.hpp"
#include "visualization_msgs/msg/marker.hpp"
#include "wire/cdr_test_helpers.hpp"
#include "wire/serdata.hpp"

namespace
{

using cdr_test::decode;
using cdr_test::encode;
using Bytes = std::vector<uint8_t>;

sensor_msgs::msg::LaserScan small_scan()
{
  sensor_msgs::msg::LaserScan scan;
  scan.header.frame_id = "laser";
  scan.ranges = {1.0f, 2.0f};
  scan.intensities = {3.0f};
  return scan;
}

void put_u32(Bytes & bytes, size_t body_offset, uint32_t value)
{
  std::memcpy(bytes.data() + 4 + body_offset, &value, 4);
}

struct MalformedCase
{
  const char * name;
  Bytes bytes;
  const char * reason_contains;
};

std::vector<MalformedCase> laser_scan_cases()
{
  // Offsets in the body of small_scan(): frame_id length at 8, its text at 12..17, ranges count
  // at 48, intensities count at 60.
  const Bytes good = encode(small_scan());
  std::vector<MalformedCase> cases;
  cases.push_back({"empty sample", {}, "no encapsulation header"});
  cases.push_back({"header only, cut short", {0x00, 0x01}, "no encapsulation header"});
  Bytes xcdr2 = good;
  xcdr2[1] = 0x07;
  cases.push_back({"XCDR2 encapsulation", xcdr2, "unsupported encapsulation"});
  Bytes parameter_list = good;
  parameter_list[1] = 0x03;
  cases.push_back({"parameter-list encapsulation", parameter_list, "unsupported encapsulation"});
  Bytes first_byte = good;
  first_byte[0] = 0x01;
  cases.push_back({"nonzero first encapsulation byte", first_byte, "unsupported encapsulation"});
  Bytes long_string = good;
  put_u32(long_string, 8, 1000);
  cases.push_back({"string length past the end", long_string, "frame_id"});
  Bytes huge_string = good;
  put_u32(huge_string, 8, 0xffffffffu);
  cases.push_back({"huge string length", huge_string, "frame_id"});
  Bytes no_nul = good;
  no_nul[4 + 12 + 5] = 'X';
  cases.push_back({"string without NUL", no_nul, "NUL"});
  Bytes huge_sequence = good;
  put_u32(huge_sequence, 48, 0x7fffffffu);
  cases.push_back({"huge sequence length", huge_sequence, "ranges"});
  Bytes sequence_past_end = good;
  put_u32(sequence_past_end, 60, 2);
  cases.push_back({"sequence length past the end", sequence_past_end, "intensities"});
  return cases;
}

TEST(CdrMalformed, LaserScanCasesAreRefusedWithAReason)
{
  for (const MalformedCase & c : laser_scan_cases()) {
    SCOPED_TRACE(c.name);
    sensor_msgs::msg::LaserScan out;
    const std::string error = decode(c.bytes, out);
    EXPECT_NE(error.find(c.reason_contains), std::string::npos) << "error: '" << error << "'";
  }
}

TEST(CdrMalformed, EveryTruncationOfAMarkerIsRefused)
{
  visualization_msgs::msg::Marker marker;
  marker.ns = "brink";
  marker.points.resize(3);
  marker.text = "edge";
  marker.mesh_use_embedded_materials = true;  // a non-zero last byte marks where the data ends
  const Bytes good = encode(marker);
  size_t end = good.size();
  while (good[end - 1] == 0) {
    --end;
  }
  for (size_t length = 0; length < end; ++length) {
    visualization_msgs::msg::Marker out;
    const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_NE(decode(cut, out), "") << "accepted a sample cut to " << length << " bytes";
  }
}

TEST(CdrMalformed, SequenceCountsAreBoundedByTheSampleSize)
{
  // A Marker claiming 2^28 points (24 bytes each) in a sample of a few hundred bytes must be
  // refused before anything is allocated for them (body offset 148, see the golden Marker).
  Bytes marker = encode(visualization_msgs::msg::Marker());
  put_u32(marker, 148, 1u << 28);
  visualization_msgs::msg::Marker out_marker;
  EXPECT_NE(decode(marker, out_marker).find("points"), std::string::npos);

  // Strings in a sequence take at least their 4-byte length each.
  rcl_interfaces::srv::GetParameters::Request request;
  request.names = {"a"};
  Bytes names = encode(request);
  put_u32(names, 0, 0x0fffffffu);
  rcl_interfaces::srv::GetParameters::Request out_request;
  EXPECT_NE(decode(names, out_request).find("names"), std::string::npos);
}

TEST(CdrMalformed, RandomCorruptionNeverCrashes)
{
  // Whatever a corrupted sample decodes to, decoding must stay inside the buffer and terminate.
  visualization_msgs::msg::Marker marker;
  marker.ns = "brink";
  marker.points.resize(4);
  marker.colors.resize(2);
  marker.text = "edge detected";
  const Bytes good = encode(marker);
  std::mt19937 random(12345);
  std::uniform_int_distribution<size_t> position(0, good.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  size_t refused = 0;
  for (int round = 0; round < 3000; ++round) {
    Bytes corrupted = good;
    for (int flips = 0; flips < 3; ++flips) {
      corrupted[position(random)] = static_cast<uint8_t>(byte(random));
    }
    if (round % 2 == 1) {
      corrupted.resize(position(random));
    }
    visualization_msgs::msg::Marker out;
    refused += decode(corrupted, out).empty() ? 0 : 1;
  }
  EXPECT_GT(refused, 0u);
}

// A sample of zero bytes (possible on the wire and through dds_write) has no buffer at all:
// building it must not hand a null pointer to memcpy/memset (undefined even for zero bytes, and
// reported by the sanitizer build), and the codec refuses it.
TEST(CdrMalformed, ZeroSizeSamplesAreBuiltAndRefused)
{
  using rclcpp::wire::CdrSerdata;
  ddsi_sertype * type = rclcpp::wire::create_sertype("sensor_msgs::msg::dds_::LaserScan_");
  const rclcpp::wire::RawCdrSample empty_raw{nullptr, 0};
  const std::vector<std::function<ddsi_serdata *()>> constructors = {
    [&] { return type->serdata_ops->from_ser(type, SDK_DATA, nullptr, 0); },
    [&] { return type->serdata_ops->from_ser_iov(type, SDK_DATA, 0, nullptr, 0); },
    [&] { return type->serdata_ops->from_sample(type, SDK_DATA, &empty_raw); },
  };
  for (size_t i = 0; i < constructors.size(); ++i) {
    SCOPED_TRACE(i);
    ddsi_serdata * sample = constructors[i]();
    ASSERT_NE(sample, nullptr);
    const auto * cdr = static_cast<const CdrSerdata *>(sample);
    EXPECT_EQ(cdr->size, 0u);
    sensor_msgs::msg::LaserScan scan;
    std::string error;
    EXPECT_FALSE(rclcpp::wire::deserialize(
      cdr_test::members<sensor_msgs::msg::LaserScan>(),
      cdr->bytes,
      cdr->size,
      &scan,
      nullptr,
      error));
    EXPECT_FALSE(error.empty());
    ddsi_serdata_unref(sample);
  }
  ddsi_sertype_unref(type);
}

}  // namespace
