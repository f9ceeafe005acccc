// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// Services between this process and a peer process: each request gets its own reply.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "quorvane_protocol/msg/exception_handle.hpp"
#include "rcl_interfaces/srv/get_parameters.hpp"
#include "rclcpp/detail/raw_endpoints.hpp"
#include "rclcpp/rclcpp.hpp"
#include "rosidl_typesupport_introspection_cpp/message_type_support_decl.hpp"
#include "support/live_heap.hpp"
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
    request, [&answered](const rclcpp::Client<GetParameters>::SharedFuture & future) {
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

// Requests whose writer announces a client id but whose client never shows a reply reader
// cannot be answered; they must not hold up anything else the executor runs.
TEST_F(Services, UnanswerableRequestFloodDoesNotHoldUpMessagesOrOtherClients)
{
  using quorvane_protocol::msg::ExceptionHandle;
  const rclcpp::QoS service_qos = rclcpp::ServicesQoS(rclcpp::KeepLast(1000));
  int flood_requests_handled = 0;
  auto service = node_->create_service<GetParameters>(
    "flooded",
    [&flood_requests_handled](
      const std::shared_ptr<GetParameters::Request> request,
      std::shared_ptr<GetParameters::Response> response) {
      if (request->names.empty()) {
        ++flood_requests_handled;
        return;
      }
      rcl_interfaces::msg::ParameterValue value;
      value.string_value = request->names[0];
      response->values.push_back(value);
    },
    service_qos);
  int messages_handled = 0;
  auto subscription = node_->create_subscription<ExceptionHandle>(
    "scans", rclcpp::QoS(5), [&messages_handled](const ExceptionHandle &) { ++messages_handled; });
  auto publisher = node_->create_publisher<ExceptionHandle>("scans", rclcpp::QoS(5));
  auto client = node_->create_client<GetParameters>("flooded", service_qos);
  ASSERT_TRUE(client->wait_for_service(support::kTimeout));

  rclcpp::detail::EndpointOptions mute_client;
  mute_client.user_data = "clientid= 1.2.3.4.5.6.7.8.9.a.b.c.d.e.f.10;";
  rclcpp::detail::RawWriter flood(
    node_->get_node_base_interface()->get_participant(),
    "rq/floodedRequest",
    rosidl_typesupport_introspection_cpp::get_message_type_support_handle<GetParameters::Request>(),
    service_qos,
    mute_client);
  rclcpp::executors::SingleThreadedExecutor executor;
  executor.add_node(node_);
  ASSERT_TRUE(spin_until(executor, [&] {
    return flood.matched_count() == 1 && publisher->get_subscription_count() == 1;
  }));

  constexpr int kFloodRequests = 300;
  const GetParameters::Request empty_request;
  for (int i = 0; i < kFloodRequests; ++i) {
    rclcpp::detail::RequestHeader header;
    header.writer_handle = 1;
    header.sequence_number = i + 1;
    flood.write(&empty_request, &header);
  }
  constexpr int kMessages = 150;
  std::atomic_bool publishing{true};
  std::thread source([&] {
    for (int i = 0; i < kMessages; ++i) {
      publisher->publish(ExceptionHandle());
      std::this_thread::sleep_for(10ms);
    }
    publishing = false;
  });
  std::vector<rclcpp::Client<GetParameters>::SharedFuture> answers;
  while (publishing) {
    if (answers.size() < 15) {
      auto request = std::make_shared<GetParameters::Request>();
      request->names = {"valid-" + std::to_string(answers.size())};
      answers.push_back(client->async_send_request(request).future.share());
    }
    executor.spin_once(10ms);
  }
  source.join();
  ASSERT_TRUE(spin_until(executor, [&] {
    for (const auto & answer : answers) {
      if (answer.wait_for(0s) != std::future_status::ready) {
        return false;
      }
    }
    return flood_requests_handled == kFloodRequests;
  }));
  for (size_t i = 0; i < answers.size(); ++i) {
    EXPECT_EQ(answers[i].get()->values.at(0).string_value, "valid-" + std::to_string(i));
  }
  // Each message had to be taken within the 50 ms its queue of 5 holds; a flood request that
  // held the executor 100 ms (as waiting for a reply reader did) costs messages by the dozen.
  EXPECT_GE(messages_handled, kMessages * 9 / 10) << "of " << kMessages << " sent";
}

// A client whose process freezes (a laptop that suspends, a stalled Wi-Fi link) stays matched
// until its lease ends but acknowledges nothing, so the reply writer keeps every reply it still
// holds for it. That must be a few replies, not the whole request queue, and must hold up neither
// the executor nor other clients.
TEST_F(Services, FrozenClientPinsOnlyAFewRepliesAndHoldsUpNoOne)
{
  constexpr size_t kQueueDepth = 100;
  const rclcpp::QoS qos = rclcpp::ServicesQoS(rclcpp::KeepLast(kQueueDepth));
  size_t requests_handled = 0;
  auto service = node_->create_service<GetParameters>(
    "echo",
    [&requests_handled](
      const std::shared_ptr<GetParameters::Request> request,
      std::shared_ptr<GetParameters::Response> response) {
      ++requests_handled;
      for (const std::string & name : request->names) {
        rcl_interfaces::msg::ParameterValue value;
        value.type = 4;
        value.string_value = name;
        response->values.push_back(value);
      }
    },
    qos);
  // Each reply repeats the request's names, so it is larger than the names' characters alone.
  constexpr size_t kNames = 2000;
  constexpr size_t kReplyBytesAtLeast = kNames * 40;
  support::PeerProcess frozen(
    {"frozen_client", "/echo", std::to_string(kQueueDepth), std::to_string(kNames)},
    {{"CYCLONEDDS_URI",
      "<CycloneDDS><Domain><Discovery><LeaseDuration>3600 s</LeaseDuration></Discovery>"
      "</Domain></CycloneDDS>"}});
  rclcpp::executors::SingleThreadedExecutor executor;
  executor.add_node(node_);
  ASSERT_TRUE(
    spin_until(executor, [&] { return frozen.output().find("answered") != std::string::npos; }));
  // Nothing more is answered before the client is frozen: every later reply goes unacknowledged.
  ASSERT_TRUE(frozen.wait_for_line("sent", support::kTimeout)) << frozen.output();
  ASSERT_TRUE(frozen.wait_until_stopped(support::kTimeout));

  const size_t heap_before = support::live_heap_bytes();
  ASSERT_TRUE(spin_until(executor, [&] { return requests_handled == kQueueDepth + 1; }));
  // Taking the requests frees what they held, so the heap may even shrink.
  const size_t heap_after = support::live_heap_bytes();
  const size_t pinned_at_most = 6 * rclcpp::ServiceBase::kReplyHistoryDepth * kReplyBytesAtLeast;
  EXPECT_LT(heap_after, heap_before + pinned_at_most)
    << "the frozen client's " << kQueueDepth << " replies pin " << (heap_after - heap_before) / 1024
    << " KiB";

  auto client = node_->create_client<GetParameters>("echo", qos);
  ASSERT_TRUE(client->wait_for_service(support::kTimeout));
  auto request = std::make_shared<GetParameters::Request>();
  request->names = {"healthy"};
  auto answer = client->async_send_request(request).future.share();
  ASSERT_TRUE(
    spin_until(executor, [&] { return answer.wait_for(0s) == std::future_status::ready; }));
  EXPECT_EQ(answer.get()->values.at(0).string_value, "healthy");
}

}  // namespace
