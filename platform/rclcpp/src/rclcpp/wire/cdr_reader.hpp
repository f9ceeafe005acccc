// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__WIRE__CDR_READER_HPP_
#define RCLCPP__WIRE__CDR_READER_HPP_

#include <cstddef>
#include <cstdint>
#include <string>

#include "rclcpp/detail/raw_endpoints.hpp"
#include "wire/type_info.hpp"

namespace rclcpp
{
namespace wire
{

/// Decodes a received sample (encapsulation header included) into an initialised message.
///
/// The bytes come from the network and are treated as hostile: every length is checked against
/// the bytes that are left, element counts are refused when the remaining bytes could not hold
/// that many elements (so allocations stay proportional to the sample), strings must carry their
/// terminating NUL, and bounded fields must respect their bounds. Trailing bytes (DDSI pads samples
/// to a multiple of 4) are ignored. Both byte orders of classic CDR are accepted.
///
/// Returns false and describes the problem in `error` when the sample is malformed; the message is
/// then left in a valid but unspecified state and must not be delivered.
bool deserialize(
  const MessageMembers & members,
  const uint8_t * data,
  size_t size,
  void * message,
  detail::RequestHeader * request_header,
  std::string & error);

}  // namespace wire
}  // namespace rclcpp

#endif  // RCLCPP__WIRE__CDR_READER_HPP_
