// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rclcpp/node_interfaces/node_services.hpp"

#include <string>

namespace rclcpp
{
namespace node_interfaces
{

NodeServices::NodeServices(NodeBaseInterface * node_base) : node_base_(node_base)
{
}

NodeServices::~NodeServices() = default;

void NodeServices::add_client(
  rclcpp::ClientBase::SharedPtr client_base_ptr, rclcpp::CallbackGroup::SharedPtr)
{
  // The callback group is ignored; the client is only registered with the node base so it can be
  // executed.
  node_base_->add_executable(client_base_ptr);
}

void NodeServices::add_service(
  rclcpp::ServiceBase::SharedPtr service_base_ptr, rclcpp::CallbackGroup::SharedPtr)
{
  // Services are registered the same way as clients, and the callback group is ignored.
  node_base_->add_executable(service_base_ptr);
}

std::string NodeServices::resolve_service_name(const std::string & name, bool only_expand) const
{
  // Passing true resolves the name as a service; NodeTopics passes false for topics.
  return node_base_->resolve_topic_or_service_name(name, true, only_expand);
}

}  // namespace node_interfaces
}  // namespace rclcpp
