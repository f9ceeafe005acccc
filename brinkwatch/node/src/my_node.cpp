// SPDX-License-Identifier: Apache-2.0

#include "my_node.hpp"

#include <memory>
#include <string>

namespace
{
// Forwards each lifecycle transition of the node to a guardian and maps its boolean result to
// SUCCESS or FAILURE. on_configure replaces any earlier guardian with a new one built on the node
// itself; cleanup, activate and deactivate return FAILURE without doing anything when no guardian
// exists.
MyNode::CallbackReturn to_callback_return(bool success)
{
  return success ? MyNode::CallbackReturn::SUCCESS : MyNode::CallbackReturn::FAILURE;
}
}  // namespace

MyNode::MyNode(const std::string & node_name)
: rclcpp_lifecycle::LifecycleNode(node_name, rclcpp::NodeOptions(), true)
{
}

MyNode::~MyNode()
{
  // The guardian goes before the base-class parts of the node it was built from.
  guardian.reset();
}

MyNode::CallbackReturn MyNode::on_configure(const rclcpp_lifecycle::State &)
{
  // shared_from_this needs the node to be owned by a shared_ptr already.
  guardian = std::make_shared<safe_guardian::Brinkwatch>(shared_from_this());
  if (!guardian) {
    return CallbackReturn::FAILURE;
  }
  return to_callback_return(guardian->on_configure());
}

MyNode::CallbackReturn MyNode::on_cleanup(const rclcpp_lifecycle::State &)
{
  return guardian ? to_callback_return(guardian->on_cleanup()) : CallbackReturn::FAILURE;
}

MyNode::CallbackReturn MyNode::on_activate(const rclcpp_lifecycle::State &)
{
  return guardian ? to_callback_return(guardian->on_activate()) : CallbackReturn::FAILURE;
}

MyNode::CallbackReturn MyNode::on_deactivate(const rclcpp_lifecycle::State &)
{
  return guardian ? to_callback_return(guardian->on_deactivate()) : CallbackReturn::FAILURE;
}
