// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__WIRE__CDR_WRITER_HPP_
#define RCLCPP__WIRE__CDR_WRITER_HPP_

#include <cstddef>
#include <cstdint>

#include "rclcpp/detail/raw_endpoints.hpp"
#include "wire/type_info.hpp"

namespace rclcpp
{
namespace wire
{

/// Size of the 4-byte encapsulation header in front of every CDR payload.
constexpr size_t kEncapsulationSize = 4;
/// Size of the in-band request header (writer handle + sequence number) of service samples.
constexpr size_t kRequestHeaderSize = 16;

/// Bytes of the whole sample: encapsulation header, optional request header and the message,
/// rounded up to a multiple of 4 as DDSI transmits it.
size_t serialized_size(
  const MessageMembers & members, const void * message, bool with_request_header);

/// Writes the sample into `out`, which holds exactly serialized_size() bytes. Padding is zeroed.
/// The encapsulation is classic CDR in the host's byte order (little endian: 00 01 00 00).
void serialize(
  const MessageMembers & members,
  const void * message,
  const detail::RequestHeader * request_header,
  uint8_t * out,
  size_t size);

}  // namespace wire
}  // namespace rclcpp

#endif  // RCLCPP__WIRE__CDR_WRITER_HPP_
