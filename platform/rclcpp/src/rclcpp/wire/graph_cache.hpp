// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__WIRE__GRAPH_CACHE_HPP_
#define RCLCPP__WIRE__GRAPH_CACHE_HPP_

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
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
/// latest announcement replaces its previous one, and a participant's entry goes when DDS
/// discovery reports the participant lost. Announcements are untrusted: one that names another
/// participant than its sender's, one with more nodes than
/// kMaxNodesPerParticipant, or one that would take the cache past kMaxBytes, is ignored with a
/// throttled warning.
class GraphCache
{
public:
  /// (namespace, name) of one node.
  using NodeName = std::pair<std::string, std::string>;

  /// Far above any real process (a large component container holds some hundred nodes).
  static constexpr size_t kMaxNodesPerParticipant = 4096;
  /// Names and bookkeeping of all cached nodes together.
  static constexpr size_t kMaxBytes = size_t{4} * 1024 * 1024;

  explicit GraphCache(dds_entity_t participant);
  ~GraphCache();

  GraphCache(const GraphCache &) = delete;
  GraphCache & operator=(const GraphCache &) = delete;

  /// Nodes announced by the participants with these GUIDs (the ones still alive).
  std::vector<NodeName> nodes_of(const std::vector<detail::Guid> & participants) const;
  /// Participants with an entry, and the bytes the entries take (as counted against kMaxBytes).
  size_t participant_count() const;
  size_t bytes() const;

private:
  struct Entry
  {
    std::vector<NodeName> nodes;
    size_t bytes = 0;
  };

  static void on_data_available(dds_entity_t reader, void * self) noexcept;
  static void on_participant_change(dds_entity_t reader, void * self) noexcept;
  void take_all();
  void take_participant_changes();
  std::optional<detail::Guid> writer_participant(uint64_t publication_handle) const;
  void store(const detail::Guid & participant, Entry entry);

  mutable std::mutex mutex_;
  std::map<detail::Guid, Entry> entries_;
  size_t bytes_ = 0;
  dds_entity_t topic_ = 0;
  std::atomic<dds_entity_t> reader_{0};
  std::atomic<dds_entity_t> participant_reader_{0};
  detail::LogThrottle announcement_warnings_;
  detail::LogThrottle malformed_warnings_;
};

}  // namespace wire
}  // namespace rclcpp

#endif  // RCLCPP__WIRE__GRAPH_CACHE_HPP_
