// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// The graph as two participants see each other: nodes through "ros_discovery_info", topics and
// services with their types through DDS discovery. Each context has its own participant, so two
// contexts in one process behave like two processes.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "lifecycle_msgs/srv/get_state.hpp"
#include "rclcpp/detail/raw_endpoints.hpp"
#include "rclcpp/rclcpp.hpp"
#include "rmw_dds_common/msg/participant_entities_info.hpp"
#include "rosidl_typesupport_introspection_cpp/message_type_support_decl.hpp"
#include "std_msgs/msg/header.hpp"
#include "support/stderr_capture.hpp"
#include "wire/graph_cache.hpp"

namespace
{

using namespace std::chrono_literals;

rclcpp::Context::SharedPtr make_context()
{
  auto context = std::make_shared<rclcpp::Context>();
  context->init(0, nullptr);
  return context;
}

rclcpp::NodeOptions options_in(const rclcpp::Context::SharedPtr & context)
{
  rclcpp::NodeOptions options;
  options.context(context)
    .start_parameter_services(false)
    .start_parameter_event_publisher(false)
    .enable_rosout(false);
  return options;
}

/// Discovery takes a moment; conditions are polled for up to ten seconds.
bool eventually(const std::function<bool()> & condition)
{
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) {
      return true;
    }
    std::this_thread::sleep_for(20ms);
  }
  return condition();
}

bool contains(const std::vector<std::string> & names, const std::string & name)
{
  return std::find(names.begin(), names.end(), name) != names.end();
}

class Graph : public ::testing::Test
{
protected:
  void SetUp() override
  {
    observer_context_ = make_context();
    observed_context_ = make_context();
    observer_ = std::make_shared<rclcpp::Node>("observer", options_in(observer_context_));
  }

  void TearDown() override
  {
    observer_.reset();
    observer_context_->shutdown("test done");
    observed_context_->shutdown("test done");
  }

  rclcpp::Context::SharedPtr observer_context_;
  rclcpp::Context::SharedPtr observed_context_;
  rclcpp::Node::SharedPtr observer_;
};

TEST_F(Graph, NodesOfOtherParticipantsAppearAndDisappear)
{
  auto alpha = std::make_shared<rclcpp::Node>("alpha", "/ns", options_in(observed_context_));
  auto beta = std::make_shared<rclcpp::Node>("beta", options_in(observed_context_));
  EXPECT_TRUE(eventually([&] {
    const auto names = observer_->get_node_names();
    return contains(names, "/ns/alpha") && contains(names, "/beta") && contains(names, "/observer");
  }));

  // A node that goes is withdrawn at once; a participant that goes takes its nodes along.
  alpha.reset();
  EXPECT_TRUE(eventually([&] {
    const auto names = observer_->get_node_names();
    return !contains(names, "/ns/alpha") && contains(names, "/beta");
  }));
  beta.reset();
  EXPECT_TRUE(eventually([&] { return !contains(observer_->get_node_names(), "/beta"); }));
}

TEST_F(Graph, TopicsAndServicesAreListedWithTheirRosTypes)
{
  auto node = std::make_shared<rclcpp::Node>("talker", "/ns", options_in(observed_context_));
  auto publisher = node->create_publisher<std_msgs::msg::Header>("chatter", 10);
  auto service = node->create_service<lifecycle_msgs::srv::GetState>(
    "~/get_state",
    [](
      const std::shared_ptr<lifecycle_msgs::srv::GetState::Request>,
      std::shared_ptr<lifecycle_msgs::srv::GetState::Response>) {});

  EXPECT_TRUE(eventually([&] {
    const auto topics = observer_->get_topic_names_and_types();
    const auto it = topics.find("/ns/chatter");
    return it != topics.end() && it->second == std::vector<std::string>{"std_msgs/msg/Header"};
  }));
  EXPECT_TRUE(eventually([&] {
    const auto services = observer_->get_service_names_and_types();
    const auto it = services.find("/ns/talker/get_state");
    return it != services.end() &&
           it->second == std::vector<std::string>{"lifecycle_msgs/srv/GetState"};
  }));
  EXPECT_EQ(observer_->count_publishers("/ns/chatter"), 1u);

  // The graph facet alone answers the same; the discovery topic itself is no ROS topic.
  const rclcpp::node_interfaces::NodeGraphInterface::SharedPtr graph =
    observer_->get_node_graph_interface();
  EXPECT_EQ(graph->count_subscribers("/ns/chatter"), 0u);
  EXPECT_EQ(graph->get_topic_names_and_types().count("ros_discovery_info"), 0u);
  EXPECT_EQ(graph->get_topic_names_and_types().count("/ns/chatter"), 1u);
}

TEST_F(Graph, DiscoveryInfoOnTheWireNamesEveryEndpointOfTheNode)
{
  using rmw_dds_common::msg::ParticipantEntitiesInfo;
  auto node = std::make_shared<rclcpp::Node>("talker", options_in(observed_context_));
  auto publisher = node->create_publisher<std_msgs::msg::Header>("chatter", 10);
  auto subscription = node->create_subscription<std_msgs::msg::Header>(
    "heard", 10, [](std::shared_ptr<const std_msgs::msg::Header>) {});

  // A late joiner with ROS 2's reader QoS gets the latest announcement.
  rclcpp::detail::RawReader reader(
    observer_->get_node_base_interface()->get_participant(),
    "ros_discovery_info",
    rosidl_typesupport_introspection_cpp::get_message_type_support_handle<
      ParticipantEntitiesInfo>(),
    rclcpp::QoS(rclcpp::KeepAll()).reliable().transient_local());
  const auto observed = node->get_node_base_interface()->get_participant()->guid();
  ParticipantEntitiesInfo latest;
  ASSERT_TRUE(eventually([&] {
    for (ParticipantEntitiesInfo info; reader.take(&info); info = ParticipantEntitiesInfo()) {
      if (std::equal(observed.begin(), observed.end(), info.gid.data.begin())) {
        latest = info;
      }
    }
    return latest.node_entities_info_seq.size() == 1 &&
           latest.node_entities_info_seq[0].writer_gid_seq.size() == 1 &&
           latest.node_entities_info_seq[0].reader_gid_seq.size() == 1;
  }));
  // The gid is the 16-byte GUID padded with zeros to Humble's 24 bytes.
  EXPECT_TRUE(std::all_of(
    latest.gid.data.begin() + 16, latest.gid.data.end(), [](uint8_t b) { return b == 0; }));
  const auto & entry = latest.node_entities_info_seq[0];
  EXPECT_EQ(entry.node_namespace, "/");
  EXPECT_EQ(entry.node_name, "talker");
  const auto writer_guid = publisher->get_raw_writer().guid();
  EXPECT_TRUE(
    std::equal(writer_guid.begin(), writer_guid.end(), entry.writer_gid_seq[0].data.begin()));
  const auto reader_guid = subscription->get_raw_reader().guid();
  EXPECT_TRUE(
    std::equal(reader_guid.begin(), reader_guid.end(), entry.reader_gid_seq[0].data.begin()));
}

/// Writes ParticipantEntitiesInfo announcements, true or forged, from one participant.
class Announcer
{
public:
  explicit Announcer(const rclcpp::Node::SharedPtr & node)
  : participant_(node->get_node_base_interface()->get_participant()),
    writer_(
      participant_,
      "ros_discovery_info",
      rosidl_typesupport_introspection_cpp::get_message_type_support_handle<
        rmw_dds_common::msg::ParticipantEntitiesInfo>(),
      rclcpp::QoS(10).transient_local())
  {
  }

  rclcpp::detail::Guid guid() const
  {
    return participant_->guid();
  }

  /// `nodes` nodes named with `name_length` characters, under `gid`.
  void announce(const rclcpp::detail::Guid & gid, size_t nodes, size_t name_length)
  {
    rmw_dds_common::msg::ParticipantEntitiesInfo info;
    std::copy(gid.begin(), gid.end(), info.gid.data.begin());
    rmw_dds_common::msg::NodeEntitiesInfo node;
    node.node_namespace = "/";
    node.node_name = std::string(name_length, 'n');
    info.node_entities_info_seq.assign(nodes, node);
    writer_.write(&info);
  }

  /// Only the head of an announcement: the sender's gid and a node count of `claimed_nodes`,
  /// with no node behind it.
  void announce_head_only(uint32_t claimed_nodes)
  {
    std::vector<uint8_t> sample{0, 1, 0, 0};  // classic CDR, little endian
    const auto gid = guid();
    sample.insert(sample.end(), gid.begin(), gid.end());
    sample.resize(4 + 24, 0);
    for (int shift = 0; shift < 32; shift += 8) {
      sample.push_back(static_cast<uint8_t>(claimed_nodes >> shift));
    }
    writer_.write_serialized(sample.data(), sample.size());
  }

private:
  std::shared_ptr<rclcpp::detail::DomainParticipant> participant_;
  rclcpp::detail::RawWriter writer_;
};

// What other participants announce is untrusted and they come and go: the cache keeps only
// what live participants say about themselves, within its bounds.
TEST_F(Graph, DiscoveryCacheHoldsOnlyLiveParticipantsWithinBounds)
{
  using rclcpp::wire::GraphCache;
  using Nodes = std::vector<GraphCache::NodeName>;
  GraphCache cache(observer_->get_node_base_interface()->get_participant()->handle());
  auto alpha = std::make_shared<rclcpp::Node>("alpha", options_in(observed_context_));
  auto alpha_announcer = std::make_unique<Announcer>(alpha);
  const auto observed = alpha_announcer->guid();
  ASSERT_TRUE(eventually([&] { return cache.nodes_of({observed}) == Nodes{{"/", "alpha"}}; }));

  rclcpp::detail::Guid someone_else = observed;
  someone_else[0] ^= 0xff;
  alpha_announcer->announce(someone_else, 1, 4);  // not the sender's own gid
  alpha_announcer->announce(observed, GraphCache::kMaxNodesPerParticipant + 1, 4);
  alpha_announcer->announce(observed, 2, 1);  // in order after the ignored ones
  ASSERT_TRUE(eventually([&] {
    return cache.nodes_of({observed}) == Nodes{{"/", "n"}, {"/", "n"}};
  }));
  EXPECT_EQ(cache.nodes_of({someone_else}).size(), 0u);
  EXPECT_EQ(cache.participant_count(), 1u);

  // Participants with the most and longest names allowed each: the cache fills up to its limit.
  std::vector<rclcpp::Context::SharedPtr> contexts;
  std::vector<rclcpp::Node::SharedPtr> nodes;
  std::vector<rclcpp::detail::Guid> big;
  for (int i = 0; i < 4; ++i) {
    contexts.push_back(make_context());
    nodes.push_back(std::make_shared<rclcpp::Node>("big", options_in(contexts.back())));
    Announcer announcer(nodes.back());
    big.push_back(announcer.guid());
    announcer.announce(announcer.guid(), GraphCache::kMaxNodesPerParticipant, 256);
  }
  const auto big_entries = [&] {
    return std::count_if(big.begin(), big.end(), [&](const rclcpp::detail::Guid & guid) {
      return cache.nodes_of({guid}).size() == GraphCache::kMaxNodesPerParticipant;
    });
  };
  ASSERT_TRUE(eventually([&] { return big_entries() >= 3; }));
  std::this_thread::sleep_for(200ms);  // let the last announcement arrive if it is going to
  EXPECT_LE(cache.bytes(), GraphCache::kMaxBytes);
  EXPECT_EQ(big_entries(), 3);  // the fourth does not fit

  // A participant goes with its last node; so does its entry.
  alpha_announcer.reset();
  alpha.reset();
  nodes.clear();
  for (const auto & context : contexts) {
    context->shutdown("test done");
  }
  EXPECT_TRUE(eventually([&] { return cache.participant_count() == 0; }));
  EXPECT_EQ(cache.bytes(), 0u);
}

// An announcement is refused on what its first bytes say, before the rest is decoded: a huge
// one costs nothing. The head here claims a million nodes and nothing follows; decoding it first
// would have called it malformed instead.
TEST_F(Graph, OversizedAnnouncementIsRefusedFromItsHead)
{
  rclcpp::wire::GraphCache cache(observer_->get_node_base_interface()->get_participant()->handle());
  auto sender = std::make_shared<rclcpp::Node>("sender", options_in(observed_context_));
  Announcer announcer(sender);
  ASSERT_TRUE(eventually([&] { return cache.participant_count() == 1; }));
  support::StderrCapture log;
  announcer.announce_head_only(1000000);
  EXPECT_TRUE(eventually([&] {
    return log.text().find("announcement with 1000000 nodes (at most 4096") != std::string::npos;
  }))
    << log.text();
  EXPECT_EQ(log.text().find("malformed"), std::string::npos) << log.text();
}

}  // namespace
