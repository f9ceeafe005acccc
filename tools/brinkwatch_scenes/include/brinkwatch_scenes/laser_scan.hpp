// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH_SCENES__LASER_SCAN_HPP_
#define BRINKWATCH_SCENES__LASER_SCAN_HPP_

#include "brinkwatch_scenes/scanner.hpp"
#include "sensor_msgs/msg/laser_scan.hpp"

namespace brinkwatch_scenes
{

/// Copies \p scan into \p message; the header and timing fields are left to the caller.
inline void fill_laser_scan(const SimulatedScan & scan, sensor_msgs::msg::LaserScan & message)
{
  message.angle_min = scan.config.angle_min;
  message.angle_max = scan.config.angle_max();
  message.angle_increment = scan.config.angle_increment;
  message.range_min = scan.config.range_min;
  message.range_max = scan.config.range_max;
  message.ranges = scan.ranges;
  message.intensities = scan.intensities;
}

}  // namespace brinkwatch_scenes

#endif  // BRINKWATCH_SCENES__LASER_SCAN_HPP_
