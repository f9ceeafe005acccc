// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "support/bench_scan.hpp"

#include <cmath>

namespace bench_support
{
namespace
{

std::size_t align4(std::size_t offset)
{
  return (offset + 3) / 4 * 4;
}

}  // namespace

sensor_msgs::msg::LaserScan make_bench_scan()
{
  sensor_msgs::msg::LaserScan scan;
  scan.header.frame_id = "laser";
  scan.angle_increment = static_cast<float>(0.25 * M_PI / 180.0);
  scan.angle_min = -0.5F * scan.angle_increment * static_cast<float>(kBeamCount - 1);
  scan.angle_max = -scan.angle_min;
  scan.scan_time = 0.025F;
  scan.time_increment = scan.scan_time / 1440.0F;
  scan.range_min = 0.02F;
  scan.range_max = 30.0F;
  scan.ranges.resize(kBeamCount);
  scan.intensities.resize(kBeamCount);
  for (std::size_t i = 0; i < kBeamCount; ++i) {
    scan.ranges[i] = 2.0F + std::sin(static_cast<float>(i) * scan.angle_increment);
    scan.intensities[i] = static_cast<float>(i % 200);
  }
  return scan;
}

std::size_t serialized_size(const sensor_msgs::msg::LaserScan & scan)
{
  // Offsets count from the first byte after the encapsulation header; strings and sequences
  // start with a 4-byte length, and everything here is 4-byte aligned.
  std::size_t offset = 8;                                         // stamp
  offset = align4(offset + 4 + scan.header.frame_id.size() + 1);  // frame_id with its NUL
  offset += 7 * 4;                                                // angle_min .. range_max
  offset += 4 + 4 * scan.ranges.size();
  offset += 4 + 4 * scan.intensities.size();
  return 4 + offset;
}

std::size_t serialized_size(const quorvane_protocol::msg::ExceptionHandle & report)
{
  std::size_t offset = 8;                                           // stamp
  offset = align4(offset + 4 + report.header.frame_id.size() + 1);  // frame_id with its NUL
  offset += 4;                                                      // code
  return 4 + offset;
}

}  // namespace bench_support
