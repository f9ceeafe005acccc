// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "wire/graph_cache.hpp"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "rclcpp/exceptions.hpp"
#include "rclcpp/logger.hpp"
#include "rmw_dds_common/msg/participant_entities_info.hpp"
#include "wire/cdr_reader.hpp"
#include "wire/dds_qos.hpp"
#include "wire/discovery_info.hpp"
#include "wire/serdata.hpp"
#include "wire/type_info.hpp"

namespace rclcpp
{
namespace wire
{

using rmw_dds_common::msg::ParticipantEntitiesInfo;

namespace
{

/// What an announcement's first bytes say: whose it is and how many nodes it lists.
struct AnnouncementHead
{
  detail::Guid participant;
  uint32_t nodes;
};

/// Reads the head of a serialized announcement without decoding the rest: the 24-byte gid comes
/// first and the length of the node list right after it, so a refused announcement costs nothing
/// however large it is. Empty if the sample is too short or not classic CDR (decoding then says
/// is not an announcement).
std::optional<AnnouncementHead> read_head(const uint8_t * bytes, size_t size)
{
  constexpr size_t kEncapsulation = 4;
  constexpr size_t kGid = 24;
  if (size < kEncapsulation + kGid + 4 || bytes[0] != 0 || bytes[1] > 1) {
    return std::nullopt;
  }
  AnnouncementHead head;
  std::copy(
    bytes + kEncapsulation,
    bytes + kEncapsulation + head.participant.size(),
    head.participant.begin());
  const uint8_t * count = bytes + kEncapsulation + kGid;
  const bool little_endian = bytes[1] == 1;
  head.nodes = 0;
  for (size_t i = 0; i < 4; ++i) {
    const uint32_t byte = count[little_endian ? 3 - i : i];
    head.nodes = (head.nodes << 8U) | byte;
  }
  return head;
}

struct SerdataUnref
{
  void operator()(ddsi_serdata * sample) const
  {
    ddsi_serdata_unref(sample);
  }
};

}  // namespace

GraphCache::GraphCache(dds_entity_t participant)
{
  ddsi_sertype * sertype = create_sertype(dds_type_name(discovery_info_members()));
  topic_ = dds_create_topic_sertype(
    participant, "ros_discovery_info", &sertype, nullptr, nullptr, nullptr);
  if (topic_ < 0) {
    ddsi_sertype_unref(sertype);
    throw exceptions::RCLError(
      std::string("failed to create the ros_discovery_info topic: ") + dds_strretcode(topic_));
  }
  // Keep-all, so that no participant's announcement displaces another's before it is taken;
  // the own participant's announcements are not needed (its registry is at hand).
  const DdsQos qos = make_endpoint_qos(rclcpp::QoS(rclcpp::KeepAll()).transient_local(), "", true);
  dds_listener_t * listener = dds_create_listener(this);
  dds_lset_data_available(listener, &GraphCache::on_data_available);
  const dds_entity_t reader = dds_create_reader(participant, topic_, qos.get(), listener);
  dds_delete_listener(listener);
  if (reader < 0) {
    dds_delete(topic_);
    throw exceptions::RCLError(
      std::string("failed to create the ros_discovery_info reader: ") + dds_strretcode(reader));
  }
  reader_ = reader;
  take_all();  // announcements that arrived before the listener was in place

  // Lost participants leave a not-alive instance on the built-in participant topic.
  dds_listener_t * participant_listener = dds_create_listener(this);
  dds_lset_data_available(participant_listener, &GraphCache::on_participant_change);
  const dds_entity_t participant_reader = dds_create_reader(
    participant, DDS_BUILTIN_TOPIC_DCPSPARTICIPANT, nullptr, participant_listener);
  dds_delete_listener(participant_listener);
  if (participant_reader < 0) {
    dds_delete(reader_);
    dds_delete(topic_);
    throw exceptions::RCLError(
      std::string("failed to create the participant discovery reader: ") +
      dds_strretcode(participant_reader));
  }
  participant_reader_ = participant_reader;
  take_participant_changes();
}

GraphCache::~GraphCache()
{
  // Deleting a reader waits for a listener call in progress to finish.
  dds_delete(participant_reader_);
  dds_delete(reader_);
  dds_delete(topic_);
}

// Listener calls come from a Cyclone thread in C code: nothing may be thrown through them.
void GraphCache::on_data_available(dds_entity_t, void * self) noexcept
{
  try {
    static_cast<GraphCache *>(self)->take_all();
  } catch (const std::exception & ex) {
    detail::log_message(
      get_logger("rclcpp"),
      Logger::Level::Error,
      std::string("failed to read 'ros_discovery_info': ") + ex.what());
  }
}

void GraphCache::on_participant_change(dds_entity_t, void * self) noexcept
{
  try {
    static_cast<GraphCache *>(self)->take_participant_changes();
  } catch (const std::exception & ex) {
    detail::log_message(
      get_logger("rclcpp"),
      Logger::Level::Error,
      std::string("failed to read participant discovery: ") + ex.what());
  }
}

void GraphCache::take_participant_changes()
{
  constexpr size_t kBatch = 16;
  void * samples[kBatch] = {};
  dds_sample_info_t infos[kBatch];
  while (true) {
    const dds_return_t n = dds_take(participant_reader_, samples, infos, kBatch, kBatch);
    if (n <= 0) {
      return;
    }
    std::vector<detail::Guid> lost;
    for (dds_return_t i = 0; i < n; ++i) {
      if (infos[i].instance_state != DDS_IST_ALIVE) {
        // Invalid samples of a lost instance still carry its key.
        detail::Guid guid;
        std::memcpy(
          guid.data(), static_cast<const dds_builtintopic_participant_t *>(samples[i])->key.v, 16);
        lost.push_back(guid);
      }
    }
    dds_return_loan(participant_reader_, samples, n);
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto & guid : lost) {
      auto found = entries_.find(guid);
      if (found != entries_.end()) {
        bytes_ -= found->second.bytes;
        entries_.erase(found);
      }
    }
  }
}

void GraphCache::take_all()
{
  while (true) {
    ddsi_serdata * sample = nullptr;
    dds_sample_info_t info;
    if (dds_takecdr(reader_, &sample, 1, &info, DDS_ANY_STATE) <= 0) {
      return;
    }
    const std::unique_ptr<ddsi_serdata, SerdataUnref> taken(sample);
    if (!info.valid_data) {
      continue;
    }
    const auto * cdr = static_cast<const CdrSerdata *>(sample);
    const auto head = read_head(cdr->bytes, cdr->size);
    if (!head) {
      detail::warn_throttled(
        malformed_warnings_,
        "dropped a malformed sample on topic 'ros_discovery_info': too short for an "
        "announcement, or not classic CDR");
      continue;
    }
    // Each participant announces itself; an entry for any other gid could never be dropped,
    // since only a participant that DDS discovered can be reported lost.
    if (writer_participant(info.publication_handle) != head->participant) {
      detail::warn_throttled(
        announcement_warnings_,
        "ignored a 'ros_discovery_info' announcement that names a participant other than "
        "its sender's");
      continue;
    }
    if (head->nodes > kMaxNodesPerParticipant) {
      detail::warn_throttled(
        announcement_warnings_,
        "ignored a 'ros_discovery_info' announcement with " + std::to_string(head->nodes) +
          " nodes (at most " + std::to_string(kMaxNodesPerParticipant) + " per participant)");
      continue;
    }
    ParticipantEntitiesInfo announcement;
    std::string error;
    const bool ok =
      deserialize(discovery_info_members(), cdr->bytes, cdr->size, &announcement, nullptr, error);
    if (!ok) {
      detail::warn_throttled(
        malformed_warnings_, "dropped a malformed sample on topic 'ros_discovery_info': " + error);
      continue;
    }
    Entry entry;
    entry.bytes = sizeof(Entry) + sizeof(detail::Guid);
    for (const auto & node : announcement.node_entities_info_seq) {
      entry.bytes += sizeof(NodeName) + node.node_namespace.size() + node.node_name.size();
      entry.nodes.emplace_back(node.node_namespace, node.node_name);
    }
    store(head->participant, std::move(entry));
  }
}

std::optional<detail::Guid> GraphCache::writer_participant(uint64_t publication_handle) const
{
  dds_builtintopic_endpoint_t * writer =
    dds_get_matched_publication_data(reader_, publication_handle);
  if (writer == nullptr) {
    return std::nullopt;  // gone already, and its participant likely with it
  }
  detail::Guid guid;
  std::memcpy(guid.data(), writer->participant_key.v, guid.size());
  dds_builtintopic_free_endpoint(writer);
  return guid;
}

void GraphCache::store(const detail::Guid & participant, Entry entry)
{
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = entries_.find(participant);
  const size_t replaced = found != entries_.end() ? found->second.bytes : 0;
  if (bytes_ - replaced + entry.bytes > kMaxBytes) {
    detail::warn_throttled(
      announcement_warnings_,
      "ignored a 'ros_discovery_info' announcement of " + std::to_string(entry.nodes.size()) +
        " nodes: the node names of all participants would exceed " + std::to_string(kMaxBytes) +
        " bytes");
    return;
  }
  bytes_ = bytes_ - replaced + entry.bytes;
  entries_[participant] = std::move(entry);
}

size_t GraphCache::participant_count() const
{
  std::lock_guard<std::mutex> lock(mutex_);
  return entries_.size();
}

size_t GraphCache::bytes() const
{
  std::lock_guard<std::mutex> lock(mutex_);
  return bytes_;
}

std::vector<GraphCache::NodeName> GraphCache::nodes_of(
  const std::vector<detail::Guid> & participants) const
{
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<NodeName> nodes;
  for (const auto & participant : participants) {
    auto found = entries_.find(participant);
    if (found != entries_.end()) {
      nodes.insert(nodes.end(), found->second.nodes.begin(), found->second.nodes.end());
    }
  }
  return nodes;
}

}  // namespace wire
}  // namespace rclcpp
