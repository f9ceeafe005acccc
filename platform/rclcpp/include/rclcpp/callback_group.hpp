// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__CALLBACK_GROUP_HPP_
#define RCLCPP__CALLBACK_GROUP_HPP_

#include "rclcpp/macros.hpp"
#include "rclcpp/visibility_control.hpp"

namespace rclcpp
{

enum class CallbackGroupType { MutuallyExclusive, Reentrant };

/// Accepted wherever rclcpp takes a callback group. The single-threaded executor runs every
/// callback one at a time anyway, so groups carry no behaviour here.
class RCLCPP_PUBLIC CallbackGroup
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS(CallbackGroup)

  explicit CallbackGroup(CallbackGroupType group_type = CallbackGroupType::MutuallyExclusive)
  : type_(group_type)
  {
  }

  CallbackGroupType type() const
  {
    return type_;
  }

private:
  CallbackGroupType type_;
};

}  // namespace rclcpp

#endif  // RCLCPP__CALLBACK_GROUP_HPP_
