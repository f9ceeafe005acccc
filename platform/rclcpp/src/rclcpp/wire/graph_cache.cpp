// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "wire/graph_cache.hpp"

#include <algorithm>
#include <mutex>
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
}

GraphCache::~GraphCache()
{
  // Deleting the reader waits for a listener call in progress to finish.
  dds_delete(reader_);
  dds_delete(topic_);
}

void GraphCache::on_data_available(dds_entity_t, void * self)
{
  static_cast<GraphCache *>(self)->take_all();
}

void GraphCache::take_all()
{
  while (true) {
    ddsi_serdata * sample = nullptr;
    dds_sample_info_t info;
    if (dds_takecdr(reader_, &sample, 1, &info, DDS_ANY_STATE) <= 0) {
      return;
    }
    if (!info.valid_data) {
      ddsi_serdata_unref(sample);
      continue;
    }
    ParticipantEntitiesInfo announcement;
    std::string error;
    const auto * cdr = static_cast<const CdrSerdata *>(sample);
    const bool ok =
      deserialize(discovery_info_members(), cdr->bytes, cdr->size, &announcement, nullptr, error);
    ddsi_serdata_unref(sample);
    if (!ok) {
      detail::warn_throttled(
        malformed_warnings_, "dropped a malformed sample on topic 'ros_discovery_info': " + error);
      continue;
    }
    detail::Guid participant;
    std::copy(
      announcement.gid.data.begin(),
      announcement.gid.data.begin() + participant.size(),
      participant.begin());
    std::vector<NodeName> nodes;
    for (const auto & node : announcement.node_entities_info_seq) {
      nodes.emplace_back(node.node_namespace, node.node_name);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    nodes_by_participant_[participant] = std::move(nodes);
  }
}

std::vector<GraphCache::NodeName> GraphCache::nodes_of(
  const std::vector<detail::Guid> & participants) const
{
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<NodeName> nodes;
  for (const auto & participant : participants) {
    auto found = nodes_by_participant_.find(participant);
    if (found != nodes_by_participant_.end()) {
      nodes.insert(nodes.end(), found->second.begin(), found->second.end());
    }
  }
  return nodes;
}

}  // namespace wire
}  // namespace rclcpp
