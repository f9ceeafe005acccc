// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__NODE_IMPL_HPP_
#define RCLCPP__NODE_IMPL_HPP_

#include <memory>
#include <string>
#include <utility>

#include "rclcpp/create_client.hpp"
#include "rclcpp/create_generic_subscription.hpp"
#include "rclcpp/create_publisher.hpp"
#include "rclcpp/create_service.hpp"
#include "rclcpp/create_subscription.hpp"
#include "rclcpp/create_timer.hpp"
#include "rclcpp/exceptions.hpp"

#ifndef RCLCPP__NODE_HPP_
#include "rclcpp/node.hpp"
#endif

namespace rclcpp
{

// Forwards to the free function with raw pointers taken from the node's own base and timers
// interfaces. The node keeps ownership of both; the free function gets no shared ownership of
// them.
template<typename DurationRepT, typename DurationT, typename CallbackT>
typename rclcpp::WallTimer<CallbackT>::SharedPtr Node::create_wall_timer(
  std::chrono::duration<DurationRepT, DurationT> period,
  CallbackT callback,
  rclcpp::CallbackGroup::SharedPtr group)
{
  // The callback was taken by value, so it is moved on rather than copied a second time.
  return rclcpp::create_wall_timer(
    period, std::move(callback), group, node_base_.get(), node_timers_.get());
}

template<typename MessageT, typename AllocatorT, typename PublisherT>
std::shared_ptr<PublisherT> Node::create_publisher(
  const std::string & topic_name,
  const rclcpp::QoS & qos,
  const PublisherOptionsWithAllocator<AllocatorT> & options)
{
  // The publisher is created through the topics interface, passed as the shared pointer the node
  // holds.
  return rclcpp::create_publisher<MessageT, AllocatorT, PublisherT>(
    node_topics_, topic_name, qos, options);
}

template<typename MessageT, typename CallbackT, typename AllocatorT, typename SubscriptionT>
std::shared_ptr<SubscriptionT> Node::create_subscription(
  const std::string & topic_name,
  const rclcpp::QoS & qos,
  CallbackT && callback,
  const SubscriptionOptionsWithAllocator<AllocatorT> & options)
{
  // std::forward keeps the callback's value category, so a temporary lambda is moved and an lvalue
  // callback is copied.
  return rclcpp::create_subscription<MessageT, CallbackT, AllocatorT, SubscriptionT>(
    node_topics_, topic_name, qos, std::forward<CallbackT>(callback), options);
}

template<typename AllocatorT>
std::shared_ptr<rclcpp::GenericSubscription> Node::create_generic_subscription(
  const std::string & topic_name,
  const std::string & topic_type,
  const rclcpp::QoS & qos,
  std::function<void(std::shared_ptr<rclcpp::SerializedMessage>)> callback,
  const SubscriptionOptionsWithAllocator<AllocatorT> & options)
{
  // The std::function was already copied into the parameter, so moving it here avoids a second
  // copy; the topic type is resolved by name inside the free function.
  return rclcpp::create_generic_subscription(
    node_topics_, topic_name, topic_type, qos, std::move(callback), options);
}

template<typename ServiceT, typename CallbackT>
typename rclcpp::Service<ServiceT>::SharedPtr Node::create_service(
  const std::string & service_name,
  CallbackT && callback,
  const rclcpp::QoS & qos,
  rclcpp::CallbackGroup::SharedPtr group)
{
  // A service needs both the base interface (name resolution, participant) and the services
  // interface; the callback is forwarded like a subscription's.
  return rclcpp::create_service<ServiceT, CallbackT>(
    node_base_, node_services_, service_name, std::forward<CallbackT>(callback), qos, group);
}

template<typename ServiceT>
typename rclcpp::Client<ServiceT>::SharedPtr Node::create_client(
  const std::string & service_name, const rclcpp::QoS & qos, rclcpp::CallbackGroup::SharedPtr group)
{
  // Same pair of interfaces as create_service, without a callback.
  return rclcpp::create_client<ServiceT>(node_base_, node_services_, service_name, qos, group);
}

// Wraps `default_value` in a ParameterValue, declares through the non-template overload, then
// reads the stored value back as ParameterT. For example, declare_parameter("rate", 10.0) returns
// a double: the override's value if one applied, else 10.0.
template<typename ParameterT>
auto Node::declare_parameter(
  const std::string & name,
  const ParameterT & default_value,
  const rcl_interfaces::msg::ParameterDescriptor & parameter_descriptor,
  bool ignore_override)
{
  try {
    return declare_parameter(
             name, rclcpp::ParameterValue(default_value), parameter_descriptor, ignore_override)
      .get<ParameterT>();
  } catch (const ParameterTypeException & ex) {
    // A type mismatch from get<ParameterT> surfaces as InvalidParameterTypeException carrying the
    // parameter's name, so callers catch the same exception as in get_parameter below.
    throw exceptions::InvalidParameterTypeException(name, ex.what());
  }
}

template<typename ParameterT>
bool Node::get_parameter(const std::string & name, ParameterT & parameter) const
{
  // Default-constructed holder filled by the non-template overload.
  rclcpp::Parameter parameter_variant;
  // An undeclared name returns false and leaves `parameter` exactly as the caller had it.
  if (!get_parameter(name, parameter_variant)) {
    return false;
  }
  try {
    // Assigned only if the conversion succeeds; on a throw the caller's variable is unchanged.
    parameter = parameter_variant.get_value<ParameterT>();
  } catch (const ParameterTypeException & ex) {
    // Rethrown with the name so the message says which parameter had the wrong type.
    throw exceptions::InvalidParameterTypeException(name, ex.what());
  }
  return true;
}

template<typename ParameterT>
bool Node::get_parameter_or(
  const std::string & name, ParameterT & parameter, const ParameterT & alternative_value) const
{
  // A declared parameter of the wrong type still throws here; only an undeclared name falls back.
  if (!get_parameter(name, parameter)) {
    // E.g. "gain" undeclared and alternative 3 → `parameter` becomes 3 and the call returns false,
    // so callers can tell the fallback from a declared value.
    parameter = alternative_value;
    return false;
  }
  return true;
}

}  // namespace rclcpp

#endif  // RCLCPP__NODE_IMPL_HPP_
