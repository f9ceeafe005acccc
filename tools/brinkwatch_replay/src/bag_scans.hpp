// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH_REPLAY__BAG_SCANS_HPP_
#define BRINKWATCH_REPLAY__BAG_SCANS_HPP_

#include <cstddef>
#include <memory>
#include <string>

#include "rclcpp/serialization.hpp"
#include "rosbag2_cpp/reader.hpp"
#include "sensor_msgs/msg/laser_scan.hpp"

namespace brinkwatch_replay
{

/// The LaserScans of one topic of a bag, in time order.
/**
 * The bag is hostile: opening throws std::runtime_error naming the file or, when the topic is
 * missing or carries another type, the topic and the scan topics the bag has.
 */
class BagScans
{
public:
  BagScans(const std::string & uri, const std::string & topic);

  /// How many messages the bag's metadata lists for the topic (for progress only).
  std::size_t expected() const
  {
    return expected_;
  }

  /// The next message of the topic: true and the scan in \p scan; or true, a null \p scan and
  /// the reason in \p error when its bytes do not decode; false at the end of the bag.
  bool next(std::shared_ptr<sensor_msgs::msg::LaserScan> & scan, std::string & error);

private:
  rosbag2_cpp::Reader reader_;
  rclcpp::Serialization<sensor_msgs::msg::LaserScan> serialization_;
  std::size_t expected_{0};
};

}  // namespace brinkwatch_replay

#endif  // BRINKWATCH_REPLAY__BAG_SCANS_HPP_
