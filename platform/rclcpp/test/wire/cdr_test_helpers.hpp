// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef WIRE__CDR_TEST_HELPERS_HPP_
#define WIRE__CDR_TEST_HELPERS_HPP_

#include <cstdint>
#include <string>
#include <vector>

#include "rosidl_typesupport_introspection_cpp/message_type_support_decl.hpp"
#include "wire/cdr_reader.hpp"
#include "wire/cdr_writer.hpp"
#include "wire/type_info.hpp"

namespace cdr_test
{

template<typename T>
const rclcpp::wire::MessageMembers & members()
{
  return rclcpp::wire::introspection_members(
    rosidl_typesupport_introspection_cpp::get_message_type_support_handle<T>());
}

template<typename T>
std::vector<uint8_t> encode(const T & message)
{
  const size_t size = rclcpp::wire::serialized_size(members<T>(), &message, false);
  std::vector<uint8_t> bytes(size, 0xEE);
  rclcpp::wire::serialize(members<T>(), &message, nullptr, bytes.data(), bytes.size());
  return bytes;
}

/// Decodes into `out`; returns the error text (empty on success).
template<typename T>
std::string decode(const std::vector<uint8_t> & bytes, T & out)
{
  std::string error;
  // A copy of exactly the given length, so ASan sees any read past the end.
  std::vector<uint8_t> exact(bytes);
  const bool ok =
    rclcpp::wire::deserialize(members<T>(), exact.data(), exact.size(), &out, nullptr, error);
  return ok ? std::string() : (error.empty() ? std::string("failed without a reason") : error);
}

}  // namespace cdr_test

#endif  // WIRE__CDR_TEST_HELPERS_HPP_
