// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rclcpp/publisher_base.hpp"

#include <memory>
#include <string>

#include "rclcpp/node_interfaces/node_base_interface.hpp"

namespace rclcpp
{

// Members initialize in declaration order: topic_name_ must come before writer_, and writer_
// before graph_registration_. The writer's topic is "rt" plus the resolved name, and the
// registration needs the writer's guid.
PublisherBase::PublisherBase(
  node_interfaces::NodeBaseInterface * node_base,
  const std::string & topic_name,
  const rosidl_message_type_support_t & type_support,
  const rclcpp::QoS & qos)
: topic_name_(node_base->resolve_topic_or_service_name(topic_name, false)),
  qos_(qos),
  writer_(std::make_unique<detail::RawWriter>(
    node_base->get_participant(), "rt" + topic_name_, &type_support, qos)),
  graph_registration_(node_base->get_participant(), node_base, writer_->guid(), false)
{
}

PublisherBase::~PublisherBase() = default;

const char * PublisherBase::get_topic_name() const
{
  return topic_name_.c_str();
}

size_t PublisherBase::get_subscription_count() const
{
  // Counts the readers currently matched to the writer.
  return writer_->matched_count();
}

void PublisherBase::publish_message(const void * message)
{
  // message must point to a message of the type support given at construction; it is passed on
  // untyped.
  writer_->write(message);
}

}  // namespace rclcpp
