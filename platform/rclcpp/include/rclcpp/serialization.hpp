// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__SERIALIZATION_HPP_
#define RCLCPP__SERIALIZATION_HPP_

#include "rclcpp/serialized_message.hpp"
#include "rclcpp/visibility_control.hpp"
#include "rosidl_runtime_c/message_type_support_struct.h"
#include "rosidl_typesupport_introspection_cpp/message_type_support_decl.hpp"

namespace rclcpp
{

/// Messages of one type to and from CDR exactly as they travel on the wire (encapsulation header
/// first), without DDS: what rosbag2 stores.
class RCLCPP_PUBLIC SerializationBase
{
public:
  explicit SerializationBase(const rosidl_message_type_support_t * type_support);
  virtual ~SerializationBase() = default;

  /// Throws std::runtime_error if the message is too large for CDR.
  void serialize_message(const void * ros_message, SerializedMessage * serialized_message) const;
  /// The bytes are treated as hostile; throws std::runtime_error saying what is wrong with them.
  void deserialize_message(const SerializedMessage * serialized_message, void * ros_message) const;

private:
  const rosidl_message_type_support_t * type_support_;
};

template<typename MessageT>
class Serialization : public SerializationBase
{
public:
  Serialization()
  : SerializationBase(
      rosidl_typesupport_introspection_cpp::get_message_type_support_handle<MessageT>())
  {
  }
};

}  // namespace rclcpp

#endif  // RCLCPP__SERIALIZATION_HPP_
