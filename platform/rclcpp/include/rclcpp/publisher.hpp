// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__PUBLISHER_HPP_
#define RCLCPP__PUBLISHER_HPP_

#include <memory>
#include <string>

#include "rclcpp/macros.hpp"
#include "rclcpp/publisher_base.hpp"
#include "rclcpp/publisher_options.hpp"
#include "rclcpp/qos.hpp"
#include "rosidl_typesupport_introspection_cpp/message_type_support_decl.hpp"

namespace rclcpp
{

/// Publishes messages of type MessageT; each publish serializes straight into the DDS sample.
template<typename MessageT, typename AllocatorT = std::allocator<void>>
class Publisher : public PublisherBase
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS(Publisher<MessageT, AllocatorT>)

  using MessageUniquePtr = std::unique_ptr<MessageT>;
  using MessageSharedPtr = std::shared_ptr<const MessageT>;

  Publisher(
    node_interfaces::NodeBaseInterface * node_base,
    const std::string & topic,
    const rclcpp::QoS & qos,
    const PublisherOptionsWithAllocator<AllocatorT> & options =
      PublisherOptionsWithAllocator<AllocatorT>())
  : PublisherBase(
      node_base,
      topic,
      *rosidl_typesupport_introspection_cpp::get_message_type_support_handle<MessageT>(),
      qos)
  {
    (void)options;
  }

  void publish(const MessageT & msg)
  {
    publish_message(&msg);
  }

  template<typename Deleter>
  void publish(std::unique_ptr<MessageT, Deleter> msg)
  {
    publish_message(msg.get());
  }
};

}  // namespace rclcpp

#endif  // RCLCPP__PUBLISHER_HPP_
