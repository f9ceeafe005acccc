// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rclcpp/detail/builtin_endpoints.hpp"

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dds/dds.h"
#include "rclcpp/exceptions.hpp"
#include "rcpputils/scope_exit.hpp"

namespace rclcpp
{
namespace detail
{

namespace
{

// Converts a discovered endpoint's Cyclone QoS into an rclcpp::QoS; a null input, or any policy
// the input does not set, keeps what the keep-last 1 constructor gave.
rclcpp::QoS qos_of(const dds_qos_t * qos)
{
  rclcpp::QoS out{rclcpp::KeepLast(1)};
  if (qos == nullptr) {
    return out;
  }
  dds_history_kind_t history;
  int32_t depth = 1;
  if (dds_qget_history(qos, &history, &depth)) {
    if (history == DDS_HISTORY_KEEP_ALL) {
      out.keep_all();
    } else {
      // A non-positive depth is clamped, so a keep-last depth of 0 becomes keep_last(1).
      out.keep_last(depth > 0 ? static_cast<size_t>(depth) : 1);
    }
  }
  dds_reliability_kind_t reliability;
  dds_duration_t blocking;
  if (dds_qget_reliability(qos, &reliability, &blocking)) {
    reliability == DDS_RELIABILITY_RELIABLE ? out.reliable() : out.best_effort();
  }
  dds_durability_kind_t durability;
  if (dds_qget_durability(qos, &durability)) {
    // Every durability other than volatile, including transient and persistent, maps to
    // transient_local.
    durability == DDS_DURABILITY_VOLATILE ? out.durability_volatile() : out.transient_local();
  }
  return out;
}

}  // namespace

BuiltinEndpointReader::BuiltinEndpointReader(
  std::shared_ptr<DomainParticipant> participant, Kind kind)
: participant_(std::move(participant))
{
  // Reads the built-in publication or subscription topic with the default QoS and no listener; the
  // participant handle stays valid because participant_ is held by this reader.
  reader_ = dds_create_reader(
    participant_->handle(),
    kind == Kind::Publications ? DDS_BUILTIN_TOPIC_DCPSPUBLICATION :
                                 DDS_BUILTIN_TOPIC_DCPSSUBSCRIPTION,
    nullptr,
    nullptr);
  if (reader_ < 0) {
    throw exceptions::RCLError(
      std::string("failed to create a discovery reader: ") + dds_strretcode(reader_));
  }
  // Matches samples not yet read, in any view and instance state.
  read_condition_ = dds_create_readcondition(
    reader_, DDS_NOT_READ_SAMPLE_STATE | DDS_ANY_VIEW_STATE | DDS_ANY_INSTANCE_STATE);
}

BuiltinEndpointReader::~BuiltinEndpointReader()
{
  // The read condition is deleted before the reader it belongs to.
  dds_delete(read_condition_);
  dds_delete(reader_);
}

// Reads rather than takes, so samples stay in the reader and each call reports every alive
// endpoint again; samples without valid data are skipped.
std::vector<DiscoveredEndpoint> BuiltinEndpointReader::read_alive() const
{
  std::vector<DiscoveredEndpoint> endpoints;
  // Cyclone lends its own buffers; ask for more until one read returns fewer than requested.
  size_t capacity = 64;
  std::vector<void *> samples;
  std::vector<dds_sample_info_t> infos;
  dds_return_t n = 0;
  while (true) {
    // Null slots make Cyclone lend its own buffers instead of filling caller memory.
    samples.assign(capacity, nullptr);
    infos.resize(capacity);
    n = dds_read_mask(
      reader_,
      samples.data(),
      infos.data(),
      capacity,
      static_cast<uint32_t>(capacity),
      DDS_ANY_SAMPLE_STATE | DDS_ANY_VIEW_STATE | DDS_ALIVE_INSTANCE_STATE);
    // A full read may have left samples behind, so its loan is returned and the read repeats with
    // twice the room (64, 128, 256 ...); a negative n ends with no endpoints.
    if (n < 0 || static_cast<size_t>(n) < capacity) {
      break;
    }
    dds_return_loan(reader_, samples.data(), n);
    capacity *= 2;
  }
  for (dds_return_t i = 0; i < n; ++i) {
    if (!infos[i].valid_data) {
      continue;
    }
    const auto * sample = static_cast<const dds_builtintopic_endpoint_t *>(samples[i]);
    DiscoveredEndpoint endpoint;
    // GUIDs are copied as 16 raw bytes; null topic or type names become empty strings.
    std::memcpy(endpoint.guid.data(), sample->key.v, 16);
    std::memcpy(endpoint.participant_guid.data(), sample->participant_key.v, 16);
    endpoint.topic_name = sample->topic_name != nullptr ? sample->topic_name : "";
    endpoint.type_name = sample->type_name != nullptr ? sample->type_name : "";
    void * user_data = nullptr;
    size_t size = 0;
    if (
      sample->qos != nullptr && dds_qget_userdata(sample->qos, &user_data, &size) &&
      user_data != nullptr) {
      endpoint.user_data.assign(static_cast<const char *>(user_data), size);
    }
    dds_free(user_data);
    endpoint.qos = qos_of(sample->qos);
    endpoints.push_back(std::move(endpoint));
  }
  // The loan is returned only after every sample has been copied out; with 0 samples there is none
  // to return.
  if (n > 0) {
    dds_return_loan(reader_, samples.data(), n);
  }
  return endpoints;
}

// Uses a temporary reader on the participant topic, deleted on every exit by the scope exit, and
// the same doubling read as read_alive to list alive participants, this one included.
std::vector<Guid> alive_participants(const DomainParticipant & participant)
{
  const dds_entity_t reader =
    dds_create_reader(participant.handle(), DDS_BUILTIN_TOPIC_DCPSPARTICIPANT, nullptr, nullptr);
  if (reader < 0) {
    throw exceptions::RCLError(
      std::string("failed to create a discovery reader: ") + dds_strretcode(reader));
  }
  RCPPUTILS_SCOPE_EXIT(dds_delete(reader));
  std::vector<Guid> guids;
  size_t capacity = 64;
  std::vector<void *> samples;
  std::vector<dds_sample_info_t> infos;
  while (true) {
    samples.assign(capacity, nullptr);
    infos.resize(capacity);
    const dds_return_t n = dds_read_mask(
      reader,
      samples.data(),
      infos.data(),
      capacity,
      static_cast<uint32_t>(capacity),
      DDS_ANY_SAMPLE_STATE | DDS_ANY_VIEW_STATE | DDS_ALIVE_INSTANCE_STATE);
    // A negative or short read falls through; with negative n the loop below does nothing and no
    // loan is returned.
    if (n > 0 && static_cast<size_t>(n) == capacity) {
      dds_return_loan(reader, samples.data(), n);
      capacity *= 2;
      continue;
    }
    for (dds_return_t i = 0; i < n; ++i) {
      if (infos[i].valid_data) {
        Guid guid;
        std::memcpy(
          guid.data(), static_cast<const dds_builtintopic_participant_t *>(samples[i])->key.v, 16);
        guids.push_back(guid);
      }
    }
    if (n > 0) {
      dds_return_loan(reader, samples.data(), n);
    }
    break;
  }
  return guids;
}

}  // namespace detail
}  // namespace rclcpp
