// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "wire/discovery_info.hpp"

#include <algorithm>
#include <mutex>
#include <string>

#include "rclcpp/exceptions.hpp"
#include "rmw_dds_common/msg/participant_entities_info.hpp"
#include "rosidl_typesupport_introspection_cpp/message_type_support_decl.hpp"
#include "wire/cdr_writer.hpp"
#include "wire/dds_qos.hpp"
#include "wire/serdata.hpp"
#include "wire/type_info.hpp"

namespace rclcpp
{
namespace wire
{

namespace
{

using rmw_dds_common::msg::ParticipantEntitiesInfo;

/// ROS 2 Humble carries GUIDs as 24-byte gids: the 16 GUID bytes, then zeros.
rmw_dds_common::msg::Gid to_gid(const detail::Guid & guid)
{
  // The gid is zero-filled first, and then the GUID bytes are copied over its front. The bytes
  // past the GUID therefore stay zero.
  rmw_dds_common::msg::Gid gid;
  std::fill(gid.data.begin(), gid.data.end(), 0);
  std::copy(guid.begin(), guid.end(), gid.data.begin());
  return gid;
}

}  // namespace

// This looks up the introspection tables of ParticipantEntitiesInfo on every call. The publisher
// and GraphCache both use it, so both see the same layout.
const MessageMembers & discovery_info_members()
{
  return introspection_members(
    rosidl_typesupport_introspection_cpp::get_message_type_support_handle<
      ParticipantEntitiesInfo>());
}

DiscoveryInfoPublisher::DiscoveryInfoPublisher(
  dds_entity_t participant, const detail::Guid & participant_guid)
: participant_guid_(participant_guid)
{
  // The sertype is passed by address, and sertype_ takes the pointer as it stands after topic
  // creation. On failure, this code drops its reference itself.
  ddsi_sertype * sertype = create_sertype(dds_type_name(discovery_info_members()));
  topic_ = dds_create_topic_sertype(
    participant, "ros_discovery_info", &sertype, nullptr, nullptr, nullptr);
  if (topic_ < 0) {
    ddsi_sertype_unref(sertype);
    throw exceptions::RCLError(
      std::string("failed to create the ros_discovery_info topic: ") + dds_strretcode(topic_));
  }
  sertype_ = sertype;
  // Keep-last 1 with transient local means a participant that joins late still gets the latest
  // snapshot. No user data is set, and local delivery is not ignored.
  const DdsQos qos = make_endpoint_qos(rclcpp::QoS(1).transient_local(), "", false);
  writer_ = dds_create_writer(participant, topic_, qos.get(), nullptr);
  if (writer_ < 0) {
    // Only the topic exists at this point, so it is the only thing to delete before throwing.
    dds_delete(topic_);
    throw exceptions::RCLError(
      std::string("failed to create the ros_discovery_info writer: ") + dds_strretcode(writer_));
  }
}

DiscoveryInfoPublisher::~DiscoveryInfoPublisher()
{
  // The writer is deleted before the topic it writes.
  dds_delete(writer_);
  dds_delete(topic_);
}

void DiscoveryInfoPublisher::publish(const detail::GraphRegistry & registry)
{
  // Built and written under one lock, so a newer state can never be overtaken by an older one.
  std::lock_guard<std::mutex> lock(mutex_);
  // Each call rebuilds a complete snapshot of every node from the registry, not a delta. So the
  // keep-last-1 sample alone describes the whole participant.
  ParticipantEntitiesInfo info;
  info.gid = to_gid(participant_guid_);
  for (const auto & node : registry.nodes()) {
    rmw_dds_common::msg::NodeEntitiesInfo entry;
    entry.node_namespace = node.node_namespace;
    entry.node_name = node.node_name;
    for (const auto & guid : node.readers) {
      entry.reader_gid_seq.push_back(to_gid(guid));
    }
    for (const auto & guid : node.writers) {
      entry.writer_gid_seq.push_back(to_gid(guid));
    }
    info.node_entities_info_seq.push_back(std::move(entry));
  }
  // The sample is sized by the same encoder that fills it. Its buffer therefore holds exactly what
  // serialize() writes, including the zeroed tail padding.
  const size_t size = serialized_size(discovery_info_members(), &info, false);
  CdrSerdata * sample = create_serdata(sertype_, static_cast<uint32_t>(size));
  serialize(discovery_info_members(), &info, nullptr, sample->bytes, size);
  dds_writecdr(writer_, sample);
}

}  // namespace wire
}  // namespace rclcpp
