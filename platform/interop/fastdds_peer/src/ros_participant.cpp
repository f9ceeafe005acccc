// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "ros_participant.hpp"

#include <fastdds/rtps/transport/UDPv4TransportDescriptor.h>
#include <fastrtps/utils/IPLocator.h>
#include <fastdds/dds/domain/DomainParticipantFactory.hpp>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

namespace fastdds_peer
{
namespace
{

namespace dds = eprosima::fastdds::dds;
namespace rtps = eprosima::fastrtps::rtps;

// RTPS well-known ports: base 7400, 250 per domain, 2 per participant, +10 for the discovery
// (metatraffic) unicast port. Every DDS implementation derives the same numbers.
constexpr std::uint32_t kPortBase = 7400;
constexpr std::uint32_t kDomainGain = 250;
constexpr std::uint32_t kParticipantGain = 2;
constexpr std::uint32_t kMetatrafficUnicastOffset = 10;
// Cyclone DDS on loopback also probes participant indices 0..9, so this covers the same peers.
constexpr std::uint32_t kProbedParticipants = 10;

void add_loopback_discovery_peers(dds::DomainParticipantQos & qos, std::uint32_t domain_id)
{
  for (std::uint32_t index = 0; index < kProbedParticipants; ++index) {
    rtps::Locator_t peer;
    peer.kind = LOCATOR_KIND_UDPv4;
    rtps::IPLocator::setIPv4(peer, 127, 0, 0, 1);
    // Worked through: domain 0 gives ports 7410, 7412 and so on up to 7428 for indices 0 to 9.
    // Domain 5 with index 1 gives 7400 + 1250 + 10 + 2 = 8662.
    peer.port =
      kPortBase + kDomainGain * domain_id + kMetatrafficUnicastOffset + kParticipantGain * index;
    qos.wire_protocol().builtin.initialPeersList.push_back(peer);
  }
}

}  // namespace

// An unset or empty ROS_DOMAIN_ID keeps the default of 0.
RosEnvironment read_ros_environment()
{
  RosEnvironment env;
  const char * domain = std::getenv("ROS_DOMAIN_ID");
  if (domain != nullptr && *domain != '\0') {
    char * end = nullptr;
    errno = 0;
    // Base 0 lets strtoul accept decimal, hex with "0x", or octal with a leading 0. So "010" reads
    // as domain 8.
    const unsigned long value = std::strtoul(domain, &end, 0);  // NOLINT(runtime/int)
    // errno catches overflow, and *end catches trailing characters such as "5x". The cap keeps the
    // largest port in range: 7400 + 250 * 232 + 10 + 18 = 65428, while 233 would reach 65678.
    if (errno != 0 || *end != '\0' || value > 232) {
      throw std::invalid_argument(std::string("ROS_DOMAIN_ID '") + domain + "' is not a domain id");
    }
    env.domain_id = static_cast<std::uint32_t>(value);
  }
  const char * localhost = std::getenv("ROS_LOCALHOST_ONLY");
  // Only the exact string "1" enables localhost-only mode, so "true" or "1 " leave it off.
  env.localhost_only = localhost != nullptr && std::string(localhost) == "1";
  return env;
}

dds::DomainParticipant * create_ros_participant(const RosEnvironment & env)
{
  dds::DomainParticipantQos qos;
  qos.name("fastdds_peer");
  const std::string enclave = "enclave=/;";
  // The enclave travels as raw bytes in the participant's user data, in key=value; form, without a
  // terminating NUL.
  qos.user_data().setValue(std::vector<rtps::octet>(enclave.begin(), enclave.end()));
  if (env.localhost_only) {
    auto udp = std::make_shared<eprosima::fastdds::rtps::UDPv4TransportDescriptor>();
    // The whitelist binds this transport to the loopback interface only.
    udp->interfaceWhiteList.emplace_back("127.0.0.1");
    qos.transport().user_transports.push_back(udp);
    // Turning off the built-in transports stops Fast DDS from opening its default transports
    // alongside the loopback one. Without that, traffic could still leave through other
    // interfaces.
    qos.transport().use_builtin_transports = false;
    // Loopback transport leaves discovery with no multicast path, so peers are listed explicitly
    // by their unicast discovery ports.
    add_loopback_discovery_peers(qos, env.domain_id);
  }
  // The caller must check for nullptr, which Fast DDS returns when it refuses the QoS or domain.
  return dds::DomainParticipantFactory::get_instance()->create_participant(
    static_cast<dds::DomainId_t>(env.domain_id), qos);
}

std::string dds_topic_name(const std::string & ros_topic)
{
  // rfind('/', 0) == 0 tests for a leading slash without scanning the string. An empty name gives
  // "rt/".
  return ros_topic.rfind('/', 0) == 0 ? "rt" + ros_topic : "rt/" + ros_topic;
}

dds::DataWriterQos ros_writer_qos(std::int32_t depth, bool reliable)
{
  // Starting from the library defaults leaves every policy not set below unchanged.
  dds::DataWriterQos qos = dds::DATAWRITER_QOS_DEFAULT;
  qos.reliability().kind =
    reliable ? dds::RELIABLE_RELIABILITY_QOS : dds::BEST_EFFORT_RELIABILITY_QOS;
  qos.history().kind = dds::KEEP_LAST_HISTORY_QOS;
  qos.history().depth = depth;
  qos.durability().kind = dds::VOLATILE_DURABILITY_QOS;
  // Samples vary in size; let the history grow a payload instead of refusing a large scan.
  qos.endpoint().history_memory_policy = rtps::PREALLOCATED_WITH_REALLOC_MEMORY_MODE;
  // Turning off data sharing makes samples travel through the configured transport even between
  // processes on the same host.
  qos.data_sharing().off();
  return qos;
}

dds::DataReaderQos ros_reader_qos(std::int32_t depth, bool reliable)
{
  // The reader mirrors the writer's settings so both sides pair up the same way. A best-effort
  // writer never matches a reliable reader.
  dds::DataReaderQos qos = dds::DATAREADER_QOS_DEFAULT;
  qos.reliability().kind =
    reliable ? dds::RELIABLE_RELIABILITY_QOS : dds::BEST_EFFORT_RELIABILITY_QOS;
  qos.history().kind = dds::KEEP_LAST_HISTORY_QOS;
  qos.history().depth = depth;
  qos.durability().kind = dds::VOLATILE_DURABILITY_QOS;
  qos.endpoint().history_memory_policy = rtps::PREALLOCATED_WITH_REALLOC_MEMORY_MODE;
  qos.data_sharing().off();
  return qos;
}

}  // namespace fastdds_peer
