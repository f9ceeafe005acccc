// SPDX-License-Identifier: Apache-2.0
// Requests to the node's parameter services and the replies `ros2 param` reads; the first byte
// picks the type.

#include <cstddef>
#include <cstdint>

#include "hostile_sample.hpp"
#include "rcl_interfaces/srv/describe_parameters.hpp"
#include "rcl_interfaces/srv/get_parameter_types.hpp"
#include "rcl_interfaces/srv/get_parameters.hpp"
#include "rcl_interfaces/srv/list_parameters.hpp"
#include "rcl_interfaces/srv/set_parameters.hpp"
#include "rcl_interfaces/srv/set_parameters_atomically.hpp"
#include "rosidl_typesupport_introspection_cpp/message_type_support_decl.hpp"

using rosidl_typesupport_introspection_cpp::get_message_type_support_handle;

// libFuzzer or the corpus replay program calls this entry point once for each input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t * data, size_t size)
{
  using namespace rcl_interfaces::srv;  // NOLINT(build/namespaces)
  // Six request types come first and their six replies follow in the same order, so entry i and
  // entry i + 6 belong to one service; as the first byte picks an entry, reordering or inserting
  // here changes the type each stored corpus input decodes as, and a new service needs both its
  // request and its reply added.
  brinkwatch_fuzz::decode_hostile_sample_of_one_of(
    {get_message_type_support_handle<GetParameters_Request>(),
     get_message_type_support_handle<GetParameterTypes_Request>(),
     get_message_type_support_handle<SetParameters_Request>(),
     get_message_type_support_handle<SetParametersAtomically_Request>(),
     get_message_type_support_handle<DescribeParameters_Request>(),
     get_message_type_support_handle<ListParameters_Request>(),
     get_message_type_support_handle<GetParameters_Response>(),
     get_message_type_support_handle<GetParameterTypes_Response>(),
     get_message_type_support_handle<SetParameters_Response>(),
     get_message_type_support_handle<SetParametersAtomically_Response>(),
     get_message_type_support_handle<DescribeParameters_Response>(),
     get_message_type_support_handle<ListParameters_Response>()},
    brinkwatch_fuzz::Framing::kService,
    data,
    size);
  // libFuzzer expects 0 for an ordinary input; faults stop the run instead of being returned.
  return 0;
}
