// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__PUBLISHER_FACTORY_HPP_
#define RCLCPP__PUBLISHER_FACTORY_HPP_

#include <functional>
#include <memory>
#include <string>

#include "rclcpp/publisher.hpp"
#include "rclcpp/publisher_base.hpp"
#include "rclcpp/qos.hpp"

namespace rclcpp
{

/// Creates a typed publisher behind the type-independent NodeTopicsInterface.
struct PublisherFactory
{
  using PublisherFactoryFunction = std::function<rclcpp::PublisherBase::SharedPtr(
    rclcpp::node_interfaces::NodeBaseInterface * node_base,
    const std::string & topic_name,
    const rclcpp::QoS & qos)>;

  // The member is const, so a copied factory keeps the same callback and it cannot be replaced
  // after creation. The callback returns the publisher as PublisherBase, so callers that hold only
  // the base pointer never need MessageT.
  const PublisherFactoryFunction create_typed_publisher;
};

template<typename MessageT, typename AllocatorT, typename PublisherT>
PublisherFactory create_publisher_factory(
  const rclcpp::PublisherOptionsWithAllocator<AllocatorT> & options)
{
  // The lambda captures options by value, so the factory stays usable after the caller's options
  // object is gone.
  return PublisherFactory{
    [options](
      rclcpp::node_interfaces::NodeBaseInterface * node_base,
      const std::string & topic_name,
      const rclcpp::QoS & qos) -> rclcpp::PublisherBase::SharedPtr {
      // Each call builds a new PublisherT and passes the captured options on to its constructor.
      return std::make_shared<PublisherT>(node_base, topic_name, qos, options);
    }};
}

}  // namespace rclcpp

#endif  // RCLCPP__PUBLISHER_FACTORY_HPP_
