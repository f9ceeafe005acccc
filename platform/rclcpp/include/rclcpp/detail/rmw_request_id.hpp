// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__DETAIL__RMW_REQUEST_ID_HPP_
#define RCLCPP__DETAIL__RMW_REQUEST_ID_HPP_

#include <cstdint>

/// Identity of a service request as ROS 2's middleware interface names it: the requesting
/// writer's identity and the request's sequence number. Service callbacks may take it as first
/// argument, as with rclcpp on a full ROS 2 installation.
typedef struct rmw_request_id_s
{
  int8_t writer_guid[16];
  int64_t sequence_number;
} rmw_request_id_t;

#endif  // RCLCPP__DETAIL__RMW_REQUEST_ID_HPP_
