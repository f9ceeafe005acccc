// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__SUBSCRIPTION_FACTORY_HPP_
#define RCLCPP__SUBSCRIPTION_FACTORY_HPP_

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "rclcpp/qos.hpp"
#include "rclcpp/subscription.hpp"
#include "rclcpp/subscription_base.hpp"

namespace rclcpp
{

/// Creates a typed subscription behind the type-independent NodeTopicsInterface.
struct SubscriptionFactory
{
  using SubscriptionFactoryFunction = std::function<rclcpp::SubscriptionBase::SharedPtr(
    rclcpp::node_interfaces::NodeBaseInterface * node_base,
    const std::string & topic_name,
    const rclcpp::QoS & qos)>;

  const SubscriptionFactoryFunction create_typed_subscription;
};

template<typename MessageT, typename CallbackT, typename AllocatorT, typename SubscriptionT>
SubscriptionFactory create_subscription_factory(
  CallbackT && callback, const rclcpp::SubscriptionOptionsWithAllocator<AllocatorT> & options)
{
  // The factory may be invoked once only, but std::function needs a copyable callable.
  auto shared_callback =
    std::make_shared<std::decay_t<CallbackT>>(std::forward<CallbackT>(callback));
  return SubscriptionFactory{
    [options, shared_callback](
      rclcpp::node_interfaces::NodeBaseInterface * node_base,
      const std::string & topic_name,
      const rclcpp::QoS & qos) -> rclcpp::SubscriptionBase::SharedPtr {
      return std::make_shared<SubscriptionT>(
        node_base, topic_name, qos, std::move(*shared_callback), options);
    }};
}

}  // namespace rclcpp

#endif  // RCLCPP__SUBSCRIPTION_FACTORY_HPP_
