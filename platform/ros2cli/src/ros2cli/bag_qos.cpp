// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "ros2cli/bag_qos.hpp"

#include <yaml-cpp/yaml.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ros2cli
{
namespace
{

// rmw's enum numbers.
int history_number(rclcpp::HistoryPolicy policy)
{
  // Maps each known history policy to its recorded number. Unknown, and any value outside the
  // enum, leaves the switch and gets 3, which profile_of reads back as Unknown through its default
  // branch.
  switch (policy) {
    case rclcpp::HistoryPolicy::SystemDefault:
      return 0;
    case rclcpp::HistoryPolicy::KeepLast:
      return 1;
    case rclcpp::HistoryPolicy::KeepAll:
      return 2;
    case rclcpp::HistoryPolicy::Unknown:
      break;
  }
  return 3;
}

int reliability_number(rclcpp::ReliabilityPolicy policy)
{
  switch (policy) {
    case rclcpp::ReliabilityPolicy::SystemDefault:
      return 0;
    case rclcpp::ReliabilityPolicy::Reliable:
      return 1;
    case rclcpp::ReliabilityPolicy::BestEffort:
      return 2;
    case rclcpp::ReliabilityPolicy::Unknown:
      break;
  }
  return 3;
}

int durability_number(rclcpp::DurabilityPolicy policy)
{
  switch (policy) {
    case rclcpp::DurabilityPolicy::SystemDefault:
      return 0;
    case rclcpp::DurabilityPolicy::TransientLocal:
      return 1;
    case rclcpp::DurabilityPolicy::Volatile:
      return 2;
    case rclcpp::DurabilityPolicy::Unknown:
      break;
  }
  return 3;
}

int liveliness_number(rclcpp::LivelinessPolicy policy)
{
  // Liveliness is only ever written: profile_of never reads the "liveliness" key back, so a parsed
  // profile keeps rclcpp's own liveliness setting.
  switch (policy) {
    // What DDS does when nothing is asked for, and what Humble reports for such publishers.
    case rclcpp::LivelinessPolicy::SystemDefault:
    case rclcpp::LivelinessPolicy::Automatic:
      return 1;
    case rclcpp::LivelinessPolicy::ManualByTopic:
      return 3;
    case rclcpp::LivelinessPolicy::Unknown:
      break;
  }
  return 4;
}

constexpr int64_t kInfiniteSeconds = 9223372036;
constexpr int64_t kInfiniteNanoseconds = 854775807;
constexpr int64_t kGalacticInfiniteSeconds = 2147483647;
constexpr int64_t kGalacticInfiniteNanoseconds = 4294967295;

// A positive duration is split into whole seconds and the nanosecond remainder. For example,
// 1500000000 ns becomes sec 1, nsec 500000000. Zero or negative ("not set") is written as the
// infinity pair instead.
YAML::Node duration_node(const rclcpp::Duration & duration)
{
  YAML::Node node;
  const int64_t ns = duration.nanoseconds();
  if (ns <= 0) {
    node["sec"] = kInfiniteSeconds;
    node["nsec"] = kInfiniteNanoseconds;
  } else {
    node["sec"] = ns / 1000000000;
    node["nsec"] = ns % 1000000000;
  }
  return node;
}

// Returns fallback only when the key is absent. A key that is present but holds a map, a list or
// text that is not an integer (for example depth: ten) throws a runtime_error naming the key, and
// that error fails the whole parse.
int64_t integer(const YAML::Node & map, const char * key, int64_t fallback)
{
  const YAML::Node node = map[key];
  if (!node) {
    return fallback;
  }
  int64_t value = 0;
  if (!node.IsScalar() || !YAML::convert<int64_t>::decode(node, value)) {
    throw std::runtime_error(std::string("'") + key + "' is not a whole number");
  }
  return value;
}

/// A recorded duration; zero ("not set") for either infinity and for anything not positive.
rclcpp::Duration duration_of(const YAML::Node & map, const char * key)
{
  // A missing key, or one that is not a map, reads as zero. Inside the map, a missing sec or nsec
  // reads as 0.
  const YAML::Node node = map[key];
  if (!node || !node.IsMap()) {
    return rclcpp::Duration(0, 0);
  }
  const int64_t sec = integer(node, "sec", 0);
  const int64_t nsec = integer(node, "nsec", 0);
  const bool infinite = (sec == kInfiniteSeconds && nsec == kInfiniteNanoseconds) ||
                        (sec == kGalacticInfiniteSeconds && nsec == kGalacticInfiniteNanoseconds);
  // sec is capped at INT32_MAX and nsec must stay below one second so the values fit Duration's
  // int32/uint32 constructor. For example, sec 5, nsec 1000000000 reads as zero rather than being
  // normalised.
  if (infinite || sec < 0 || nsec < 0 || sec > INT32_MAX || nsec >= 1000000000) {
    return rclcpp::Duration(0, 0);
  }
  return rclcpp::Duration(static_cast<int32_t>(sec), static_cast<uint32_t>(nsec));
}

// Builds the profile in steps: the KeepLast depth first, then the history, reliability and
// durability numbers, then the three durations. A key that is absent takes the default passed to
// integer.
rclcpp::QoS profile_of(const YAML::Node & map)
{
  if (!map.IsMap()) {
    throw std::runtime_error("a profile is not a mapping");
  }
  const int64_t depth = integer(map, "depth", 0);
  // Depth 0 (older recorders did not know it) and absurd depths fall back to the default.
  rclcpp::QoS qos(rclcpp::KeepLast(depth > 0 && depth <= 100000 ? static_cast<size_t>(depth) : 10));
  // A missing history means 1 (keep last). keep_all or SystemDefault replaces the policy set by
  // the KeepLast constructor above, and an unrecognised number such as 7 becomes Unknown.
  switch (integer(map, "history", 1)) {
    case 2:
      qos.keep_all();
      break;
    case 0:
      qos.history(rclcpp::HistoryPolicy::SystemDefault);
      break;
    case 1:
      break;
    default:
      qos.history(rclcpp::HistoryPolicy::Unknown);
  }
  // A missing reliability reads as reliable and a missing durability as volatile. Out-of-range
  // numbers become Unknown, which playback_qos later declines to copy.
  switch (integer(map, "reliability", 1)) {
    case 0:
      qos.reliability(rclcpp::ReliabilityPolicy::SystemDefault);
      break;
    case 1:
      qos.reliable();
      break;
    case 2:
      qos.best_effort();
      break;
    default:
      qos.reliability(rclcpp::ReliabilityPolicy::Unknown);
  }
  switch (integer(map, "durability", 2)) {
    case 0:
      qos.durability(rclcpp::DurabilityPolicy::SystemDefault);
      break;
    case 1:
      qos.transient_local();
      break;
    case 2:
      qos.durability_volatile();
      break;
    default:
      qos.durability(rclcpp::DurabilityPolicy::Unknown);
  }
  qos.deadline(duration_of(map, "deadline"));
  qos.lifespan(duration_of(map, "lifespan"));
  qos.liveliness_lease_duration(duration_of(map, "liveliness_lease_duration"));
  return qos;
}

}  // namespace

// Writes each profile as one map with a fixed key set. The empty check comes after the loop, so an
// empty vector returns "" rather than an emitted empty sequence, and parse_offered_qos_profiles
// reads "" back as no profiles.
std::string offered_qos_profiles_yaml(const std::vector<rclcpp::QoS> & profiles)
{
  YAML::Node list(YAML::NodeType::Sequence);
  for (const rclcpp::QoS & qos : profiles) {
    YAML::Node node;
    node["history"] = history_number(qos.history());
    node["depth"] = qos.depth();
    node["reliability"] = reliability_number(qos.reliability());
    node["durability"] = durability_number(qos.durability());
    node["deadline"] = duration_node(qos.deadline());
    node["lifespan"] = duration_node(qos.lifespan());
    node["liveliness"] = liveliness_number(qos.liveliness());
    node["liveliness_lease_duration"] = duration_node(qos.liveliness_lease_duration());
    node["avoid_ros_namespace_conventions"] = false;
    list.push_back(node);
  }
  if (profiles.empty()) {
    return "";
  }
  YAML::Emitter out;
  out << list;
  return out.c_str();
}

// YAML syntax errors are rewrapped as runtime_error. The top level must be a sequence, and each
// element goes through profile_of, so a single malformed entry rejects the whole text.
std::vector<rclcpp::QoS> parse_offered_qos_profiles(const std::string & text)
{
  std::vector<rclcpp::QoS> profiles;
  if (text.empty()) {
    return profiles;
  }
  YAML::Node list;
  try {
    list = YAML::Load(text);
  } catch (const YAML::Exception & error) {
    throw std::runtime_error(std::string("not valid YAML: ") + error.what());
  }
  if (!list.IsSequence()) {
    throw std::runtime_error("not a list of profiles");
  }
  for (const YAML::Node & node : list) {
    profiles.push_back(profile_of(node));
  }
  return profiles;
}

rclcpp::QoS playback_qos(
  const std::vector<rclcpp::QoS> & recorded, std::optional<std::string> * disagreement)
{
  rclcpp::QoS qos(rclcpp::KeepLast(10));
  // With no recorded profiles, the default is returned and disagreement is left untouched.
  if (recorded.empty()) {
    return qos;
  }
  const rclcpp::QoS & first = recorded.front();
  // Only reliability, durability, history and depth are compared. Profiles that differ in deadline
  // or lifespan still count as agreeing, and those durations are then taken from the first
  // profile.
  for (const rclcpp::QoS & other : recorded) {
    if (
      other.reliability() != first.reliability() || other.durability() != first.durability() ||
      other.history() != first.history() || other.depth() != first.depth()) {
      if (disagreement != nullptr) {
        *disagreement =
          "its publishers offered different QoS settings; playing with the default (keep last "
          "10, reliable, volatile)";
      }
      return qos;
    }
  }
  // SystemDefault or Unknown reliability keeps the default reliable. Likewise, any durability
  // other than TransientLocal stays volatile.
  const bool known = first.reliability() == rclcpp::ReliabilityPolicy::Reliable ||
                     first.reliability() == rclcpp::ReliabilityPolicy::BestEffort;
  if (known) {
    qos.reliability(first.reliability());
  }
  if (first.durability() == rclcpp::DurabilityPolicy::TransientLocal) {
    qos.transient_local();
  }
  // A SystemDefault or Unknown history keeps the default keep last 10.
  if (first.history() == rclcpp::HistoryPolicy::KeepAll) {
    qos.keep_all();
  } else if (first.history() == rclcpp::HistoryPolicy::KeepLast) {
    qos.keep_last(first.depth());
  }
  qos.deadline(first.deadline());
  qos.lifespan(first.lifespan());
  return qos;
}

// Starts at best effort and volatile, and is raised only on a unanimous vote. For example, two
// publishers where one is reliable give reliable = 1 ≠ 2, so the subscription stays best effort.
// An empty list also stays best effort and volatile.
rclcpp::QoS recording_qos(const std::vector<rclcpp::QoS> & publishers)
{
  // A deep queue: the recorder must not lose what arrives in a burst.
  rclcpp::QoS qos(rclcpp::KeepLast(1000));
  qos.best_effort();
  size_t reliable = 0;
  size_t transient_local = 0;
  for (const rclcpp::QoS & publisher : publishers) {
    reliable += publisher.reliability() == rclcpp::ReliabilityPolicy::Reliable;
    transient_local += publisher.durability() == rclcpp::DurabilityPolicy::TransientLocal;
  }
  if (!publishers.empty() && reliable == publishers.size()) {
    qos.reliable();
  }
  if (!publishers.empty() && transient_local == publishers.size()) {
    qos.transient_local();
  }
  return qos;
}

}  // namespace ros2cli
