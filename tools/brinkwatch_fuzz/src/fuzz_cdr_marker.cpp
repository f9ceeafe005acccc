// SPDX-License-Identifier: Apache-2.0
// Debug markers as `ros2 topic echo` receives them.

#include <cstddef>
#include <cstdint>

#include "hostile_sample.hpp"
#include "rosidl_typesupport_introspection_cpp/message_type_support_decl.hpp"
#include "visualization_msgs/msg/marker.hpp"

using rosidl_typesupport_introspection_cpp::get_message_type_support_handle;

// The entry point has the C linkage that libFuzzer and the corpus replay program both look up.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t * data, size_t size)
{
  // kTopic frames the bytes as a topic sample, unlike the service harnesses, which pass kService.
  brinkwatch_fuzz::decode_hostile_sample(
    get_message_type_support_handle<visualization_msgs::msg::Marker>(),
    brinkwatch_fuzz::Framing::kTopic,
    data,
    size);
  return 0;
}
