// SPDX-License-Identifier: Apache-2.0
// Hazard reports as `ros2 topic echo /exception_handle` receives them.

#include <cstddef>
#include <cstdint>

#include "hostile_sample.hpp"
#include "quorvane_protocol/msg/exception_handle.hpp"
#include "rosidl_typesupport_introspection_cpp/message_type_support_decl.hpp"

using rosidl_typesupport_introspection_cpp::get_message_type_support_handle;

// Declared extern "C" so that both libFuzzer and the corpus replay program, which declares this
// exact symbol, can call it; each input is decoded as one ExceptionHandle sample.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t * data, size_t size)
{
  brinkwatch_fuzz::decode_hostile_sample(
    get_message_type_support_handle<quorvane_protocol::msg::ExceptionHandle>(),
    brinkwatch_fuzz::Framing::kTopic,
    data,
    size);
  // Faults stop the run inside the decoding, so the return value reports nothing.
  return 0;
}
