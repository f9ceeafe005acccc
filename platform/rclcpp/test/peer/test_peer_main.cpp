// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// The other process of the cross-process tests. It prints "ready ..." once its endpoints exist
// and then works until told to stop (SIGINT/SIGTERM) or until its job is done.
//
//   scan_publisher TOPIC BEAMS          publish peer::make_scan(BEAMS, n) every 20 ms
//   burst TOPIC COUNT reliable|best_effort
//                                       wait for a subscriber, publish codes 1..COUNT, linger
//   talker TOPIC                        publish codes every 20 ms on TOPIC (remapping applies)
//   echo_server SERVICE DEPTH           GetParameters server answering each name as a string
//   spin                                spin an empty node; print "stopped" when spin() returns
//   listener TOPIC                      take codes from TOPIC (reliable) until told to stop
//   frozen_client SERVICE COUNT NAMES   send COUNT GetParameters requests of NAMES names each,
//                                       print "sent", then stop itself (SIGSTOP) and never ack

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "peer/test_messages.hpp"
#include "quorvane_protocol/msg/exception_handle.hpp"
#include "rcl_interfaces/srv/get_parameters.hpp"
#include "rclcpp/rclcpp.hpp"

namespace
{

using quorvane_protocol::msg::ExceptionHandle;

void say(const std::string & line)
{
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

rclcpp::NodeOptions quiet_options()
{
  rclcpp::NodeOptions options;
  options.start_parameter_services(false).start_parameter_event_publisher(false);
  return options;
}

int scan_publisher(const std::string & topic, size_t beams)
{
  auto node = std::make_shared<rclcpp::Node>("scan_publisher", quiet_options());
  auto publisher = node->create_publisher<sensor_msgs::msg::LaserScan>(topic, 10);
  say(std::string("ready ") + publisher->get_topic_name());
  for (int32_t n = 0; rclcpp::ok(); ++n) {
    publisher->publish(peer::make_scan(beams, n));
    rclcpp::sleep_for(std::chrono::milliseconds(20));
  }
  return 0;
}

int burst(const std::string & topic, int count, bool reliable)
{
  auto node = std::make_shared<rclcpp::Node>("burst", quiet_options());
  rclcpp::QoS qos(1);
  if (!reliable) {
    qos.best_effort();
  }
  auto publisher = node->create_publisher<ExceptionHandle>(topic, qos);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (publisher->get_subscription_count() == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  say("ready");
  ExceptionHandle message;
  for (int code = 1; code <= count; ++code) {
    message.code = code;
    publisher->publish(message);
    if (!reliable) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  say("published");
  // Stay long enough for reliable delivery to complete before the writer goes.
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  return 0;
}

int talker(const std::string & topic)
{
  auto node = std::make_shared<rclcpp::Node>("talker", quiet_options());
  auto publisher = node->create_publisher<ExceptionHandle>(topic, 10);
  say(std::string("ready ") + node->get_fully_qualified_name() + " " + publisher->get_topic_name());
  ExceptionHandle message;
  while (rclcpp::ok()) {
    ++message.code;
    publisher->publish(message);
    rclcpp::sleep_for(std::chrono::milliseconds(20));
  }
  return 0;
}

int echo_server(const std::string & service_name, size_t depth)
{
  using rcl_interfaces::srv::GetParameters;
  auto node = std::make_shared<rclcpp::Node>("echo_server", quiet_options());
  auto service = node->create_service<GetParameters>(
    service_name,
    [](
      const std::shared_ptr<GetParameters::Request> request,
      std::shared_ptr<GetParameters::Response> response) {
      for (const std::string & name : request->names) {
        rcl_interfaces::msg::ParameterValue value;
        value.type = 4;
        value.string_value = name;
        response->values.push_back(value);
      }
    },
    rclcpp::ServicesQoS(rclcpp::KeepLast(depth)));
  say(std::string("ready ") + service->get_service_name());
  rclcpp::executors::SingleThreadedExecutor executor;
  executor.add_node(node);
  executor.spin();
  return 0;
}

int spin()
{
  auto node = std::make_shared<rclcpp::Node>("spinner", quiet_options());
  rclcpp::executors::SingleThreadedExecutor executor;
  executor.add_node(node);
  say("ready");
  executor.spin();
  say("stopped: " + rclcpp::contexts::get_global_default_context()->shutdown_reason());
  return 0;
}

int listener(const std::string & topic)
{
  auto node = std::make_shared<rclcpp::Node>("listener", quiet_options());
  auto subscription =
    node->create_subscription<ExceptionHandle>(topic, 10, [](ExceptionHandle::ConstSharedPtr) {});
  say("ready");
  rclcpp::spin(node);
  return 0;
}

int frozen_client(const std::string & service_name, int count, size_t names)
{
  using rcl_interfaces::srv::GetParameters;
  auto node = std::make_shared<rclcpp::Node>("frozen_client", quiet_options());
  auto client =
    node->create_client<GetParameters>(service_name, rclcpp::ServicesQoS(rclcpp::KeepLast(100)));
  if (!client->wait_for_service(std::chrono::seconds(10))) {
    say("no service");
    return 1;
  }
  auto request = std::make_shared<GetParameters::Request>();
  for (size_t i = 0; i < names; ++i) {
    request->names.push_back("a-name-long-enough-to-make-the-reply-large-" + std::to_string(i));
  }
  // One reply taken first, so that the server knows this reader as a responsive one.
  auto first = client->async_send_request(request);
  if (
    rclcpp::spin_until_future_complete(node, first.future, std::chrono::seconds(10)) !=
    rclcpp::FutureReturnCode::SUCCESS) {
    say("no reply");
    return 1;
  }
  say("answered");
  for (int i = 0; i < count; ++i) {
    client->async_send_request(request);
  }
  // Stay long enough for reliable delivery of the requests to complete.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  say("sent");
  // A frozen process keeps its participant's lease alive for as long as the lease lasts but
  // acknowledges nothing: the server's replies to it stay unacknowledged.
  raise(SIGSTOP);
  return 0;
}

}  // namespace

int main(int argc, char ** argv)
{
  rclcpp::init(argc, argv, rclcpp::InitOptions(), rclcpp::SignalHandlerOptions::All);
  const std::vector<std::string> args = rclcpp::remove_ros_arguments(argc, argv);
  const std::string mode = args.size() > 1 ? args[1] : "";
  int result = 2;
  try {
    if (mode == "scan_publisher" && args.size() == 4) {
      result = scan_publisher(args[2], std::stoul(args[3]));
    } else if (mode == "burst" && args.size() == 5) {
      result = burst(args[2], std::stoi(args[3]), args[4] == "reliable");
    } else if (mode == "talker" && args.size() == 3) {
      result = talker(args[2]);
    } else if (mode == "echo_server" && args.size() == 4) {
      result = echo_server(args[2], std::stoul(args[3]));
    } else if (mode == "frozen_client" && args.size() == 5) {
      result = frozen_client(args[2], std::stoi(args[3]), std::stoul(args[4]));
    } else if (mode == "listener" && args.size() == 3) {
      result = listener(args[2]);
    } else if (mode == "spin" && args.size() == 2) {
      result = spin();
    } else {
      std::fprintf(stderr, "unknown mode or arguments\n");
    }
  } catch (const std::exception & e) {  // a count that is not a number
    std::fprintf(stderr, "bad arguments: %s\n", e.what());
  }
  rclcpp::shutdown();
  return result;
}
