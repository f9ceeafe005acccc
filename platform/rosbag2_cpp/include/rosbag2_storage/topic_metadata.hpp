// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROSBAG2_STORAGE__TOPIC_METADATA_HPP_
#define ROSBAG2_STORAGE__TOPIC_METADATA_HPP_

#include <string>

namespace rosbag2_storage
{

struct TopicMetadata
{
  std::string name;
  /// ROS type name, e.g. "sensor_msgs/msg/LaserScan".
  std::string type;
  /// "cdr" for everything ROS 2's middlewares send.
  std::string serialization_format;
  /// The QoS of every publisher seen while recording, as a YAML list (empty when unknown).
  std::string offered_qos_profiles;

  bool operator==(const TopicMetadata & rhs) const
  {
    return name == rhs.name && type == rhs.type &&
           serialization_format == rhs.serialization_format &&
           offered_qos_profiles == rhs.offered_qos_profiles;
  }
};

}  // namespace rosbag2_storage

#endif  // ROSBAG2_STORAGE__TOPIC_METADATA_HPP_
