// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__DETAIL__GRAPH_REGISTRY_HPP_
#define RCLCPP__DETAIL__GRAPH_REGISTRY_HPP_

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "rclcpp/visibility_control.hpp"

namespace rclcpp
{
namespace detail
{

/// The nodes of one participant and the GUIDs of their DDS readers and writers: what ROS 2
/// announces on "ros_discovery_info" so that tools can tell which node owns which endpoint.
class RCLCPP_PUBLIC GraphRegistry
{
public:
  using Guid = std::array<uint8_t, 16>;

  struct NodeEntities
  {
    std::string node_namespace;
    std::string node_name;
    /// Subscriptions, service request readers, client reply readers.
    std::vector<Guid> readers;
    /// Publishers, service reply writers, client request writers.
    std::vector<Guid> writers;
  };

  /// `node` is any address identifying the node for as long as it is registered.
  void add_node(const void * node, const std::string & node_namespace, const std::string & name);
  void remove_node(const void * node);
  void add_endpoint(const void * node, const Guid & guid, bool is_reader);
  void remove_endpoint(const void * node, const Guid & guid);

  /// The nodes in the order they were added.
  std::vector<NodeEntities> nodes() const;

  /// Called after every change, outside the registry's lock, on the thread making the change.
  /// Replaces any previous listener; an empty function removes it. The participant installs the
  /// one that publishes "ros_discovery_info".
  void set_change_listener(std::function<void()> listener);

private:
  void notify();

  mutable std::mutex mutex_;
  uint64_t next_order_ = 0;
  std::map<const void *, std::pair<uint64_t, NodeEntities>> nodes_;
  std::function<void()> listener_;
};

class DomainParticipant;

/// Keeps one endpoint listed under its node in the participant's registry for its lifetime.
class RCLCPP_PUBLIC GraphEndpointRegistration
{
public:
  GraphEndpointRegistration(
    std::shared_ptr<DomainParticipant> participant,
    const void * node,
    const GraphRegistry::Guid & guid,
    bool is_reader);
  ~GraphEndpointRegistration();

  GraphEndpointRegistration(const GraphEndpointRegistration &) = delete;
  GraphEndpointRegistration & operator=(const GraphEndpointRegistration &) = delete;

private:
  std::shared_ptr<DomainParticipant> participant_;
  const void * node_;
  GraphRegistry::Guid guid_;
};

}  // namespace detail
}  // namespace rclcpp

#endif  // RCLCPP__DETAIL__GRAPH_REGISTRY_HPP_
