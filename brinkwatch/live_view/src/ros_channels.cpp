// SPDX-License-Identifier: Apache-2.0

#include "brinkwatch_live_view/ros_channels.hpp"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace live_view
{

// Builds a channel with CDR data and a ros2msg schema gathered from installed `.msg` files. It
// leaves the encoder null and throws `runtime_error` when no schema is found.
ChannelSpec ros_channel_schema(const std::string & topic, const std::string & type)
{
  const auto schema = ros2msg_schema(type);
  if (!schema) {
    throw std::runtime_error("live view: no installed .msg files for " + type);
  }
  return ChannelSpec{topic, "cdr", type, "ros2msg", *schema, nullptr};
}

ChannelSpec serialized_channel(const std::string & topic, const std::string & type)
{
  ChannelSpec spec = ros_channel_schema(topic, type);
  // The `void` pointer must point at an `rclcpp::SerializedMessage`; its bytes are copied
  // unchanged as a single wire message.
  spec.encode = [](const void * message, std::vector<std::vector<std::uint8_t>> & wire) {
    const auto & bytes =
      static_cast<const rclcpp::SerializedMessage *>(message)->get_rcl_serialized_message();
    wire.emplace_back(bytes.buffer, bytes.buffer + bytes.buffer_length);
  };
  return spec;
}

}  // namespace live_view
