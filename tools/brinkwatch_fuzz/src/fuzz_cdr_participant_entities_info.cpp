// SPDX-License-Identifier: Apache-2.0
// ros_discovery_info announcements as every participant's graph cache receives them.

#include <cstddef>
#include <cstdint>

#include "hostile_sample.hpp"
#include "rmw_dds_common/msg/participant_entities_info.hpp"
#include "rosidl_typesupport_introspection_cpp/message_type_support_decl.hpp"

using rosidl_typesupport_introspection_cpp::get_message_type_support_handle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t * data, size_t size)
{
  // kTopic framing, as in the other topic harnesses, since announcements arrive as ordinary topic
  // samples, not as service requests or replies.
  brinkwatch_fuzz::decode_hostile_sample(
    get_message_type_support_handle<rmw_dds_common::msg::ParticipantEntitiesInfo>(),
    brinkwatch_fuzz::Framing::kTopic,
    data,
    size);
  // Only 0 is returned, so no input is ever rejected from the corpus.
  return 0;
}
