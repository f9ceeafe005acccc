// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef PEER__TEST_MESSAGES_HPP_
#define PEER__TEST_MESSAGES_HPP_

#include <cstdint>

#include "sensor_msgs/msg/laser_scan.hpp"

namespace peer
{

/// A scan whose every field follows from (beams, sequence), so a receiver can check it whole.
inline sensor_msgs::msg::LaserScan make_scan(size_t beams, int32_t sequence)
{
  sensor_msgs::msg::LaserScan scan;
  scan.header.stamp.sec = sequence;
  scan.header.stamp.nanosec = static_cast<uint32_t>(beams);
  scan.header.frame_id = "laser_link";
  scan.angle_min = -2.35619f;
  scan.angle_max = 2.35619f;
  scan.angle_increment = 0.004363323f;
  scan.time_increment = 1.7361e-05f;
  scan.scan_time = 0.025f;
  scan.range_min = 0.05f;
  scan.range_max = 30.0f;
  scan.ranges.resize(beams);
  scan.intensities.resize(beams);
  for (size_t i = 0; i < beams; ++i) {
    scan.ranges[i] = 0.5f + 0.001f * static_cast<float>(i) + static_cast<float>(sequence % 10);
    scan.intensities[i] = static_cast<float>((i * 7 + static_cast<size_t>(sequence)) % 255);
  }
  return scan;
}

}  // namespace peer

#endif  // PEER__TEST_MESSAGES_HPP_
