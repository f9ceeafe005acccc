// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rclcpp/node_interfaces/node_timers.hpp"

namespace rclcpp
{
namespace node_interfaces
{

NodeTimers::NodeTimers(NodeBaseInterface * node_base) : node_base_(node_base)
{
}

NodeTimers::~NodeTimers() = default;

void NodeTimers::add_timer(rclcpp::TimerBase::SharedPtr timer, rclcpp::CallbackGroup::SharedPtr)
{
  // Callback groups carry no behaviour under the single-threaded executor.
  node_base_->add_timer(timer);
}

NodeBaseInterface * NodeTimers::get_node_base_interface() const
{
  return node_base_;
}

}  // namespace node_interfaces
}  // namespace rclcpp
