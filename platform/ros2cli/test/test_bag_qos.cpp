// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// The QoS profiles a bag records, in the text ROS 2 Humble's recorder writes.

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ros2cli/bag_qos.hpp"

namespace
{

// A Humble bag's profile of a default publisher (keep last 10, reliable, volatile).
const char * const kHumbleDefaultPublisher =
  "- history: 1\n  depth: 10\n  reliability: 1\n  durability: 2\n  deadline:\n    sec: "
  "9223372036\n    nsec: 854775807\n  lifespan:\n    sec: 9223372036\n    nsec: 854775807\n  "
  "liveliness: 1\n  liveliness_lease_duration:\n    sec: 9223372036\n    nsec: 854775807\n  "
  "avoid_ros_namespace_conventions: false";

// Writes profiles in Humble's text form and reads them back.
TEST(BagQos, WritesHumbleText)
{
  // A profile that sets only depth 10 produces exactly the Humble default-publisher text.
  EXPECT_EQ(ros2cli::offered_qos_profiles_yaml({rclcpp::QoS(10)}), kHumbleDefaultPublisher);
  // No profiles give an empty string, not an empty list.
  EXPECT_EQ(ros2cli::offered_qos_profiles_yaml({}), "");

  // The second profile is keep-all and transient local, so the read-back checks history and
  // durability as well as reliability and depth.
  const auto two = ros2cli::offered_qos_profiles_yaml(
    {rclcpp::QoS(1).best_effort(), rclcpp::QoS(rclcpp::KeepAll()).transient_local()});
  // Parsing the writer's own output must give back the same policies in the same order.
  const auto back = ros2cli::parse_offered_qos_profiles(two);
  ASSERT_EQ(back.size(), 2U);
  EXPECT_EQ(back[0].reliability(), rclcpp::ReliabilityPolicy::BestEffort);
  EXPECT_EQ(back[0].depth(), 1U);
  EXPECT_EQ(back[1].history(), rclcpp::HistoryPolicy::KeepAll);
  EXPECT_EQ(back[1].durability(), rclcpp::DurabilityPolicy::TransientLocal);
}

// Checks how playback derives one profile from the recorded publishers.
TEST(BagQos, PlaybackFollowsAgreeingPublishers)
{
  // Galactic's infinity and an unknown history of depth 0, as the older bags hold them.
  const std::string galactic =
    "- history: 3\n  depth: 0\n  reliability: 1\n  durability: 1\n  deadline:\n    sec: "
    "2147483647\n    nsec: 4294967295\n  lifespan:\n    sec: 10\n    nsec: 0\n  liveliness: 1";
  // With a single publisher, playback follows it. The unknown history of depth 0 comes out as
  // depth 10, the infinite deadline comes out as 0 ns, and the lifespan of 10 s and 0 ns is
  // 10000000000 ns.
  const auto rosout = ros2cli::playback_qos(ros2cli::parse_offered_qos_profiles(galactic));
  EXPECT_EQ(rosout.reliability(), rclcpp::ReliabilityPolicy::Reliable);
  EXPECT_EQ(rosout.durability(), rclcpp::DurabilityPolicy::TransientLocal);
  EXPECT_EQ(rosout.depth(), 10U);
  EXPECT_EQ(rosout.deadline().nanoseconds(), 0);
  EXPECT_EQ(rosout.lifespan().nanoseconds(), 10000000000);

  // A best-effort publisher with depth 1 is followed as it is.
  const auto scan = ros2cli::playback_qos({rclcpp::QoS(1).best_effort()});
  EXPECT_EQ(scan.reliability(), rclcpp::ReliabilityPolicy::BestEffort);
  EXPECT_EQ(scan.depth(), 1U);

  // The optional out-parameter reports that the recorded publishers disagreed.
  std::optional<std::string> disagreement;
  const auto mixed = ros2cli::playback_qos(
    {rclcpp::QoS(1).best_effort(), rclcpp::QoS(1).transient_local()}, &disagreement);
  EXPECT_TRUE(disagreement.has_value());
  // When the publishers differ, playback uses reliable and volatile rather than either publisher's
  // own setting.
  EXPECT_EQ(mixed.reliability(), rclcpp::ReliabilityPolicy::Reliable);
  EXPECT_EQ(mixed.durability(), rclcpp::DurabilityPolicy::Volatile);
}

// Checks that the recording profile can match every publisher it is given.
TEST(BagQos, RecordingMatchesEveryPublisher)
{
  // With only reliable publishers, the recording stays reliable.
  EXPECT_EQ(
    ros2cli::recording_qos({rclcpp::QoS(1)}).reliability(), rclcpp::ReliabilityPolicy::Reliable);
  // A single best-effort publisher makes the whole recording best effort.
  EXPECT_EQ(
    ros2cli::recording_qos({rclcpp::QoS(1), rclcpp::QoS(1).best_effort()}).reliability(),
    rclcpp::ReliabilityPolicy::BestEffort);
  // Transient local durability is kept when the publisher offers it.
  EXPECT_EQ(
    ros2cli::recording_qos({rclcpp::QoS(1).transient_local()}).durability(),
    rclcpp::DurabilityPolicy::TransientLocal);
}

// Each text throws: an unclosed list, a mapping instead of a list, a non-numeric history and a
// list item that is not a mapping.
TEST(BagQos, MalformedProfilesAreRefused)
{
  for (const char * text : {"[", "history: 1", "- history: one", "- 5"}) {
    EXPECT_THROW(ros2cli::parse_offered_qos_profiles(text), std::runtime_error) << text;
  }
  // Empty text is accepted and gives no profiles.
  EXPECT_TRUE(ros2cli::parse_offered_qos_profiles("").empty());
}

}  // namespace
