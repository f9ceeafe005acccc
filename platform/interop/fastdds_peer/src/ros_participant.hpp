// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef FASTDDS_PEER__ROS_PARTICIPANT_HPP_
#define FASTDDS_PEER__ROS_PARTICIPANT_HPP_

#include <fastdds/dds/domain/DomainParticipant.hpp>
#include <fastdds/dds/publisher/qos/DataWriterQos.hpp>
#include <fastdds/dds/subscriber/qos/DataReaderQos.hpp>

#include <cstdint>
#include <string>

namespace fastdds_peer
{

/// What a ROS 2 process takes from its environment to join the DDS network.
struct RosEnvironment
{
  std::uint32_t domain_id = 0;
  bool localhost_only = false;
};

/// Reads ROS_DOMAIN_ID (unset or empty: 0) and ROS_LOCALHOST_ONLY (exactly "1" enables it).
/// Throws std::invalid_argument for a domain id that is not a number.
RosEnvironment read_ros_environment();

/// A participant configured as a ROS 2 node's would be. Localhost-only keeps every socket on
/// 127.0.0.1 and discovers peers by unicast, because loopback usually cannot carry multicast.
/// Returns nullptr if Fast DDS refuses to create it.
eprosima::fastdds::dds::DomainParticipant * create_ros_participant(const RosEnvironment & env);

/// "rt" + fully qualified name: "scan" and "/scan" both give "rt/scan".
std::string dds_topic_name(const std::string & ros_topic);

/// Keep-last `depth`, volatile, reliable or best effort: rclcpp::QoS(depth) (or with
/// best_effort()) as the rmw layer maps it.
eprosima::fastdds::dds::DataWriterQos ros_writer_qos(std::int32_t depth, bool reliable);
eprosima::fastdds::dds::DataReaderQos ros_reader_qos(std::int32_t depth, bool reliable);

}  // namespace fastdds_peer

#endif  // FASTDDS_PEER__ROS_PARTICIPANT_HPP_
