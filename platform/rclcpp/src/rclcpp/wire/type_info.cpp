// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "wire/type_info.hpp"

#include <cstring>
#include <stdexcept>
#include <string>

#include "rosidl_typesupport_introspection_cpp/field_types.hpp"
#include "rosidl_typesupport_introspection_cpp/identifier.hpp"

namespace rclcpp
{
namespace wire
{

namespace ts = rosidl_typesupport_introspection_cpp;

// Returns the introspection tables behind a type support handle, after checking that the handle
// really is C++ introspection. The pointer comparison catches the usual case where both sides
// share one identifier string. strcmp catches an equal identifier held in a different copy. Any
// other type support, or a null handle or null data, throws std::invalid_argument instead of
// returning a misread table.
const MessageMembers & introspection_members(const rosidl_message_type_support_t * type_support)
{
  if (type_support == nullptr || type_support->data == nullptr) {
    throw std::invalid_argument("message type support handle is null");
  }
  if (
    type_support->typesupport_identifier != ts::typesupport_identifier &&
    std::strcmp(type_support->typesupport_identifier, ts::typesupport_identifier) != 0) {
    throw std::invalid_argument(
      std::string("message type support '") + type_support->typesupport_identifier +
      "' is not the C++ introspection type support");
  }
  // The cast is only sound because the identifier check above proved what data points to.
  return *static_cast<const MessageMembers *>(type_support->data);
}

const MessageMembers & nested_members(const MessageMember & member)
{
  // members_ of a nested field is itself a type support handle, so it goes through the same
  // identifier check and throws if the nested type uses another type support.
  return introspection_members(member.members_);
}

std::string dds_type_name(const MessageMembers & members)
{
  // For namespace "sensor_msgs::msg" and name "LaserScan" this builds
  // "sensor_msgs::msg::dds_::LaserScan_".
  return std::string(members.message_namespace_) + "::dds_::" + members.message_name_ + "_";
}

// Sizes follow CDR, with char as one byte. Strings, messages and every id not listed here (wchar,
// wstring, long double among them) give 0.
size_t primitive_size(uint8_t type_id)
{
  switch (type_id) {
    case ts::ROS_TYPE_BOOLEAN:
    case ts::ROS_TYPE_OCTET:
    case ts::ROS_TYPE_UINT8:
    case ts::ROS_TYPE_INT8:
    case ts::ROS_TYPE_CHAR:
      return 1;
    case ts::ROS_TYPE_UINT16:
    case ts::ROS_TYPE_INT16:
      return 2;
    case ts::ROS_TYPE_UINT32:
    case ts::ROS_TYPE_INT32:
    case ts::ROS_TYPE_FLOAT:
      return 4;
    case ts::ROS_TYPE_UINT64:
    case ts::ROS_TYPE_INT64:
    case ts::ROS_TYPE_DOUBLE:
      return 8;
    default:
      return 0;
  }
}

// Adds each field's smallest encoding and recurses into nested messages. A field of unsupported
// type adds 0. Example: int32 a, string b, float64[3] c and int8[] d give 4 + 4 + 3*8 + 4 = 36.
size_t minimum_wire_size(const MessageMembers & members)
{
  size_t total = 0;
  for (uint32_t i = 0; i < members.member_count_; ++i) {
    const MessageMember & member = members.members_[i];
    if (is_sequence(member)) {
      total += 4;  // element count
      continue;
    }
    size_t one = 0;
    if (member.type_id_ == ts::ROS_TYPE_STRING) {
      one = 4;  // length word of an empty string
    } else if (member.type_id_ == ts::ROS_TYPE_MESSAGE) {
      one = minimum_wire_size(nested_members(member));
    } else {
      one = primitive_size(member.type_id_);
    }
    // For a fixed array, array_size_ is the element count. For a single value it is not used.
    total += member.is_array_ ? one * member.array_size_ : one;
  }
  return total;
}

// Walks the fields depth-first and throws on the first unsupported one. The message named in the
// error is the one that directly contains the field.
void check_supported(const MessageMembers & members)
{
  for (uint32_t i = 0; i < members.member_count_; ++i) {
    const MessageMember & member = members.members_[i];
    switch (member.type_id_) {
      case ts::ROS_TYPE_WCHAR:
      case ts::ROS_TYPE_WSTRING:
      case ts::ROS_TYPE_LONG_DOUBLE:
        throw std::invalid_argument(
          std::string("field '") + member.name_ + "' of " + members.message_namespace_ +
          "::" + members.message_name_ + " has a type this middleware does not carry");
      // type_id_ is the element type, so arrays and sequences of messages are checked here too.
      case ts::ROS_TYPE_MESSAGE:
        check_supported(nested_members(member));
        break;
      default:
        break;
    }
  }
}

}  // namespace wire
}  // namespace rclcpp
