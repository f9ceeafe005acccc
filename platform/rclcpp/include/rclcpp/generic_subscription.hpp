// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__GENERIC_SUBSCRIPTION_HPP_
#define RCLCPP__GENERIC_SUBSCRIPTION_HPP_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rclcpp/macros.hpp"
#include "rclcpp/qos.hpp"
#include "rclcpp/serialized_message.hpp"
#include "rclcpp/subscription_base.hpp"
#include "rclcpp/subscription_options.hpp"
#include "rclcpp/typesupport_helpers.hpp"
#include "rclcpp/visibility_control.hpp"
#include "rcpputils/shared_library.hpp"

namespace rclcpp
{

/// Receives the messages of a topic whose type is known only by name at run time, each in its
/// serialized (CDR) form, as a bridge or a recorder wants them: nothing is deserialized.
class RCLCPP_PUBLIC GenericSubscription : public SubscriptionBase
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS(GenericSubscription)

  /// `ts_lib` is the type support library of `topic_type` (get_typesupport_library); the
  /// subscription keeps it loaded. Throws std::runtime_error when the library lacks the type.
  template<typename AllocatorT = std::allocator<void>>
  GenericSubscription(
    node_interfaces::NodeBaseInterface * node_base,
    const std::shared_ptr<rcpputils::SharedLibrary> ts_lib,
    const std::string & topic_name,
    const std::string & topic_type,
    const rclcpp::QoS & qos,
    std::function<void(std::shared_ptr<rclcpp::SerializedMessage>)> callback,
    const rclcpp::SubscriptionOptionsWithAllocator<AllocatorT> & options)
  : SubscriptionBase(
      node_base,
      *rclcpp::get_typesupport_handle(topic_type, "rosidl_typesupport_cpp", *ts_lib),
      topic_name,
      qos,
      options.ignore_local_publications),
    callback_(std::move(callback)),
    ts_lib_(ts_lib)
  {
  }

  bool execute_one() override;

private:
  std::function<void(std::shared_ptr<rclcpp::SerializedMessage>)> callback_;
  std::shared_ptr<rcpputils::SharedLibrary> ts_lib_;
  std::vector<uint8_t> sample_;
};

}  // namespace rclcpp

#endif  // RCLCPP__GENERIC_SUBSCRIPTION_HPP_
