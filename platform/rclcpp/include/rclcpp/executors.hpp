// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__EXECUTORS_HPP_
#define RCLCPP__EXECUTORS_HPP_

#include <chrono>
#include <memory>

#include "rclcpp/executor.hpp"
#include "rclcpp/executors/single_threaded_executor.hpp"
#include "rclcpp/future_return_code.hpp"
#include "rclcpp/node.hpp"
#include "rclcpp/node_interfaces/node_base_interface.hpp"
#include "rclcpp/visibility_control.hpp"

namespace rclcpp
{

/// Runs what is ready on the node now, on a temporary executor.
RCLCPP_PUBLIC void spin_some(rclcpp::node_interfaces::NodeBaseInterface::SharedPtr node_ptr);
RCLCPP_PUBLIC void spin_some(rclcpp::Node::SharedPtr node_ptr);

/// Serves the node until the default context is shut down.
RCLCPP_PUBLIC void spin(rclcpp::node_interfaces::NodeBaseInterface::SharedPtr node_ptr);
RCLCPP_PUBLIC void spin(rclcpp::Node::SharedPtr node_ptr);

namespace executors
{

// Attaches the node only for the wait: add_node, spin, remove_node, so afterwards the node is free
// to join another executor. add_node throws std::runtime_error if the node already belongs to one.
template<typename FutureT, typename TimeRepT = int64_t, typename TimeT = std::milli>
rclcpp::FutureReturnCode spin_node_until_future_complete(
  rclcpp::Executor & executor,
  rclcpp::node_interfaces::NodeBaseInterface::SharedPtr node_ptr,
  const FutureT & future,
  std::chrono::duration<TimeRepT, TimeT> timeout = std::chrono::duration<TimeRepT, TimeT>(-1))
{
  executor.add_node(node_ptr);
  // A negative timeout, the default, means no limit. The result is SUCCESS once the future is
  // ready, TIMEOUT when the time ran out, and INTERRUPTED when the spin loop stopped first, as on
  // context shutdown.
  auto retcode = executor.spin_until_future_complete(future, timeout);
  executor.remove_node(node_ptr);
  return retcode;
}

}  // namespace executors

template<typename FutureT, typename TimeRepT = int64_t, typename TimeT = std::milli>
rclcpp::FutureReturnCode spin_until_future_complete(
  rclcpp::node_interfaces::NodeBaseInterface::SharedPtr node_ptr,
  const FutureT & future,
  std::chrono::duration<TimeRepT, TimeT> timeout = std::chrono::duration<TimeRepT, TimeT>(-1))
{
  // Each call makes a fresh executor on the global default context, so the node must not be in
  // another executor while waiting.
  rclcpp::executors::SingleThreadedExecutor executor;
  // Only FutureT is named; TimeRepT and TimeT are deduced from `timeout`, so
  // std::chrono::seconds(2) keeps its own rep and ratio.
  return executors::spin_node_until_future_complete<FutureT>(executor, node_ptr, future, timeout);
}

template<
  typename NodeT = rclcpp::Node,
  typename FutureT,
  typename TimeRepT = int64_t,
  typename TimeT = std::milli>
rclcpp::FutureReturnCode spin_until_future_complete(
  std::shared_ptr<NodeT> node_ptr,
  const FutureT & future,
  std::chrono::duration<TimeRepT, TimeT> timeout = std::chrono::duration<TimeRepT, TimeT>(-1))
{
  // Any NodeT with get_node_base_interface() works; the call goes through the NodeBaseInterface
  // overload above.
  return rclcpp::spin_until_future_complete(node_ptr->get_node_base_interface(), future, timeout);
}

}  // namespace rclcpp

#endif  // RCLCPP__EXECUTORS_HPP_
