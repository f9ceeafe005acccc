// SPDX-License-Identifier: Apache-2.0

#ifndef HOSTILE_SAMPLE_HPP_
#define HOSTILE_SAMPLE_HPP_

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "rosidl_runtime_c/message_type_support_struct.h"

namespace brinkwatch_fuzz
{

/// Whether a sample carries the in-band request header of a service request or reply.
enum class Framing { kTopic, kService };

/// Decodes `data` as a received sample of the type, as the runtime's readers do, and checks what
/// the decoder promises: a refused sample comes with a reason, and an accepted one encodes again
/// to bytes that decode to the same message (two encodings of it are equal). Aborts otherwise, so
/// that libFuzzer and the corpus replay report it.
void decode_hostile_sample(
  const rosidl_message_type_support_t * type_support,
  Framing framing,
  const uint8_t * data,
  size_t size);

/// Same, with the first byte choosing one of `type_supports` (for harnesses that cover the
/// requests and replies of a family of services).
void decode_hostile_sample_of_one_of(
  std::initializer_list<const rosidl_message_type_support_t *> type_supports,
  Framing framing,
  const uint8_t * data,
  size_t size);

}  // namespace brinkwatch_fuzz

#endif  // HOSTILE_SAMPLE_HPP_
