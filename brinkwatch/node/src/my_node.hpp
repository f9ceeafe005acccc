// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH_NODE__MY_NODE_HPP_
#define BRINKWATCH_NODE__MY_NODE_HPP_

#include <memory>
#include <string>

#include "brinkwatch/brinkwatch.hpp"
#include "rclcpp_lifecycle/lifecycle_node.hpp"

/// Lifecycle node that hosts one guardian and forwards its transitions to it.
/**
 * Every configure builds a new guardian, which reads the parameter values current at that moment.
 * Must be owned by a std::shared_ptr: configure hands shared_from_this() to the guardian.
 */
class MyNode : public rclcpp_lifecycle::LifecycleNode
{
public:
  using CallbackReturn = rclcpp_lifecycle::node_interfaces::LifecycleNodeInterface::CallbackReturn;

  explicit MyNode(const std::string & node_name);
  ~MyNode() override;

  CallbackReturn on_configure(const rclcpp_lifecycle::State & previous_state) override;
  CallbackReturn on_cleanup(const rclcpp_lifecycle::State & previous_state) override;
  CallbackReturn on_activate(const rclcpp_lifecycle::State & previous_state) override;
  CallbackReturn on_deactivate(const rclcpp_lifecycle::State & previous_state) override;

private:
  std::shared_ptr<safe_guardian::Brinkwatch> guardian;
};

#endif  // BRINKWATCH_NODE__MY_NODE_HPP_
