// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "ros2cli/topic_subscription.hpp"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "rclcpp/detail/builtin_endpoints.hpp"
#include "ros2cli/type_support.hpp"

namespace ros2cli
{
namespace
{

// This prefix is put in front of the ROS topic name to form the DDS topic name, so "/scan" becomes
// "rt/scan".
constexpr const char * kTopicPrefix = "rt";

rclcpp::QoS matching_qos(
  const std::shared_ptr<rclcpp::detail::DomainParticipant> & participant,
  const std::string & dds_topic_name)
{
  // Only publications the participant has already discovered and still sees as alive take part in
  // the vote.
  rclcpp::detail::BuiltinEndpointReader publications(
    participant, rclcpp::detail::BuiltinEndpointReader::Kind::Publications);
  size_t publishers = 0;
  size_t reliable = 0;
  size_t transient_local = 0;
  for (const auto & endpoint : publications.read_alive()) {
    if (endpoint.topic_name != dds_topic_name) {
      continue;
    }
    ++publishers;
    // Each bool adds 0 or 1, counting the publishers that have each policy.
    reliable += endpoint.qos.reliability() == rclcpp::ReliabilityPolicy::Reliable;
    transient_local += endpoint.qos.durability() == rclcpp::DurabilityPolicy::TransientLocal;
  }
  // The sensor-data depth ROS 2's echo starts from.
  rclcpp::QoS qos = rclcpp::SensorDataQoS();
  // Requiring publishers > 0 keeps the sensor-data profile when none are found. With 3 publishers
  // of which 2 are reliable, reliability stays best effort.
  if (publishers > 0 && reliable == publishers) {
    qos.reliable();
  }
  if (publishers > 0 && transient_local == publishers) {
    qos.transient_local();
  }
  return qos;
}

}  // namespace

TopicSubscription::TopicSubscription(
  RosSession & session, const std::string & topic_name, const std::string & type_name)
: type_support_(load_message_type_support(parse_ros_type_name(type_name)))
{
  // The raw reader shares the session node's participant. type_support_ was already set in the
  // initialiser list, before the reader is built with it.
  auto participant = session.node().get_node_base_interface()->get_participant();
  const std::string dds_topic_name = kTopicPrefix + topic_name;
  reader_ = std::make_unique<rclcpp::detail::RawReader>(
    participant, dds_topic_name, type_support_, matching_qos(participant, dds_topic_name));
  // The reader is attached to wait_set_ so that next can block on it between take attempts.
  wait_set_.attach(reader_->wait_entity(), 0);
}

std::unique_ptr<DynamicMessage> TopicSubscription::next(std::chrono::nanoseconds timeout)
{
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::vector<intptr_t> triggered;
  while (rclcpp::ok()) {
    // A fresh message is made for each attempt. take fills it in place, and it is returned only
    // when take succeeds.
    auto message = std::make_unique<DynamicMessage>(type_support_);
    // Taking before waiting returns queued data at once. With a zero timeout, exactly one take is
    // tried before nullptr is returned.
    if (reader_->take(message->data())) {
      return message;
    }
    // Short waits keep the tool responsive to Ctrl-C.
    auto slice = std::chrono::nanoseconds(std::chrono::milliseconds(100));
    if (timeout.count() >= 0) {
      const auto left = deadline - std::chrono::steady_clock::now();
      if (left <= std::chrono::nanoseconds(0)) {
        return nullptr;
      }
      // For example, a 250 ms timeout gives waits of about 100, 100 and 50 ms, after which the
      // deadline check returns nullptr.
      slice = std::min(slice, std::chrono::duration_cast<std::chrono::nanoseconds>(left));
    }
    wait_set_.wait(slice, triggered);
  }
  return nullptr;
}

std::string discover_topic_type(RosSession & session, const std::string & topic_name)
{
  std::vector<std::string> types;
  // This polls with hidden topics included, up to the session's lookup limit, and copies the type
  // list once the topic appears.
  const bool found = session.poll_until(
    [&]() {
      const auto topics = session.topic_names_and_types(true);
      const auto it = topics.find(topic_name);
      if (it == topics.end()) {
        return false;
      }
      types = it->second;
      return true;
    },
    session.limits().lookup);
  if (!found) {
    throw CommandError(
      "WARNING: topic [" + topic_name +
      "] does not appear to be published yet\n"
      "Could not determine the type for the passed topic");
  }
  // Anything other than exactly one type is rejected. ["a/msg/X", "b/msg/Y"] is listed in the
  // message as "a/msg/X, b/msg/Y".
  if (types.size() != 1) {
    std::string list;
    for (const std::string & type : types) {
      list += (list.empty() ? "" : ", ") + type;
    }
    throw CommandError(
      "Cannot echo topic '" + topic_name + "', as it contains more than one type: [" + list + "]");
  }
  return types.front();
}

}  // namespace ros2cli
