// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__NODE_INTERFACES__GET_NODE_TOPICS_INTERFACE_HPP_
#define RCLCPP__NODE_INTERFACES__GET_NODE_TOPICS_INTERFACE_HPP_

#include <memory>
#include <type_traits>

#include "rclcpp/node_interfaces/node_topics_interface.hpp"

namespace rclcpp
{
namespace detail
{
template<typename T, typename = void>
struct is_pointer_like : std::false_type
{
};
template<typename T>
struct is_pointer_like<T, std::void_t<decltype(*std::declval<T &>())>> : std::true_type
{
};
}  // namespace detail

namespace node_interfaces
{

/// The topics interface of a node given as a node (object, pointer or shared pointer with a
/// get_node_topics_interface() member) or as the interface itself.
template<typename NodeT>
std::shared_ptr<NodeTopicsInterface> get_node_topics_interface(NodeT && node)
{
  using Decayed = std::decay_t<NodeT>;
  if constexpr (std::is_convertible_v<Decayed, std::shared_ptr<NodeTopicsInterface>>) {
    return node;
  } else if constexpr (rclcpp::detail::is_pointer_like<Decayed>::value) {
    return node->get_node_topics_interface();
  } else {
    return node.get_node_topics_interface();
  }
}

}  // namespace node_interfaces
}  // namespace rclcpp

#endif  // RCLCPP__NODE_INTERFACES__GET_NODE_TOPICS_INTERFACE_HPP_
