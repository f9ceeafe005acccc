// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rclcpp/detail/domain_participant.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

#include "dds/dds.h"
#include "rclcpp/detail/builtin_endpoints.hpp"
#include "rclcpp/exceptions.hpp"
#include "rcpputils/scope_exit.hpp"
#include "wire/discovery_info.hpp"
#include "wire/graph_cache.hpp"

namespace rclcpp
{
namespace detail
{

namespace
{

/// Cyclone domains are per process and per id; every participant of an id shares one, created
/// with the configuration of the first and deleted with the last.
struct DomainRegistry
{
  struct Entry
  {
    dds_entity_t handle;
    bool localhost_only;
    size_t users;
  };
  std::mutex mutex;
  std::map<uint32_t, Entry> domains;
};

DomainRegistry & domains()
{
  static DomainRegistry registry;
  return registry;
}

std::string domain_config(bool localhost_only)
{
  std::string config;
  if (localhost_only) {
    config =
      "<CycloneDDS><Domain><General><Interfaces>"
      "<NetworkInterface address=\"127.0.0.1\"/>"
      "</Interfaces></General></Domain></CycloneDDS>,";
  }
  // An explicit configuration makes Cyclone ignore CYCLONEDDS_URI, so carry it over by hand.
  const char * uri = std::getenv("CYCLONEDDS_URI");
  if (uri != nullptr) {
    config += uri;
  }
  return config;
}

dds_entity_t acquire_domain(uint32_t domain_id, bool localhost_only)
{
  DomainRegistry & registry = domains();
  std::lock_guard<std::mutex> lock(registry.mutex);
  auto found = registry.domains.find(domain_id);
  if (found != registry.domains.end()) {
    if (found->second.localhost_only != localhost_only) {
      throw exceptions::RCLError(
        "domain " + std::to_string(domain_id) +
        " is already in use with a different ROS_LOCALHOST_ONLY setting");
    }
    ++found->second.users;
    return found->second.handle;
  }
  const dds_entity_t handle = dds_create_domain(domain_id, domain_config(localhost_only).c_str());
  if (handle < 0) {
    // Going on would let Cyclone create the domain implicitly with settings nobody asked for.
    throw exceptions::RCLError(
      "failed to create DDS domain " + std::to_string(domain_id) + ": " + dds_strretcode(handle));
  }
  registry.domains[domain_id] = {handle, localhost_only, 1};
  return handle;
}

void release_domain(uint32_t domain_id)
{
  DomainRegistry & registry = domains();
  std::lock_guard<std::mutex> lock(registry.mutex);
  auto found = registry.domains.find(domain_id);
  if (found != registry.domains.end() && --found->second.users == 0) {
    dds_delete(found->second.handle);
    registry.domains.erase(found);
  }
}

}  // namespace

DomainParticipant::DomainParticipant(const ParticipantSettings & settings)
: domain_id_(settings.domain_id)
{
  domain_ = acquire_domain(domain_id_, settings.localhost_only);
  // Until the participant is complete, a failure gives back what has been set up so far.
  auto release_domain_on_failure =
    rcpputils::make_scope_exit([this] { release_domain(domain_id_); });
  dds_qos_t * qos = dds_create_qos();
  const std::string user_data = "enclave=" + settings.enclave + ";";
  dds_qset_userdata(qos, user_data.data(), user_data.size());
  participant_ = dds_create_participant(domain_id_, qos, nullptr);
  dds_delete_qos(qos);
  if (participant_ < 0) {
    throw exceptions::RCLError(
      std::string("failed to create DDS participant: ") + dds_strretcode(participant_));
  }
  auto delete_participant_on_failure =
    rcpputils::make_scope_exit([this] { dds_delete(participant_); });
  publisher_ = dds_create_publisher(participant_, nullptr, nullptr);
  subscriber_ = dds_create_subscriber(participant_, nullptr, nullptr);
  dds_guid_t guid;
  if (publisher_ < 0 || subscriber_ < 0 || dds_get_guid(participant_, &guid) != DDS_RETCODE_OK) {
    throw exceptions::RCLError("failed to set up the DDS participant");
  }
  std::copy(std::begin(guid.v), std::end(guid.v), guid_.begin());
  discovery_info_ = std::make_unique<wire::DiscoveryInfoPublisher>(participant_, guid_);
  graph_cache_ = std::make_unique<wire::GraphCache>(participant_);
  delete_participant_on_failure.cancel();
  release_domain_on_failure.cancel();
  graph_.set_change_listener([this] { discovery_info_->publish(graph_); });
  discovery_info_->publish(graph_);
}

DomainParticipant::~DomainParticipant()
{
  graph_.set_change_listener({});
  graph_cache_.reset();
  discovery_info_.reset();
  dds_delete(participant_);
  release_domain(domain_id_);
}

std::string DomainParticipant::next_endpoint_id()
{
  // 12 bytes of GUID prefix and a big-endian counter; the first byte is printed space-padded to
  // two characters and the others without padding, which is how peers format it (only equality
  // matters to them, but identical text keeps tools comparing strings happy).
  const uint32_t counter = ++endpoint_counter_;
  uint8_t id[16];
  std::copy(guid_.begin(), guid_.begin() + 12, id);
  id[12] = static_cast<uint8_t>(counter >> 24);
  id[13] = static_cast<uint8_t>(counter >> 16);
  id[14] = static_cast<uint8_t>(counter >> 8);
  id[15] = static_cast<uint8_t>(counter);
  std::string text;
  char byte[8];
  for (size_t i = 0; i < 16; ++i) {
    std::snprintf(byte, sizeof(byte), i == 0 ? "%2x" : ".%x", id[i]);
    text += byte;
  }
  return text;
}

std::vector<std::pair<std::string, std::string>> DomainParticipant::discovered_nodes()
{
  std::vector<std::pair<std::string, std::string>> nodes;
  for (const auto & node : graph_.nodes()) {
    nodes.emplace_back(node.node_namespace, node.node_name);
  }
  std::vector<Guid> others = alive_participants(*this);
  others.erase(std::remove(others.begin(), others.end(), guid_), others.end());
  for (auto & node : graph_cache_->nodes_of(others)) {
    nodes.push_back(std::move(node));
  }
  return nodes;
}

ParticipantSettings participant_settings_from_environment()
{
  ParticipantSettings settings;
  const char * domain = std::getenv("ROS_DOMAIN_ID");
  if (domain != nullptr && domain[0] != '\0') {
    errno = 0;
    char * end = nullptr;
    const unsigned long value = std::strtoul(domain, &end, 0);  // NOLINT(runtime/int)
    if (value == 0 && *end != '\0') {
      throw std::runtime_error("ROS_DOMAIN_ID is not an integral number");
    }
    if (errno == ERANGE || value >= UINT32_MAX) {
      throw std::runtime_error("ROS_DOMAIN_ID is out of range");
    }
    settings.domain_id = static_cast<uint32_t>(value);
  }
  const char * localhost = std::getenv("ROS_LOCALHOST_ONLY");
  settings.localhost_only = localhost != nullptr && std::string(localhost) == "1";
  return settings;
}

}  // namespace detail
}  // namespace rclcpp
