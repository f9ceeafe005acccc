// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROS2CLI__ROS_SESSION_HPP_
#define ROS2CLI__ROS_SESSION_HPP_

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "rclcpp/rclcpp.hpp"

namespace ros2cli
{

/// A failure the tool reports on standard error before exiting with status 1.
class CommandError : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

/// How long the tool waits for things; from --timeout and --spin-time.
struct WaitLimits
{
  /// Discovery of a node or topic, a service becoming available, a service's reply.
  std::chrono::nanoseconds lookup = std::chrono::seconds(5);
  /// The first message of `topic echo` / `topic hz`; nullopt waits until interrupted.
  std::optional<std::chrono::nanoseconds> first_message;
  /// Discovery time before a listing is printed.
  std::chrono::nanoseconds spin_time = std::chrono::milliseconds(500);
};

/// The tool's own presence in the ROS graph: the client library initialised with the command
/// line's ROS arguments, one hidden node ("_ros2cli_<pid>", as ROS 2's tools name theirs) and an
/// executor for its service clients.
class RosSession
{
public:
  RosSession(const std::vector<std::string> & ros_args, const WaitLimits & limits);
  ~RosSession();

  RosSession(const RosSession &) = delete;
  RosSession & operator=(const RosSession &) = delete;

  rclcpp::Node & node()
  {
    return *node_;
  }
  const WaitLimits & limits() const
  {
    return limits_;
  }
  /// False once SIGINT/SIGTERM shut the context down.
  bool ok() const;

  /// Lets discovery run for the spin time, so that listings see the whole graph.
  void collect_discovery();
  /// Calls `check` until it returns true (true) or `timeout` passes or the tool is
  /// interrupted (false).
  bool poll_until(const std::function<bool()> & check, std::chrono::nanoseconds timeout);

  /// Fully qualified names of the nodes in the graph, sorted, hidden ones only when asked.
  std::vector<std::string> node_names(bool include_hidden);
  /// Topic or service name -> type names, from the graph; hidden ones only when asked.
  std::map<std::string, std::vector<std::string>> topic_names_and_types(bool include_hidden);
  std::map<std::string, std::vector<std::string>> service_names_and_types(bool include_hidden);

  /// Waits up to the lookup limit for the node to appear; throws CommandError("Node not found")
  /// otherwise.
  void require_node(const std::string & node_fqn, bool include_hidden);

  /// Calls a service and waits for the reply, both within the lookup limit. Throws CommandError
  /// when the service does not show up or does not answer in time.
  template<typename ServiceT>
  std::shared_ptr<typename ServiceT::Response> call(
    const std::string & service_name, std::shared_ptr<typename ServiceT::Request> request)
  {
    auto client = node_->create_client<ServiceT>(service_name);
    if (!client->wait_for_service(limits_.lookup)) {
      throw CommandError("Wait for service timed out: " + service_name);
    }
    auto future = client->async_send_request(request);
    if (
      executor_.spin_until_future_complete(future.future, limits_.lookup) !=
      rclcpp::FutureReturnCode::SUCCESS) {
      throw CommandError("No reply from service '" + service_name + "' in time");
    }
    return future.get();
  }

private:
  WaitLimits limits_;
  rclcpp::Node::SharedPtr node_;
  rclcpp::executors::SingleThreadedExecutor executor_;
};

/// "/talker" for "talker"; fully qualified names pass unchanged.
std::string absolute_name(const std::string & name);

/// True when any token of a fully qualified name starts with '_', which hides it from listings.
bool is_hidden_name(const std::string & fully_qualified_name);

}  // namespace ros2cli

#endif  // ROS2CLI__ROS_SESSION_HPP_
