// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__SERIALIZED_MESSAGE_HPP_
#define RCLCPP__SERIALIZED_MESSAGE_HPP_

#include <cstddef>

#include "rclcpp/visibility_control.hpp"
#include "rcutils/types/uint8_array.h"

/// rcl's name for a serialized message: the complete CDR sample in a byte array.
typedef rcutils_uint8_array_t rcl_serialized_message_t;

namespace rclcpp
{

/// A message in its serialized (CDR) form, as rosbag2 stores it, owning its bytes.
class RCLCPP_PUBLIC SerializedMessage
{
public:
  SerializedMessage();
  explicit SerializedMessage(size_t initial_capacity);
  /// A copy of the bytes of `other`.
  explicit SerializedMessage(const rcl_serialized_message_t & other);
  SerializedMessage(const SerializedMessage & other);
  SerializedMessage(SerializedMessage && other) noexcept;
  SerializedMessage & operator=(const SerializedMessage & other);
  SerializedMessage & operator=(SerializedMessage && other) noexcept;
  ~SerializedMessage();

  rcl_serialized_message_t & get_rcl_serialized_message()
  {
    return message_;
  }
  const rcl_serialized_message_t & get_rcl_serialized_message() const
  {
    return message_;
  }
  /// Bytes in use.
  size_t size() const
  {
    return message_.buffer_length;
  }
  size_t capacity() const
  {
    return message_.buffer_capacity;
  }
  /// Room for at least `capacity` bytes; the bytes in use are kept. Throws std::bad_alloc.
  void reserve(size_t capacity);

private:
  rcl_serialized_message_t message_;
};

}  // namespace rclcpp

#endif  // RCLCPP__SERIALIZED_MESSAGE_HPP_
