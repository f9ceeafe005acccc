// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__SUBSCRIPTION_BASE_HPP_
#define RCLCPP__SUBSCRIPTION_BASE_HPP_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rclcpp/detail/executable.hpp"
#include "rclcpp/detail/graph_registry.hpp"
#include "rclcpp/detail/raw_endpoints.hpp"
#include "rclcpp/macros.hpp"
#include "rclcpp/qos.hpp"
#include "rclcpp/visibility_control.hpp"
#include "rosidl_runtime_c/message_type_support_struct.h"

namespace rclcpp
{
namespace node_interfaces
{
class NodeBaseInterface;
}

/// Type-independent part of a subscription: the DDS reader on "rt" + the resolved topic name.
class RCLCPP_PUBLIC SubscriptionBase : public detail::Executable
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS_NOT_COPYABLE(SubscriptionBase)

  /// Resolves `topic_name` for the node (InvalidTopicNameError if invalid) and creates the reader.
  SubscriptionBase(
    node_interfaces::NodeBaseInterface * node_base,
    const rosidl_message_type_support_t & type_support,
    const std::string & topic_name,
    const rclcpp::QoS & qos,
    bool ignore_local_publications);
  ~SubscriptionBase() override;

  SubscriptionBase(const SubscriptionBase &) = delete;
  SubscriptionBase & operator=(const SubscriptionBase &) = delete;

  /// Fully qualified topic name after expansion and remapping.
  const char * get_topic_name() const;
  /// Matched publishers, in this process and elsewhere.
  size_t get_publisher_count() const;
  rclcpp::QoS get_actual_qos() const
  {
    return qos_;
  }
  /// The DDS reader (its GUID goes into the ROS graph information).
  const detail::RawReader & get_raw_reader() const
  {
    return *reader_;
  }

  int32_t wait_entity() const override;

protected:
  /// Takes the next valid message into `message`; false when none is waiting.
  bool take_message(void * message);
  /// Takes the next sample as its CDR bytes (encapsulation header first), not deserialized.
  bool take_serialized(std::vector<uint8_t> & sample);

private:
  std::string topic_name_;
  rclcpp::QoS qos_;
  std::unique_ptr<detail::RawReader> reader_;
  std::unique_ptr<detail::GraphEndpointRegistration> graph_registration_;
};

}  // namespace rclcpp

#endif  // RCLCPP__SUBSCRIPTION_BASE_HPP_
