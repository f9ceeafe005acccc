// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include <algorithm>
#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "rclcpp/detail/raw_endpoints.hpp"
#include "ros2cli/dynamic_message.hpp"
#include "ros2cli/graph_entities.hpp"
#include "ros2cli/message_fill.hpp"
#include "ros2cli/message_repr.hpp"
#include "ros2cli/message_yaml.hpp"
#include "ros2cli/name_listing.hpp"
#include "ros2cli/rate_monitor.hpp"
#include "ros2cli/topic_subscription.hpp"
#include "ros2cli/type_support.hpp"
#include "ros2cli/verbs.hpp"

namespace ros2cli
{
namespace
{

using Clock = std::chrono::steady_clock;

int list(const Invocation & invocation, RosSession & session, std::ostream & out)
{
  session.collect_discovery();
  print_names_and_types(
    session.topic_names_and_types(invocation.has("--include-hidden-topics")),
    invocation.has("--show-types"),
    invocation.has("--count-topics"),
    out);
  return 0;
}

int info(const Invocation & invocation, RosSession & session, std::ostream & out)
{
  // The topic_name positional is dereferenced without a check, so the argument parser must always
  // supply it.
  const std::string topic = absolute_name(*invocation.positional("topic_name"));
  const bool verbose = invocation.has("--verbose");
  GraphEntities graph(session);
  session.collect_discovery();
  std::vector<std::string> types;
  // This waits up to the lookup limit for the topic, hidden topics included, and copies its types
  // when it is found.
  const bool found = session.poll_until(
    [&]() {
      const auto topics = session.topic_names_and_types(true);
      const auto it = topics.find(topic);
      if (it != topics.end()) {
        types = it->second;
      }
      return it != topics.end();
    },
    session.limits().lookup);
  if (!found) {
    throw CommandError("Unknown topic '" + topic + "'");
  }
  const auto endpoints = graph.endpoints();
  const auto publishers = topic_endpoints(endpoints, topic, true);
  const auto subscriptions = topic_endpoints(endpoints, topic, false);
  // Several types print as the Python list they are.
  std::string type_text = types.size() == 1 ? types.front() : "[";
  // For ["a/msg/X", "b/msg/Y"], the text grows from "[" to "['a/msg/X'" to "['a/msg/X',
  // 'b/msg/Y'", and the "]" below closes it. An empty list gives "[]".
  for (size_t i = 0; types.size() != 1 && i < types.size(); ++i) {
    type_text += (i ? ", '" : "'") + types[i] + "'";
  }
  if (types.size() != 1) {
    type_text += "]";
  }
  // In verbose mode every line, including each endpoint's text, is followed by a blank line.
  const char * line_end = verbose ? "\n\n" : "\n";
  out << "Type: " << type_text << line_end;
  out << "Publisher count: " << publishers.size() << line_end;
  for (size_t i = 0; verbose && i < publishers.size(); ++i) {
    out << topic_endpoint_text(publishers[i]) << line_end;
  }
  out << "Subscription count: " << subscriptions.size() << line_end;
  for (size_t i = 0; verbose && i < subscriptions.size(); ++i) {
    out << topic_endpoint_text(subscriptions[i]) << line_end;
  }
  return 0;
}

int publish(const Invocation & invocation, RosSession & session, std::ostream & out)
{
  // The conflict between -1 and -t is checked before any type is loaded, so it fails before any
  // work is done.
  if (invocation.has("--once") && invocation.value("--times")) {
    throw CommandError("Cannot pass both -1 and -t <times>");
  }
  const std::string topic = absolute_name(*invocation.positional("topic_name"));
  // The default is 1 per second. The period is 1/rate seconds, so --rate 10 gives 100 ms.
  const double rate = invocation.seconds("--rate").value_or(1.0);
  // A print_nth of 0 turns printing off; a value of 3 prints #3, #6 and so on.
  const size_t print_nth = invocation.count("--print").value_or(1);
  // A times value of 0 means publish until interrupted; --once makes it 1.
  const size_t times = invocation.has("--once") ? 1 : invocation.count("--times").value_or(0);
  const auto wait_matching = invocation.count("--wait-matching-subscriptions");

  const auto * type_support =
    load_message_type_support(parse_ros_type_name(*invocation.positional("message_type")));
  DynamicMessage message(type_support);
  try {
    // When the values argument is missing, the message is filled from an empty YAML mapping.
    fill_message_from_yaml(
      message.members(), message.data(), invocation.positional("values").value_or("{}"));
  } catch (const MessageFillError & error) {
    // Fill errors are rethrown as CommandError with the same text.
    throw CommandError(error.what());
  }
  // ROS 2's system default profile on Cyclone DDS: keep last 1, reliable, volatile.
  rclcpp::detail::RawWriter writer(
    session.node().get_node_base_interface()->get_participant(),
    "rt" + topic,
    type_support,
    rclcpp::QoS(rclcpp::KeepLast(1)).reliable());
  if (wait_matching) {
    out << "Waiting for at least " << *wait_matching << " matching subscription(s)...\n";
    out.flush();
    // This polls until enough subscriptions match the writer, with a limit of one year.
    session.poll_until(
      [&]() { return writer.matched_count() >= *wait_matching; }, std::chrono::hours(24 * 365));
  }
  out << "publisher: beginning loop\n";
  out.flush();
  const auto period =
    std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
  // The first message goes out one period after the loop starts, not right away.
  auto next = Clock::now() + period;
  size_t count = 0;
  while (session.ok() && (times == 0 || count < times)) {
    // Short sleeps keep the tool responsive to Ctrl-C at low rates.
    if (Clock::now() < next) {
      std::this_thread::sleep_for(
        std::min<Clock::duration>(next - Clock::now(), std::chrono::milliseconds(50)));
      continue;
    }
    // Advancing from the previous deadline instead of from now keeps a fixed schedule. After a
    // stall, the missed messages go out back to back until the loop catches up.
    next += period;
    ++count;
    // The 1-based count is printed before the write it describes.
    if (print_nth != 0 && count % print_nth == 0) {
      out << "publishing #" << count << ": " << message_repr(message.members(), message.data())
          << "\n\n";
      out.flush();
    }
    writer.write(message.data());
  }
  if (times == 1) {
    // Lets the one message reach the wire before the writer goes.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return 0;
}

/// The subscription of echo and hz: the type given on the command line or found in the graph.
TopicSubscription subscribe(const Invocation & invocation, RosSession & session)
{
  const std::string topic = absolute_name(*invocation.positional("topic_name"));
  const std::optional<std::string> given_type = invocation.positional("message_type");
  // When a type is given, the graph is not consulted; otherwise discover_topic_type may wait and
  // then throw.
  return TopicSubscription(
    session, topic, given_type ? *given_type : discover_topic_type(session, topic));
}

std::chrono::nanoseconds first_message_timeout(const RosSession & session)
{
  // A negative value means no limit, so next waits until interrupted.
  return session.limits().first_message.value_or(std::chrono::nanoseconds(-1));
}

[[noreturn]] void no_message(const Invocation & invocation)
{
  throw CommandError(
    "Timed out waiting for a message on '" + absolute_name(*invocation.positional("topic_name")) +
    "'");
}

int echo(const Invocation & invocation, RosSession & session, std::ostream & out)
{
  MessageYamlOptions options;
  // --full-length overrides --truncate-length. When neither is given, the default in
  // MessageYamlOptions is kept.
  if (invocation.has("--full-length")) {
    options.truncate_length.reset();
  } else if (auto length = invocation.count("--truncate-length")) {
    options.truncate_length = *length;
  }
  options.no_arr = invocation.has("--no-arr");
  options.no_str = invocation.has("--no-str");

  TopicSubscription subscription = subscribe(invocation, session);
  auto message = subscription.next(first_message_timeout(session));
  if (!message) {
    // An empty result caused by interruption exits with 0 and prints nothing. Only a real timeout
    // raises an error.
    if (!session.ok()) {
      return 0;  // interrupted before anything arrived
    }
    no_message(invocation);
  }
  while (message) {
    out << message_to_yaml(message->members(), message->data(), options) << "---\n";
    out.flush();
    if (invocation.has("--once")) {
      return 0;
    }
    // After the first message, each later wait has no time limit.
    message = subscription.next(std::chrono::nanoseconds(-1));
  }
  return 0;
}

int hz(const Invocation & invocation, RosSession & session, std::ostream & out)
{
  TopicSubscription subscription = subscribe(invocation, session);
  // The window is 10000 unless --window gives another value.
  RateMonitor monitor(invocation.count("--window").value_or(10000));
  if (!subscription.next(first_message_timeout(session))) {
    if (!session.ok()) {
      return 0;
    }
    no_message(invocation);
  }
  // The first message's arrival starts the monitor, and reports begin one second after it.
  monitor.message_received(Clock::now());
  auto next_print = Clock::now() + std::chrono::seconds(1);
  while (session.ok()) {
    // The wait is clamped at zero. A zero wait makes next try a single take and then return.
    const auto wait = std::max(Clock::duration::zero(), next_print - Clock::now());
    if (subscription.next(std::chrono::duration_cast<std::chrono::nanoseconds>(wait))) {
      monitor.message_received(Clock::now());
    }
    if (Clock::now() >= next_print) {
      monitor.report(out);
      out.flush();
      // Advancing by whole seconds keeps reports on a one-second grid even when a wait overruns.
      next_print += std::chrono::seconds(1);
    }
  }
  return 0;
}

}  // namespace

int run_topic_verb(
  const Invocation & invocation, RosSession & session, std::ostream & out, std::ostream &)
{
  if (invocation.verb == "list") {
    return list(invocation, session, out);
  }
  if (invocation.verb == "info") {
    return info(invocation, session, out);
  }
  if (invocation.verb == "pub") {
    return publish(invocation, session, out);
  }
  if (invocation.verb == "echo") {
    return echo(invocation, session, out);
  }
  // Any verb other than list, info, pub and echo runs hz.
  return hz(invocation, session, out);
}

}  // namespace ros2cli
