// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__PUBLISHER_BASE_HPP_
#define RCLCPP__PUBLISHER_BASE_HPP_

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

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

/// Type-independent part of a publisher: the DDS writer on "rt" + the resolved topic name.
class RCLCPP_PUBLIC PublisherBase
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS_NOT_COPYABLE(PublisherBase)

  /// Resolves `topic_name` for the node (InvalidTopicNameError if invalid) and creates the writer.
  PublisherBase(
    node_interfaces::NodeBaseInterface * node_base,
    const std::string & topic_name,
    const rosidl_message_type_support_t & type_support,
    const rclcpp::QoS & qos);
  virtual ~PublisherBase();

  PublisherBase(const PublisherBase &) = delete;
  PublisherBase & operator=(const PublisherBase &) = delete;

  /// Fully qualified topic name after expansion and remapping.
  const char * get_topic_name() const;
  /// Matched subscriptions, in this process and elsewhere.
  size_t get_subscription_count() const;
  size_t get_intra_process_subscription_count() const
  {
    return 0;
  }
  /// Waits until every matched reliable subscription has acknowledged what was published, at
  /// most `timeout` (negative, the default: no limit; zero: only looks). False when the time ran
  /// out. Best-effort publishers have nothing to wait for.
  template<typename DurationRepT = int64_t, typename DurationT = std::milli>
  bool wait_for_all_acked(
    std::chrono::duration<DurationRepT, DurationT> timeout =
      std::chrono::duration<DurationRepT, DurationT>(-1)) const
  {
    return writer_->wait_for_acks(
      timeout < timeout.zero() ? std::chrono::nanoseconds(-1) :
                                 std::chrono::duration_cast<std::chrono::nanoseconds>(timeout));
  }
  rclcpp::QoS get_actual_qos() const
  {
    return qos_;
  }
  /// The DDS writer (its GUID goes into the ROS graph information).
  const detail::RawWriter & get_raw_writer() const
  {
    return *writer_;
  }

protected:
  void publish_message(const void * message);

private:
  std::string topic_name_;
  rclcpp::QoS qos_;
  std::unique_ptr<detail::RawWriter> writer_;
  detail::GraphEndpointRegistration graph_registration_;
};

}  // namespace rclcpp

#endif  // RCLCPP__PUBLISHER_BASE_HPP_
