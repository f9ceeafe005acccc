// SPDX-License-Identifier: Apache-2.0
// Requests to the node's lifecycle services and the replies `ros2 lifecycle` reads; the first
// byte picks the type.

#include <cstddef>
#include <cstdint>

#include "hostile_sample.hpp"
#include "lifecycle_msgs/srv/change_state.hpp"
#include "lifecycle_msgs/srv/get_available_states.hpp"
#include "lifecycle_msgs/srv/get_available_transitions.hpp"
#include "lifecycle_msgs/srv/get_state.hpp"
#include "rosidl_typesupport_introspection_cpp/message_type_support_decl.hpp"

using rosidl_typesupport_introspection_cpp::get_message_type_support_handle;

// This is the same entry point as the other harnesses, linked either with libFuzzer or with the
// corpus replay program.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t * data, size_t size)
{
  using namespace lifecycle_msgs::srv;  // NOLINT(build/namespaces)
  // The list holds the four request types, then their four replies in the same service order;
  // since the first byte picks an entry, reordering it changes which type every stored corpus
  // input is decoded as.
  brinkwatch_fuzz::decode_hostile_sample_of_one_of(
    {get_message_type_support_handle<ChangeState_Request>(),
     get_message_type_support_handle<GetState_Request>(),
     get_message_type_support_handle<GetAvailableStates_Request>(),
     get_message_type_support_handle<GetAvailableTransitions_Request>(),
     get_message_type_support_handle<ChangeState_Response>(),
     get_message_type_support_handle<GetState_Response>(),
     get_message_type_support_handle<GetAvailableStates_Response>(),
     get_message_type_support_handle<GetAvailableTransitions_Response>()},
    brinkwatch_fuzz::Framing::kService,
    data,
    size);
  // Returning 0 keeps the input eligible for the corpus.
  return 0;
}
