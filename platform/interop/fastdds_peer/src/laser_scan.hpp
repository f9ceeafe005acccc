// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef FASTDDS_PEER__LASER_SCAN_HPP_
#define FASTDDS_PEER__LASER_SCAN_HPP_

#include <cstdint>
#include <string>
#include <vector>

namespace fastdds_peer
{

// sensor_msgs/msg/LaserScan written out by hand from the ROS 2 interface definition; the peer must
// not share a single type or line of serialization code with the runtime it checks.
struct Time
{
  std::int32_t sec = 0;
  std::uint32_t nanosec = 0;
};

struct Header
{
  Time stamp;
  std::string frame_id;
};

struct LaserScan
{
  Header header;
  float angle_min = 0.0F;
  float angle_max = 0.0F;
  float angle_increment = 0.0F;
  float time_increment = 0.0F;
  float scan_time = 0.0F;
  float range_min = 0.0F;
  float range_max = 0.0F;
  std::vector<float> ranges;
  std::vector<float> intensities;
};

}  // namespace fastdds_peer

#endif  // FASTDDS_PEER__LASER_SCAN_HPP_
