// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rclcpp/serialization.hpp"

#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "rcutils/error_handling.h"
#include "wire/cdr_reader.hpp"
#include "wire/cdr_writer.hpp"
#include "wire/type_info.hpp"

namespace rclcpp
{

SerializedMessage::SerializedMessage() : SerializedMessage(0)
{
}

// The array starts zero-initialized so that the destructor sees a valid state. A failed init
// clears rcutils' error state before throwing, so no stale error is left behind.
SerializedMessage::SerializedMessage(size_t initial_capacity)
: message_(rcutils_get_zero_initialized_uint8_array())
{
  const rcutils_allocator_t allocator = rcutils_get_default_allocator();
  if (rcutils_uint8_array_init(&message_, initial_capacity, &allocator) != RCUTILS_RET_OK) {
    rcutils_reset_error();
    throw std::bad_alloc();
  }
}

// The new buffer's capacity equals the source's length, not its capacity, and only the used bytes
// are copied.
SerializedMessage::SerializedMessage(const rcl_serialized_message_t & other)
: SerializedMessage(other.buffer_length)
{
  if (other.buffer_length > 0) {
    std::memcpy(message_.buffer, other.buffer, other.buffer_length);
  }
  message_.buffer_length = other.buffer_length;
}

SerializedMessage::SerializedMessage(const SerializedMessage & other)
: SerializedMessage(other.message_)
{
}

SerializedMessage::SerializedMessage(SerializedMessage && other) noexcept
: message_(std::exchange(other.message_, rcutils_get_zero_initialized_uint8_array()))
{
}

SerializedMessage & SerializedMessage::operator=(const SerializedMessage & other)
{
  if (this != &other) {
    // Copy-and-swap: if the copy throws, this object is unchanged. The copy's destructor frees the
    // old buffer.
    SerializedMessage copy(other);
    std::swap(message_, copy.message_);
  }
  return *this;
}

SerializedMessage & SerializedMessage::operator=(SerializedMessage && other) noexcept
{
  // The old buffer moves into other and is freed when other is destroyed.
  std::swap(message_, other.message_);
  return *this;
}

SerializedMessage::~SerializedMessage()
{
  // Skips a null buffer, as after a move. A failing fini only clears the error, since a destructor
  // must not throw.
  if (message_.buffer != nullptr && rcutils_uint8_array_fini(&message_) != RCUTILS_RET_OK) {
    rcutils_reset_error();
  }
}

void SerializedMessage::reserve(size_t capacity)
{
  // Never shrinks: a capacity at or below the current one is a no-op.
  if (capacity <= message_.buffer_capacity) {
    return;
  }
  // A buffer-less array is replaced by a freshly initialized one instead of being resized.
  if (message_.buffer == nullptr) {
    *this = SerializedMessage(capacity);
    return;
  }
  if (rcutils_uint8_array_resize(&message_, capacity) != RCUTILS_RET_OK) {
    rcutils_reset_error();
    throw std::bad_alloc();
  }
}

SerializationBase::SerializationBase(const rosidl_message_type_support_t * type_support)
: type_support_(type_support)
{
  // Checks the message type's members once, when the object is built, instead of on every message.
  wire::check_supported(wire::introspection_members(type_support_));
}

void SerializationBase::serialize_message(
  const void * ros_message, SerializedMessage * serialized_message) const
{
  const auto & members = wire::introspection_members(type_support_);
  const size_t size = wire::serialized_size(members, ros_message, false);
  // Sizes above 4 GiB minus one are refused before any buffer is grown.
  if (size > UINT32_MAX) {
    throw std::runtime_error("message too large to serialize: " + std::to_string(size) + " bytes");
  }
  serialized_message->reserve(size);
  auto & bytes = serialized_message->get_rcl_serialized_message();
  wire::serialize(members, ros_message, nullptr, bytes.buffer, size);
  // The length is set only after the bytes are written, so a throw during serialize leaves the old
  // length.
  bytes.buffer_length = size;
}

void SerializationBase::deserialize_message(
  const SerializedMessage * serialized_message, void * ros_message) const
{
  const auto & bytes = serialized_message->get_rcl_serialized_message();
  std::string error;
  if (!wire::deserialize(
        wire::introspection_members(type_support_),
        bytes.buffer,
        bytes.buffer_length,
        ros_message,
        nullptr,
        error)) {
    // The reason reported by the wire decoder is appended to the error text.
    throw std::runtime_error("cannot deserialize the message: " + error);
  }
}

}  // namespace rclcpp
