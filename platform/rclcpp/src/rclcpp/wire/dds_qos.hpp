// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__WIRE__DDS_QOS_HPP_
#define RCLCPP__WIRE__DDS_QOS_HPP_

#include <memory>
#include <string>

#include "dds/dds.h"
#include "rclcpp/qos.hpp"

namespace rclcpp
{
namespace wire
{

struct QosDeleter
{
  void operator()(dds_qos_t * qos) const
  {
    dds_delete_qos(qos);
  }
};
using DdsQos = std::unique_ptr<dds_qos_t, QosDeleter>;

/// Reader/writer QoS as ROS 2's Cyclone middleware derives it from a ROS QoS profile.
/// Throws std::invalid_argument for a keep-last depth outside 1..INT32_MAX.
DdsQos make_endpoint_qos(const QoS & qos, const std::string & user_data, bool ignore_local);

}  // namespace wire
}  // namespace rclcpp

#endif  // RCLCPP__WIRE__DDS_QOS_HPP_
