// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__WIRE__TYPE_INFO_HPP_
#define RCLCPP__WIRE__TYPE_INFO_HPP_

#include <cstddef>
#include <cstdint>
#include <string>

#include "rosidl_runtime_c/message_type_support_struct.h"
#include "rosidl_typesupport_introspection_cpp/message_introspection.hpp"

namespace rclcpp
{
namespace wire
{

using rosidl_typesupport_introspection_cpp::MessageMember;
using rosidl_typesupport_introspection_cpp::MessageMembers;

/// Introspection tables behind a C++ introspection type support handle.
/// Throws std::invalid_argument for handles of any other type support.
const MessageMembers & introspection_members(const rosidl_message_type_support_t * type_support);

/// Members of a nested message field.
const MessageMembers & nested_members(const MessageMember & member);

/// DDS type name as ROS 2 middlewares build it, e.g. "sensor_msgs::msg::dds_::LaserScan_".
std::string dds_type_name(const MessageMembers & members);

/// Wire size of one primitive of the given ROS_TYPE_* id (0 for strings and messages).
size_t primitive_size(uint8_t type_id);

/// True for sequences (bounded or not); false for single values and fixed-size arrays.
inline bool is_sequence(const MessageMember & member)
{
  return member.is_array_ && (member.array_size_ == 0 || member.is_upper_bound_);
}

/// Smallest number of bytes one value of this type can take on the wire (padding ignored). The
/// decoder uses it to refuse element counts that the remaining bytes cannot possibly hold, which
/// bounds every allocation by the size of the received sample.
size_t minimum_wire_size(const MessageMembers & members);

/// Throws std::invalid_argument when the type holds fields this wire layer cannot carry in a way
/// other ROS 2 middlewares agree on (wide strings and characters, long double).
void check_supported(const MessageMembers & members);

}  // namespace wire
}  // namespace rclcpp

#endif  // RCLCPP__WIRE__TYPE_INFO_HPP_
