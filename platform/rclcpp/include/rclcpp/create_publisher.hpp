// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__CREATE_PUBLISHER_HPP_
#define RCLCPP__CREATE_PUBLISHER_HPP_

#include <memory>
#include <string>
#include <utility>

#include "rclcpp/node_interfaces/get_node_topics_interface.hpp"
#include "rclcpp/node_interfaces/node_parameters_interface.hpp"
#include "rclcpp/node_interfaces/node_topics_interface.hpp"
#include "rclcpp/publisher.hpp"
#include "rclcpp/publisher_factory.hpp"
#include "rclcpp/publisher_options.hpp"
#include "rclcpp/qos.hpp"

namespace rclcpp
{

/// Creates a publisher through a node's interfaces. The parameters interface is where rclcpp
/// reads QoS overrides from; none are offered here, so it is accepted for the signature only.
template<
  typename MessageT,
  typename AllocatorT = std::allocator<void>,
  typename PublisherT = rclcpp::Publisher<MessageT, AllocatorT>>
std::shared_ptr<PublisherT> create_publisher(
  const std::shared_ptr<rclcpp::node_interfaces::NodeParametersInterface> & node_parameters,
  const std::shared_ptr<rclcpp::node_interfaces::NodeTopicsInterface> & node_topics,
  const std::string & topic_name,
  const rclcpp::QoS & qos,
  const rclcpp::PublisherOptionsWithAllocator<AllocatorT> & options =
    rclcpp::PublisherOptionsWithAllocator<AllocatorT>())
{
  (void)node_parameters;
  auto publisher = node_topics->create_publisher(
    topic_name, rclcpp::create_publisher_factory<MessageT, AllocatorT, PublisherT>(options), qos);
  node_topics->add_publisher(publisher, options.callback_group);
  return std::dynamic_pointer_cast<PublisherT>(publisher);
}

/// Creates a publisher for a node (rclcpp::Node, a lifecycle node, pointers to them, or a
/// NodeTopicsInterface).
template<
  typename MessageT,
  typename AllocatorT = std::allocator<void>,
  typename PublisherT = rclcpp::Publisher<MessageT, AllocatorT>,
  typename NodeT>
std::shared_ptr<PublisherT> create_publisher(
  NodeT && node,
  const std::string & topic_name,
  const rclcpp::QoS & qos,
  const rclcpp::PublisherOptionsWithAllocator<AllocatorT> & options =
    rclcpp::PublisherOptionsWithAllocator<AllocatorT>())
{
  auto node_topics = rclcpp::node_interfaces::get_node_topics_interface(std::forward<NodeT>(node));
  auto publisher = node_topics->create_publisher(
    topic_name, rclcpp::create_publisher_factory<MessageT, AllocatorT, PublisherT>(options), qos);
  node_topics->add_publisher(publisher, options.callback_group);
  return std::dynamic_pointer_cast<PublisherT>(publisher);
}

}  // namespace rclcpp

#endif  // RCLCPP__CREATE_PUBLISHER_HPP_
