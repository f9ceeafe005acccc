// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__CREATE_SUBSCRIPTION_HPP_
#define RCLCPP__CREATE_SUBSCRIPTION_HPP_

#include <memory>
#include <string>
#include <utility>

#include "rclcpp/node_interfaces/get_node_topics_interface.hpp"
#include "rclcpp/node_interfaces/node_parameters_interface.hpp"
#include "rclcpp/node_interfaces/node_topics_interface.hpp"
#include "rclcpp/qos.hpp"
#include "rclcpp/subscription.hpp"
#include "rclcpp/subscription_factory.hpp"
#include "rclcpp/subscription_options.hpp"

namespace rclcpp
{

/// Creates a subscription through a node's interfaces and registers it with the node, so the
/// node's executor serves it. The parameters interface is accepted for the signature only (QoS
/// overrides are not offered).
template<
  typename MessageT,
  typename CallbackT,
  typename AllocatorT = std::allocator<void>,
  typename SubscriptionT = rclcpp::Subscription<MessageT, AllocatorT>>
std::shared_ptr<SubscriptionT> create_subscription(
  const std::shared_ptr<rclcpp::node_interfaces::NodeParametersInterface> & node_parameters,
  const std::shared_ptr<rclcpp::node_interfaces::NodeTopicsInterface> & node_topics,
  const std::string & topic_name,
  const rclcpp::QoS & qos,
  CallbackT && callback,
  const rclcpp::SubscriptionOptionsWithAllocator<AllocatorT> & options =
    rclcpp::SubscriptionOptionsWithAllocator<AllocatorT>())
{
  (void)node_parameters;
  auto factory =
    rclcpp::create_subscription_factory<MessageT, CallbackT, AllocatorT, SubscriptionT>(
      std::forward<CallbackT>(callback), options);
  auto subscription = node_topics->create_subscription(topic_name, factory, qos);
  node_topics->add_subscription(subscription, options.callback_group);
  return std::dynamic_pointer_cast<SubscriptionT>(subscription);
}

/// Creates a subscription for a node (rclcpp::Node, a lifecycle node, pointers to them, or a
/// NodeTopicsInterface).
template<
  typename MessageT,
  typename CallbackT,
  typename AllocatorT = std::allocator<void>,
  typename SubscriptionT = rclcpp::Subscription<MessageT, AllocatorT>,
  typename NodeT>
std::shared_ptr<SubscriptionT> create_subscription(
  NodeT && node,
  const std::string & topic_name,
  const rclcpp::QoS & qos,
  CallbackT && callback,
  const rclcpp::SubscriptionOptionsWithAllocator<AllocatorT> & options =
    rclcpp::SubscriptionOptionsWithAllocator<AllocatorT>())
{
  auto node_topics = rclcpp::node_interfaces::get_node_topics_interface(std::forward<NodeT>(node));
  auto factory =
    rclcpp::create_subscription_factory<MessageT, CallbackT, AllocatorT, SubscriptionT>(
      std::forward<CallbackT>(callback), options);
  auto subscription = node_topics->create_subscription(topic_name, factory, qos);
  node_topics->add_subscription(subscription, options.callback_group);
  return std::dynamic_pointer_cast<SubscriptionT>(subscription);
}

}  // namespace rclcpp

#endif  // RCLCPP__CREATE_SUBSCRIPTION_HPP_
