// SPDX-License-Identifier: Apache-2.0
// live_bridge: the live view's server for any topics of the graph, whatever their types: messages
// are passed on serialized, as they travel, and described by their installed `.msg` files.
//   ros2 run brinkwatch_live_view live_bridge [--port 8765] [--address 127.0.0.1] TOPIC...

#include <chrono>
#include <cstdint>
#include <exception>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "brinkwatch_live_view/page.hpp"
#include "brinkwatch_live_view/ros_channels.hpp"
#include "brinkwatch_live_view/server.hpp"
#include "rclcpp/rclcpp.hpp"

namespace
{

// Wall-clock time in nanoseconds since the epoch, stamped on each message as it arrives and passed
// to `offer` as its receive time.
std::uint64_t now_ns()
{
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                                      .count());
}

// Prints the problem and the usage text to stderr and returns 2, which `run` hands back as the
// exit code.
int usage(const std::string & problem)
{
  std::cerr << "live_bridge: " << problem << "\n"
            << "usage: live_bridge [--port N] [--address A] TOPIC...\n"
            << "  serves the topics on the Foxglove WebSocket protocol and a page, read-only;\n"
            << "  --port defaults to 8765, --address to 127.0.0.1 (the protocol has no "
               "authentication);\n  any type whose package is installed is served"
            << std::endl;
  return 2;
}

int run(int argc, char ** argv)
{
  // ROS arguments are stripped, so the loop sees only this program's own options and topics; index
  // 0 is the program name and is skipped.
  rclcpp::init(argc, argv);
  const auto arguments = rclcpp::remove_ros_arguments(argc, argv);
  live_view::ServerOptions options;
  options.port = 8765;
  options.page = live_view::page_html();
  options.name = "brinkwatch live_bridge";
  std::vector<std::string> topics;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string & argument = arguments[i];
    // An option is read as taking a value only if one follows it; a trailing "--port" with nothing
    // after it falls through to the unknown-option branch below.
    if ((argument == "--port" || argument == "--address") && i + 1 < arguments.size()) {
      const std::string & value = arguments[++i];
      if (argument == "--address") {
        options.address = value;
        continue;
      }
      // `used` stays 0 and `port` stays -1 when `stoi` throws, so both checks below also reject
      // text that is not a number.
      std::size_t used = 0;
      int port = -1;
      try {
        port = std::stoi(value, &used);
      } catch (const std::exception &) {
      }
      // Trailing characters are rejected too: for "80x", `used` is 2 but the size is 3; "0" parses
      // fully but fails the range check.
      if (used != value.size() || port < 1 || port > 65535) {
        return usage("--port takes 1 to 65535, not '" + value + "'");
      }
      options.port = static_cast<std::uint16_t>(port);
    } else if (!argument.empty() && argument[0] == '-') {
      return usage("unknown option '" + argument + "'");
    } else {
      topics.push_back(argument);
    }
  }
  if (topics.empty()) {
    return usage("no topic given");
  }

  auto node = std::make_shared<rclcpp::Node>("live_bridge");
  // A topic's type is known once one of its endpoints is discovered; wait a little for them.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  std::vector<std::string> resolved;
  resolved.reserve(topics.size());
  for (const auto & topic : topics) {
    // The graph lists fully qualified names, so each topic is resolved against the node first; in
    // the root namespace "scan" becomes "/scan".
    resolved.push_back(node->get_node_topics_interface()->resolve_topic_name(topic));
  }
  std::map<std::string, std::vector<std::string>> graph;
  // Polls every 100 ms until every resolved topic is in the graph or five seconds have passed;
  // topics still missing after that are skipped with a warning.
  for (;;) {
    graph = node->get_topic_names_and_types();
    bool all = true;
    for (const auto & topic : resolved) {
      all = all && graph.count(topic) != 0;
    }
    if (all || std::chrono::steady_clock::now() >= deadline) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // Made once every channel is known; the subscriptions' callbacks run only when spinning.
  std::unique_ptr<live_view::Server> server;
  std::vector<live_view::ChannelSpec> channels;
  std::vector<std::shared_ptr<rclcpp::GenericSubscription>> subscriptions;
  for (const auto & topic : resolved) {
    const auto found = graph.find(topic);
    if (found == graph.end() || found->second.empty()) {
      RCLCPP_WARN(node->get_logger(), "%s: not in the graph, not served", topic.c_str());
      continue;
    }
    // When a topic has several types, only the first one listed is served.
    const std::string & type = found->second.front();
    try {
      auto channel = live_view::serialized_channel(topic, type);
      // Best effort matches reliable and best-effort publishers alike; only the newest counts.
      subscriptions.push_back(node->create_generic_subscription(
        topic,
        type,
        rclcpp::SensorDataQoS(),
        [&server, index = channels.size()](std::shared_ptr<rclcpp::SerializedMessage> message) {
          server->offer(index, std::move(message), now_ns());
        }));
      channels.push_back(std::move(channel));
    } catch (const std::runtime_error & error) {
      RCLCPP_WARN(node->get_logger(), "%s: not served: %s", topic.c_str(), error.what());
      continue;
    }
    RCLCPP_INFO(node->get_logger(), "serving %s (%s)", topic.c_str(), type.c_str());
  }
  if (channels.empty()) {
    RCLCPP_ERROR(node->get_logger(), "none of the topics can be served");
    rclcpp::shutdown();
    return 1;
  }
  // Throws if the address cannot be parsed or the port cannot be bound; `main` reports it.
  server = std::make_unique<live_view::Server>(options, std::move(channels));
  RCLCPP_INFO(
    node->get_logger(),
    "live view on http://%s:%u/ (Foxglove WebSocket on the same port)",
    options.address.c_str(),
    static_cast<unsigned>(server->port()));
  // Blocks until the context is shut down; only from here on do the subscription callbacks call
  // `server->offer`.
  rclcpp::spin(node);
  // Drops the subscriptions, and with them the callbacks that use `server`, while the server still
  // exists.
  subscriptions.clear();
  rclcpp::shutdown();
  return 0;
}

}  // namespace

// Catches anything `run` throws, including the server's listen errors, and returns 1.
int main(int argc, char ** argv)
{
  try {
    return run(argc, argv);
  } catch (const std::exception & error) {
    std::cerr << "live_bridge: " << error.what() << std::endl;
    // `rclcpp::ok()` is false if init never ran or shutdown already happened, so shutdown is
    // called at most once.
    if (rclcpp::ok()) {
      rclcpp::shutdown();
    }
    return 1;
  }
}
