// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rclcpp/node_interfaces/node_topics.hpp"

#include <string>

namespace rclcpp
{
namespace node_interfaces
{

NodeTopics::NodeTopics(NodeBaseInterface * node_base) : node_base_(node_base)
{
}

NodeTopics::~NodeTopics() = default;

rclcpp::PublisherBase::SharedPtr NodeTopics::create_publisher(
  const std::string & topic_name,
  const rclcpp::PublisherFactory & publisher_factory,
  const rclcpp::QoS & qos)
{
  // The factory builds the typed publisher against the node base with the given QoS. Nothing is
  // registered, since add_publisher does nothing.
  return publisher_factory.create_typed_publisher(node_base_, topic_name, qos);
}

void NodeTopics::add_publisher(rclcpp::PublisherBase::SharedPtr, rclcpp::CallbackGroup::SharedPtr)
{
  // Publishers have nothing to execute; the node keeps no list of them.
}

rclcpp::SubscriptionBase::SharedPtr NodeTopics::create_subscription(
  const std::string & topic_name,
  const rclcpp::SubscriptionFactory & subscription_factory,
  const rclcpp::QoS & qos)
{
  // The factory builds the typed subscription. It only receives messages once add_subscription
  // registers it with the node base.
  return subscription_factory.create_typed_subscription(node_base_, topic_name, qos);
}

void NodeTopics::add_subscription(
  rclcpp::SubscriptionBase::SharedPtr subscription, rclcpp::CallbackGroup::SharedPtr)
{
  // The callback group is ignored; the node base keeps the subscription as an executable.
  node_base_->add_executable(subscription);
}

NodeBaseInterface * NodeTopics::get_node_base_interface() const
{
  // Returns the raw node base pointer this object was built with; ownership stays elsewhere.
  return node_base_;
}

std::string NodeTopics::resolve_topic_name(const std::string & name, bool only_expand) const
{
  // Passing false resolves the name as a topic, matching the resolution count_endpoints uses in
  // the graph interface.
  return node_base_->resolve_topic_or_service_name(name, false, only_expand);
}

}  // namespace node_interfaces
}  // namespace rclcpp
