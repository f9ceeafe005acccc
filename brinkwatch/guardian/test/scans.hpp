// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH__TEST__SCANS_HPP_
#define BRINKWATCH__TEST__SCANS_HPP_

#include <string>

#include "brinkwatch_scenes/brinkwatch_scenes.hpp"
#include "brinkwatch_scenes/laser_scan.hpp"
#include "sensor_msgs/msg/laser_scan.hpp"

namespace brinkwatch_test
{

/// A full-circle scan taken between the two 10 m edges of an escalator, beside the middle of one:
/// a nearby feature for the guardian's default parameters.
inline sensor_msgs::msg::LaserScan nearby_feature_scan(int32_t stamp_sec, const std::string & frame)
{
  namespace scenes = brinkwatch_scenes;
  const scenes::EscalatorSpec spec;
  sensor_msgs::msg::LaserScan scan;
  scenes::fill_laser_scan(
    scenes::cast_scan(
      scenes::escalator_entrance(spec), scenes::beside_edge_pose(spec), scenes::lidar_360()),
    scan);
  scan.header.stamp.sec = stamp_sec;
  scan.header.stamp.nanosec = 250;
  scan.header.frame_id = frame;
  return scan;
}

/// A full-circle scan in the middle of an empty room: straight walls, but no feature.
inline sensor_msgs::msg::LaserScan open_room_scan(int32_t stamp_sec, const std::string & frame)
{
  namespace scenes = brinkwatch_scenes;
  sensor_msgs::msg::LaserScan scan;
  scenes::fill_laser_scan(
    scenes::cast_scan(scenes::open_room(), {0.0, 0.0, 0.0}, scenes::lidar_360()), scan);
  scan.header.stamp.sec = stamp_sec;
  scan.header.frame_id = frame;
  return scan;
}

}  // namespace brinkwatch_test

#endif  // BRINKWATCH__TEST__SCANS_HPP_
