// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rclcpp/detail/graph_registry.hpp"

#include "rclcpp/detail/domain_participant.hpp"

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace rclcpp
{
namespace detail
{

// The increasing order number lets nodes() return nodes in the order they were added; re-adding a
// pointer replaces its entry, clearing its endpoints and giving it a new number.
void GraphRegistry::add_node(
  const void * node, const std::string & node_namespace, const std::string & name)
{
  {
    std::lock_guard<std::mutex> lock(mutex_);
    nodes_[node] = {next_order_++, NodeEntities{node_namespace, name, {}, {}}};
  }
  // The listener runs after the lock is released, so it may call nodes() without deadlocking on
  // the non-recursive mutex.
  notify();
}

void GraphRegistry::remove_node(const void * node)
{
  {
    std::lock_guard<std::mutex> lock(mutex_);
    nodes_.erase(node);
  }
  notify();
}

// Endpoints of an unknown node are dropped without notifying; duplicates are not checked.
void GraphRegistry::add_endpoint(const void * node, const Guid & guid, bool is_reader)
{
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = nodes_.find(node);
    if (found == nodes_.end()) {
      return;
    }
    auto & list = is_reader ? found->second.second.readers : found->second.second.writers;
    list.push_back(guid);
  }
  notify();
}

void GraphRegistry::remove_endpoint(const void * node, const Guid & guid)
{
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = nodes_.find(node);
    if (found == nodes_.end()) {
      return;
    }
    // The GUID is removed from both lists, every copy of it.
    for (auto * list : {&found->second.second.readers, &found->second.second.writers}) {
      list->erase(std::remove(list->begin(), list->end(), guid), list->end());
    }
  }
  notify();
}

// Entries are copied under the lock and sorted outside it.
std::vector<GraphRegistry::NodeEntities> GraphRegistry::nodes() const
{
  std::vector<std::pair<uint64_t, NodeEntities>> ordered;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto & entry : nodes_) {
      ordered.push_back(entry.second);
    }
  }
  std::sort(ordered.begin(), ordered.end(), [](const auto & a, const auto & b) {
    return a.first < b.first;
  });
  std::vector<NodeEntities> out;
  out.reserve(ordered.size());
  for (auto & entry : ordered) {
    out.push_back(std::move(entry.second));
  }
  return out;
}

void GraphRegistry::set_change_listener(std::function<void()> listener)
{
  std::lock_guard<std::mutex> lock(mutex_);
  listener_ = std::move(listener);
}

// The listener is copied under the lock and called outside it, so one replaced meanwhile may still
// run once.
void GraphRegistry::notify()
{
  std::function<void()> listener;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    listener = listener_;
  }
  if (listener) {
    listener();
  }
}

// Registers on construction and unregisters on destruction; the shared_ptr keeps the participant
// and its registry alive until removal.
GraphEndpointRegistration::GraphEndpointRegistration(
  std::shared_ptr<DomainParticipant> participant,
  const void * node,
  const GraphRegistry::Guid & guid,
  bool is_reader)
: participant_(std::move(participant)), node_(node), guid_(guid)
{
  participant_->graph().add_endpoint(node_, guid_, is_reader);
}

GraphEndpointRegistration::~GraphEndpointRegistration()
{
  participant_->graph().remove_endpoint(node_, guid_);
}

}  // namespace detail
}  // namespace rclcpp
