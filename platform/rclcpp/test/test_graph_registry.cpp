// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// The participant's record of which node owns which DDS endpoint follows entities as they come
// and go, and is what the participant publishes on "ros_discovery_info".

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "rcl_interfaces/srv/get_parameters.hpp"
#include "rclcpp/detail/domain_participant.hpp"
#include "rclcpp/detail/raw_endpoints.hpp"
#include "rclcpp/rclcpp.hpp"
#include "rmw_dds_common/msg/participant_entities_info.hpp"
#include "std_msgs/msg/header.hpp"

namespace
{

using rcl_interfaces::srv::GetParameters;
using Guid = rclcpp::detail::Guid;

// True when guid appears in list; a linear scan comparing whole GUIDs with ==, so the registry's
// order does not matter.
bool contains(const std::vector<Guid> & list, const Guid & guid)
{
  return std::find(list.begin(), list.end(), guid) != list.end();
}

TEST(GraphRegistry, ListsEveryEndpointUnderItsNode)
{
  rclcpp::init(0, nullptr, rclcpp::InitOptions(), rclcpp::SignalHandlerOptions::None);
  // Parameter services, the parameter event publisher and rosout are switched off, so the node
  // owns only the endpoints made below and the counts of three hold.
  rclcpp::NodeOptions options;
  options.start_parameter_services(false).start_parameter_event_publisher(false).enable_rosout(
    false);
  auto node = std::make_shared<rclcpp::Node>("owner", "/ns", options);
  // Kept in its own variable so the registry can still be asked after the node itself is released.
  auto participant = node->get_node_base_interface()->get_participant();

  auto publisher = node->create_publisher<std_msgs::msg::Header>("out", 1);
  auto subscription =
    node->create_subscription<std_msgs::msg::Header>("in", 1, [](const std_msgs::msg::Header &) {});
  auto service = node->create_service<GetParameters>(
    "srv",
    [](const std::shared_ptr<GetParameters::Request>, std::shared_ptr<GetParameters::Response>) {});
  auto client = node->create_client<GetParameters>("srv");

  auto nodes = participant->graph().nodes();
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(nodes[0].node_namespace, "/ns");
  EXPECT_EQ(nodes[0].node_name, "owner");
  // Three writers: the publisher, the service's reply writer and the client's request writer; the
  // three readers mirror them.
  EXPECT_EQ(nodes[0].writers.size(), 3u);
  EXPECT_EQ(nodes[0].readers.size(), 3u);
  EXPECT_TRUE(contains(nodes[0].writers, publisher->get_raw_writer().guid()));
  EXPECT_TRUE(contains(nodes[0].readers, subscription->get_raw_reader().guid()));
  EXPECT_TRUE(contains(nodes[0].readers, service->get_request_reader().guid()));
  EXPECT_TRUE(contains(nodes[0].writers, service->get_reply_writer().guid()));
  EXPECT_TRUE(contains(nodes[0].writers, client->get_request_writer().guid()));
  EXPECT_TRUE(contains(nodes[0].readers, client->get_reply_reader().guid()));
  // Endpoint GUIDs share the participant's GUID prefix.
  const Guid participant_guid = participant->guid();
  // A DDS GUID is a 12-byte prefix naming the participant followed by a 4-byte entity ID, so only
  // the first 12 bytes are compared.
  const Guid writer_guid = publisher->get_raw_writer().guid();
  EXPECT_TRUE(
    std::equal(participant_guid.begin(), participant_guid.begin() + 12, writer_guid.begin()));

  const Guid gone = publisher->get_raw_writer().guid();
  publisher.reset();
  // nodes[0] still exists because the node keeps its other endpoints; the service reply and client
  // request writers remain, two in all.
  nodes = participant->graph().nodes();
  EXPECT_FALSE(contains(nodes[0].writers, gone));
  EXPECT_EQ(nodes[0].writers.size(), 2u);

  subscription.reset();
  service.reset();
  client.reset();
  node.reset();
  // Once the node and all its endpoints are gone, its record leaves the registry instead of
  // staying as an empty entry.
  EXPECT_TRUE(participant->graph().nodes().empty());
  rclcpp::shutdown();
}

// Zero-fills the Gid so any bytes past the GUID compare equal, then copies the GUID into its
// front.
rmw_dds_common::msg::Gid gid_of(const Guid & guid)
{
  rmw_dds_common::msg::Gid gid;
  std::fill(gid.data.begin(), gid.data.end(), 0);
  std::copy(guid.begin(), guid.end(), gid.data.begin());
  return gid;
}

TEST(GraphRegistry, IsPublishedOnRosDiscoveryInfo)
{
  rclcpp::init(0, nullptr, rclcpp::InitOptions(), rclcpp::SignalHandlerOptions::None);
  rclcpp::NodeOptions options;
  options.start_parameter_services(false).start_parameter_event_publisher(false).enable_rosout(
    false);
  auto node = std::make_shared<rclcpp::Node>("announced", options);
  auto publisher = node->create_publisher<std_msgs::msg::Header>("out", 1);
  auto participant = node->get_node_base_interface()->get_participant();

  using rmw_dds_common::msg::ParticipantEntitiesInfo;
  // Transient-local with depth one lets this reader get the latest sample even when it joins after
  // that sample was published.
  rclcpp::detail::RawReader reader(
    participant,
    "ros_discovery_info",
    rosidl_typesupport_introspection_cpp::get_message_type_support_handle<
      ParticipantEntitiesInfo>(),
    rclcpp::QoS(1).transient_local());
  ParticipantEntitiesInfo info;
  bool got = false;
  // Polls up to 100 times with 10 ms pauses, about one second, before giving up.
  for (int attempt = 0; attempt < 100 && !got; ++attempt) {
    got = reader.take(&info);
    if (!got) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ASSERT_TRUE(got);
  EXPECT_EQ(info.gid, gid_of(participant->guid()));
  ASSERT_EQ(info.node_entities_info_seq.size(), 1u);
  const auto & entry = info.node_entities_info_seq[0];
  EXPECT_EQ(entry.node_namespace, "/");
  EXPECT_EQ(entry.node_name, "announced");
  ASSERT_EQ(entry.writer_gid_seq.size(), 1u);
  EXPECT_EQ(entry.writer_gid_seq[0], gid_of(publisher->get_raw_writer().guid()));
  // The node's other built-in endpoints are switched off, and the raw reader above is made on the
  // participant, not the node, so no reader is listed.
  EXPECT_TRUE(entry.reader_gid_seq.empty());
  publisher.reset();
  node.reset();
  rclcpp::shutdown();
}

}  // namespace
