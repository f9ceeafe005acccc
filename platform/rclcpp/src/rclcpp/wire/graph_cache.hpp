// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__WIRE__GRAPH_CACHE_HPP_
#define RCLCPP__WIRE__GRAPH_CACHE_HPP_

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "dds/dds.h"
#include "rclcpp/detail/domain_participant.hpp"
#include "rclcpp/logger.hpp"

namespace rclcpp
{
namespace wire
{

/// What other participants announce on "ros_discovery_info": their nodes. Samples are taken as
/// they arrive (a Cyclone listener), so the reader's history never grows; each participant's
/// latest announcement replaces its previous one.
class GraphCache
{
public:
  /// (namespace, name) of one node.
  using NodeName = std::pair<std::string, std::string>;

  explicit GraphCache(dds_entity_t participant);
  ~GraphCache();

  GraphCache(const GraphCache &) = delete;
  GraphCache & operator=(const GraphCache &) = delete;

  /// Nodes announced by the participants with these GUIDs (the ones still alive).
  std::vector<NodeName> nodes_of(const std::vector<detail::Guid> & participants) const;

private:
  static void on_data_available(dds_entity_t reader, void * self);
  void take_all();

  mutable std::mutex mutex_;
  std::map<detail::Guid, std::vector<NodeName>> nodes_by_participant_;
  dds_entity_t topic_ = 0;
  std::atomic<dds_entity_t> reader_{0};
  detail::LogThrottle malformed_warnings_;
};

}  // namespace wire
}  // namespace rclcpp

#endif  // RCLCPP__WIRE__GRAPH_CACHE_HPP_
