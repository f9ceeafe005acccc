// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH_LIVE_VIEW__ROS_CHANNELS_HPP_
#define BRINKWATCH_LIVE_VIEW__ROS_CHANNELS_HPP_

#include <cstdint>
#include <string>
#include <vector>

#include "brinkwatch_live_view/msg_schema.hpp"
#include "brinkwatch_live_view/server.hpp"
#include "rclcpp/serialization.hpp"
#include "rclcpp/serialized_message.hpp"
#include "rosidl_runtime_cpp/traits.hpp"

namespace live_view
{

/// Appends the CDR bytes of `message` (encapsulation header first), as they travel on the wire.
template<typename MessageT>
void append_cdr(const MessageT & message, std::vector<std::vector<std::uint8_t>> & wire)
{
  static const rclcpp::Serialization<MessageT> serialization;
  rclcpp::SerializedMessage serialized;
  serialization.serialize_message(&message, &serialized);
  const auto & bytes = serialized.get_rcl_serialized_message();
  wire.emplace_back(bytes.buffer, bytes.buffer + bytes.buffer_length);
}

/// The schema fields of a channel of ROS messages of `type` ("pkg/msg/Type", encoding "cdr").
/// Throws std::runtime_error when the type's `.msg` files are not installed.
ChannelSpec ros_channel_schema(const std::string & topic, const std::string & type);

/// The schema fields of a channel of ROS messages of type MessageT.
template<typename MessageT>
ChannelSpec ros_channel_schema(const std::string & topic)
{
  return ros_channel_schema(topic, rosidl_generator_traits::name<MessageT>());
}

/// A channel on which messages of `type` are offered serialized (rclcpp::SerializedMessage, as
/// a generic subscription takes them) and sent as they are, whatever the type.
ChannelSpec serialized_channel(const std::string & topic, const std::string & type);

/// A channel on which a MessageT is offered and sent as one message.
template<typename MessageT>
ChannelSpec ros_channel(const std::string & topic)
{
  ChannelSpec spec = ros_channel_schema<MessageT>(topic);
  spec.encode = [](const void * message, std::vector<std::vector<std::uint8_t>> & wire) {
    append_cdr(*static_cast<const MessageT *>(message), wire);
  };
  return spec;
}

/// A channel on which a std::vector<MessageT> is offered and sent as one message per element,
/// as a publisher of single messages would send a batch (the markers of one scan).
template<typename MessageT>
ChannelSpec ros_batch_channel(const std::string & topic)
{
  ChannelSpec spec = ros_channel_schema<MessageT>(topic);
  spec.encode = [](const void * batch, std::vector<std::vector<std::uint8_t>> & wire) {
    for (const auto & message : *static_cast<const std::vector<MessageT> *>(batch)) {
      append_cdr(message, wire);
    }
  };
  return spec;
}

}  // namespace live_view

#endif  // BRINKWATCH_LIVE_VIEW__ROS_CHANNELS_HPP_
