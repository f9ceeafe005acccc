// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// Services between this process and a peer process: each request gets its own reply.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "rcl_interfaces/srv/get_parameters.hpp"
#include "rclcpp/rclcpp.hpp"
#include "support/runtime_fixture.hpp"

namespace
{

using rcl_interfaces::srv::GetParameters;
using namespace std::chrono_literals;

class Services : public support::NodeFixture
{
protected:
  Services() : NodeFixture("caller")
  {
  }
};

TEST_F(Services, ConcurrentRequestsFromTwoClientsEachGetTheirOwnReply)
{
  // Requests and replies that are not taken yet sit in the reader histories; the depth must hold
  // all 80 outstanding ones (with the default depth of 10, ROS 2 drops the older ones too).
  const rclcpp::QoS qos = rclcpp::ServicesQoS(rclcpp::KeepLast(100));
  support::PeerProcess server({"echo_server", "/echo", "100"});
  ASSERT_TRUE(server.wait_for_line("ready /echo", support::kTimeout));
  auto first = node_->create_client<GetParameters>("/echo", qos);
  auto second = node_->create_client<GetParameters>("echo", qos);
  ASSERT_TRUE(first->wait_for_service(support::kTimeout));
  ASSERT_TRUE(second->wait_for_service(support::kTimeout));
  const auto services = node_->get_service_names_and_types();
  ASSERT_EQ(services.count("/echo"), 1u);
  EXPECT_EQ(services.at("/echo"), std::vector<std::string>{"rcl_interfaces/srv/GetParameters"});

  struct Call
  {
    std::string name;
    rclcpp::Client<GetParameters>::SharedFuture future;
    int64_t request_id;
  };
  std::vector<Call> calls;
  for (int i = 0; i < 40; ++i) {
    for (auto * client : {&first, &second}) {
      auto request = std::make_shared<GetParameters::Request>();
      request->names = {(client == &first ? "first-" : "second-") + std::to_string(i)};
      auto sent = (*client)->async_send_request(request);
      calls.push_back({request->names[0], sent.future.share(), sent.request_id});
    }
  }
  rclcpp::executors::SingleThreadedExecutor executor;
  executor.add_node(node_);
  std::set<int64_t> ids;
  for (const Call & call : calls) {
    ASSERT_EQ(
      executor.spin_until_future_complete(call.future, 10s), rclcpp::FutureReturnCode::SUCCESS)
      << call.name;
    const auto response = call.future.get();
    ASSERT_EQ(response->values.size(), 1u);
    EXPECT_EQ(response->values[0].string_value, call.name);
    ids.insert(call.request_id);
  }
  EXPECT_EQ(ids.size(), calls.size());
}

TEST_F(Services, CallbackFormAndServiceInTheSameProcess)
{
  auto service = node_->create_service<GetParameters>(
    "local_echo",
    [](
      const std::shared_ptr<rmw_request_id_t> header,
      const std::shared_ptr<GetParameters::Request> request,
      std::shared_ptr<GetParameters::Response> response) {
      rcl_interfaces::msg::ParameterValue value;
      value.string_value = request->names.at(0) + "#" + std::to_string(header->sequence_number);
      response->values.push_back(value);
    });
  auto client = node_->create_client<GetParameters>("local_echo");
  ASSERT_TRUE(client->wait_for_service(support::kTimeout));
  std::string answered;
  auto request = std::make_shared<GetParameters::Request>();
  request->names = {"x"};
  auto sent = client->async_send_request(
    request, [&answered](rclcpp::Client<GetParameters>::SharedFuture future) {
      answered = future.get()->values.at(0).string_value;
    });
  ASSERT_EQ(
    rclcpp::spin_until_future_complete(node_, sent.future, 10s), rclcpp::FutureReturnCode::SUCCESS);
  EXPECT_EQ(answered, "x#" + std::to_string(sent.request_id));
}

TEST_F(Services, WaitingForAnAbsentServiceTimesOut)
{
  auto client = node_->create_client<GetParameters>("nobody_here");
  EXPECT_FALSE(client->service_is_ready());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(client->wait_for_service(200ms));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
  auto request = std::make_shared<GetParameters::Request>();
  auto sent = client->async_send_request(request);
  EXPECT_EQ(
    rclcpp::spin_until_future_complete(node_, sent.future, 100ms),
    rclcpp::FutureReturnCode::TIMEOUT);
}

}  // namespace
