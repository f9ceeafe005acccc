// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rosbag2_storage/ros_helper.hpp"

#include <cstring>
#include <memory>
#include <new>

#include "rcutils/allocator.h"
#include "rcutils/error_handling.h"

namespace rosbag2_storage
{

namespace
{

/// The array and its bytes; one allocation holds it and the shared pointer's count.
struct OwnedArray
{
  rcutils_uint8_array_t array = rcutils_get_zero_initialized_uint8_array();

  OwnedArray() = default;
  OwnedArray(const OwnedArray &) = delete;
  OwnedArray & operator=(const OwnedArray &) = delete;
  ~OwnedArray()
  {
    // Nothing to be done if it fails: the array is unusable either way.
    if (array.buffer != nullptr && rcutils_uint8_array_fini(&array) != RCUTILS_RET_OK) {
      rcutils_reset_error();
    }
  }
};

}  // namespace

std::shared_ptr<rcutils_uint8_array_t> make_empty_serialized_message(size_t size)
{
  auto owned = std::make_shared<OwnedArray>();
  const rcutils_allocator_t allocator = rcutils_get_default_allocator();
  // At least one byte, so that an empty message still has a buffer to point at.
  if (rcutils_uint8_array_init(&owned->array, size > 0 ? size : 1, &allocator) != RCUTILS_RET_OK) {
    rcutils_reset_error();
    throw std::bad_alloc();
  }
  return std::shared_ptr<rcutils_uint8_array_t>(owned, &owned->array);
}

std::shared_ptr<rcutils_uint8_array_t> make_serialized_message(const void * data, size_t size)
{
  auto array = make_empty_serialized_message(size);
  if (size > 0) {
    std::memcpy(array->buffer, data, size);
  }
  array->buffer_length = size;
  return array;
}

}  // namespace rosbag2_storage
