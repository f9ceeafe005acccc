// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROS2CLI__BAG_INFO_FORMAT_HPP_
#define ROS2CLI__BAG_INFO_FORMAT_HPP_

#include <string>

#include "rosbag2_storage/bag_metadata.hpp"

namespace ros2cli
{

/// What `ros2 bag info` prints for a bag, in ROS 2 Humble's layout: a blank line, then "Files:",
/// "Bag size:", "Storage id:", "Duration:", "Start:", "End:", "Messages:" and "Topic
/// information:" with values from column 20, times in the local time zone, and a blank line
/// at the end. Humble's quirks are kept: milliseconds are printed without leading zeros
/// ("12.5" for 12.005 s).
std::string format_bag_info(const rosbag2_storage::BagMetadata & metadata);

/// "44.5 KiB": bytes in B, KiB, MiB, GiB or TiB, one decimal above bytes.
std::string format_file_size(uint64_t bytes);

}  // namespace ros2cli

#endif  // ROS2CLI__BAG_INFO_FORMAT_HPP_
