// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rclcpp/subscription_base.hpp"

#include <memory>
#include <string>
#include <vector>

#include "rclcpp/node_interfaces/node_base_interface.hpp"

namespace rclcpp
{

SubscriptionBase::SubscriptionBase(
  node_interfaces::NodeBaseInterface * node_base,
  const rosidl_message_type_support_t & type_support,
  const std::string & topic_name,
  const rclcpp::QoS & qos,
  bool ignore_local_publications)
: topic_name_(node_base->resolve_topic_or_service_name(topic_name, false)), qos_(qos)
{
  detail::EndpointOptions options;
  options.ignore_local_publications = ignore_local_publications;
  // The reader's topic is "rt" plus the resolved name, while get_topic_name returns the resolved
  // name without that prefix.
  reader_ = std::make_unique<detail::RawReader>(
    node_base->get_participant(), "rt" + topic_name_, &type_support, qos, options);
  // This is built after the reader because it needs the reader's GUID, and it registers the reader
  // with the participant's graph.
  graph_registration_ = std::make_unique<detail::GraphEndpointRegistration>(
    node_base->get_participant(), node_base, reader_->guid(), true);
}

SubscriptionBase::~SubscriptionBase() = default;

const char * SubscriptionBase::get_topic_name() const
{
  return topic_name_.c_str();
}

size_t SubscriptionBase::get_publisher_count() const
{
  // The count comes from the publishers currently matched to the reader.
  return reader_->matched_count();
}

int32_t SubscriptionBase::wait_entity() const
{
  // The reader's waitable handle, which a wait set attaches to learn when samples arrive.
  return reader_->wait_entity();
}

bool SubscriptionBase::take_message(void * message)
{
  return reader_->take(message);
}

bool SubscriptionBase::take_serialized(std::vector<uint8_t> & sample)
{
  return reader_->take_serialized(sample);
}

}  // namespace rclcpp
