// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rclcpp/generic_subscription.hpp"

#include <cstring>
#include <memory>

namespace rclcpp
{

bool GenericSubscription::execute_one()
{
  if (!take_serialized(sample_)) {
    return false;
  }
  // A message of its own for every call: the callback may keep it.
  auto message = std::make_shared<rclcpp::SerializedMessage>(sample_.size());
  auto & bytes = message->get_rcl_serialized_message();
  if (!sample_.empty()) {
    std::memcpy(bytes.buffer, sample_.data(), sample_.size());
  }
  bytes.buffer_length = sample_.size();
  callback_(std::move(message));
  return true;
}

}  // namespace rclcpp
