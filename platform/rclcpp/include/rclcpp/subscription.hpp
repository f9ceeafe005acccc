// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__SUBSCRIPTION_HPP_
#define RCLCPP__SUBSCRIPTION_HPP_

#include <memory>
#include <string>
#include <utility>

#include "rclcpp/any_subscription_callback.hpp"
#include "rclcpp/macros.hpp"
#include "rclcpp/qos.hpp"
#include "rclcpp/subscription_base.hpp"
#include "rclcpp/subscription_options.hpp"
#include "rosidl_typesupport_introspection_cpp/message_type_support_decl.hpp"

namespace rclcpp
{

/// Receives messages of type MessageT and hands each one to the callback on the executor's thread.
template<typename MessageT, typename AllocatorT = std::allocator<void>>
class Subscription : public SubscriptionBase
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS(Subscription<MessageT, AllocatorT>)

  template<typename CallbackT>
  Subscription(
    node_interfaces::NodeBaseInterface * node_base,
    const std::string & topic_name,
    const rclcpp::QoS & qos,
    CallbackT && callback,
    const SubscriptionOptionsWithAllocator<AllocatorT> & options =
      SubscriptionOptionsWithAllocator<AllocatorT>())
  : SubscriptionBase(
      node_base,
      *rosidl_typesupport_introspection_cpp::get_message_type_support_handle<MessageT>(),
      topic_name,
      qos,
      options.ignore_local_publications),
    callback_(std::forward<CallbackT>(callback))
  {
  }

  bool execute_one() override
  {
    if (callback_.wants_unique_message()) {
      auto message = std::make_unique<MessageT>();
      if (!take_message(message.get())) {
        return false;
      }
      callback_.dispatch(std::move(message));
      return true;
    }
    // Reuse the previous message (and the capacity of its sequences) unless the callback kept it.
    if (!message_ || message_.use_count() != 1) {
      message_ = std::make_shared<MessageT>();
    }
    if (!take_message(message_.get())) {
      return false;
    }
    callback_.dispatch(message_);
    return true;
  }

private:
  AnySubscriptionCallback<MessageT> callback_;
  std::shared_ptr<MessageT> message_;
};

}  // namespace rclcpp

#endif  // RCLCPP__SUBSCRIPTION_HPP_
