// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__NODE_INTERFACES__NODE_TOPICS_HPP_
#define RCLCPP__NODE_INTERFACES__NODE_TOPICS_HPP_

#include <string>

#include "rclcpp/node_interfaces/node_base_interface.hpp"
#include "rclcpp/node_interfaces/node_topics_interface.hpp"
#include "rclcpp/visibility_control.hpp"

namespace rclcpp
{
namespace node_interfaces
{

// Implements NodeTopicsInterface for one node. It keeps only a borrowed pointer to that node's
// base interface. Creating an entity and registering it are separate calls: the create_ methods
// take a factory and QoS and return the new entity, and the add_ methods take an existing entity
// and a callback group.
class RCLCPP_PUBLIC NodeTopics : public NodeTopicsInterface
{
public:
  RCLCPP_SMART_PTR_ALIASES_ONLY(NodeTopics)

  /// `node_base` must outlive this object (the node owns both).
  explicit NodeTopics(NodeBaseInterface * node_base);
  // Declared override, so deleting a NodeTopics through a NodeTopicsInterface pointer runs this
  // destructor.
  ~NodeTopics() override;

  rclcpp::PublisherBase::SharedPtr create_publisher(
    const std::string & topic_name,
    const rclcpp::PublisherFactory & publisher_factory,
    const rclcpp::QoS & qos) override;
  void add_publisher(
    rclcpp::PublisherBase::SharedPtr publisher,
    rclcpp::CallbackGroup::SharedPtr callback_group) override;
  rclcpp::SubscriptionBase::SharedPtr create_subscription(
    const std::string & topic_name,
    const rclcpp::SubscriptionFactory & subscription_factory,
    const rclcpp::QoS & qos) override;
  void add_subscription(
    rclcpp::SubscriptionBase::SharedPtr subscription,
    rclcpp::CallbackGroup::SharedPtr callback_group) override;
  NodeBaseInterface * get_node_base_interface() const override;
  std::string resolve_topic_name(const std::string & name, bool only_expand = false) const override;

private:
  // A raw pointer, not a shared pointer, so holding a NodeTopics does not keep the node base
  // alive.
  NodeBaseInterface * node_base_;
};

}  // namespace node_interfaces
}  // namespace rclcpp

#endif  // RCLCPP__NODE_INTERFACES__NODE_TOPICS_HPP_
