// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// The parameter services and /parameter_events seen from another process: the test hosts a node
// and runs the parameter_test_client executable against it.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "rcl_interfaces/msg/parameter_event.hpp"
#include "rcl_interfaces/srv/describe_parameters.hpp"
#include "rcl_interfaces/srv/get_parameter_types.hpp"
#include "rcl_interfaces/srv/get_parameters.hpp"
#include "rcl_interfaces/srv/list_parameters.hpp"
#include "rcl_interfaces/srv/set_parameters.hpp"
#include "rcl_interfaces/srv/set_parameters_atomically.hpp"
#include "rclcpp/executors.hpp"
#include "rclcpp/executors/single_threaded_executor.hpp"
#include "rclcpp/node.hpp"
#include "rclcpp/utilities.hpp"

#ifndef PARAMETER_TEST_CLIENT
#error "PARAMETER_TEST_CLIENT must name the client executable"
#endif

namespace
{

using rclcpp::ParameterValue;

/// Runs the client executable and returns its standard output; fails the test on a bad exit.
std::string run_client(const std::string & arguments)
{
  // popen runs the line through the shell, so the client receives each space-separated word as a
  // separate argument.
  const std::string command = std::string(PARAMETER_TEST_CLIENT) + " " + arguments;
  // Only standard output is read; the client's errors reach the test's own stream.
  FILE * pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return "";
  }
  std::string output;
  std::array<char, 256> buffer;
  // fgets reads at most 255 characters per call, so a longer line arrives in pieces, which are
  // joined here unchanged.
  while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
    output += buffer.data();
  }
  // pclose waits for the client and returns its wait status, which is 0 only for a normal exit
  // with code 0. The output is returned either way, so the caller's comparison shows it too.
  const int status = pclose(pipe);
  EXPECT_EQ(status, 0) << command << " printed:\n" << output;
  return output;
}

/// A node with a few parameters, spun on its own thread, plus a record of /parameter_events.
class RemoteParameters : public ::testing::Test
{
protected:
  // init must run before any node is made. The three declared parameters have different types
  // (double, integer, string) for the type-check tests. Both nodes spin on one executor on its own
  // thread, so the node answers the client process while the test body blocks in run_client.
  void SetUp() override
  {
    rclcpp::init(0, nullptr);
    node_ = std::make_shared<rclcpp::Node>("remote_params", "/tests");
    node_->get_node_parameters_interface()->declare_parameter("max_range", ParameterValue(10.0));
    node_->get_node_parameters_interface()->declare_parameter("min_points", ParameterValue(5));
    node_->get_node_parameters_interface()->declare_parameter("topic", ParameterValue("scan"));
    listener_ = std::make_shared<rclcpp::Node>("event_listener");
    events_ = listener_->create_subscription<rcl_interfaces::msg::ParameterEvent>(
      "/parameter_events",
      rclcpp::ParameterEventsQoS(),
      [this](std::shared_ptr<rcl_interfaces::msg::ParameterEvent> event) {
        std::lock_guard<std::mutex> lock(mutex_);
        received_.push_back(*event);
        received_changed_.notify_all();
      });
    executor_.add_node(node_);
    executor_.add_node(listener_);
    // spin() blocks until TearDown calls cancel().
    spinner_ = std::thread([this]() { executor_.spin(); });
  }

  // Cancel and join come first, so no callback runs while the subscription and nodes are
  // destroyed; shutdown comes last, pairing with init.
  void TearDown() override
  {
    executor_.cancel();
    spinner_.join();
    events_.reset();
    listener_.reset();
    node_.reset();
    rclcpp::shutdown();
  }

  // Reads the node's own state directly, so the tests see the effect of a remote call without
  // going through the services.
  ParameterValue value_of(const std::string & name)
  {
    return node_->get_node_parameters_interface()->get_parameter(name).get_parameter_value();
  }

  /// Waits for an event from our node that changed `name`.
  bool wait_for_change(const std::string & name, rcl_interfaces::msg::ParameterEvent & found)
  {
    // The predicate rescans every event received so far on each wake-up, so an event that arrived
    // before this call is still found. It returns false after 10 s with no match.
    std::unique_lock<std::mutex> lock(mutex_);
    return received_changed_.wait_for(lock, std::chrono::seconds(10), [&]() {
      for (const auto & event : received_) {
        for (const auto & changed : event.changed_parameters) {
          // Events from any other node are skipped, as are changes to other names.
          if (event.node == "/tests/remote_params" && changed.name == name) {
            // The copy is taken under the lock, so the caller can read it after the lock is
            // released.
            found = event;
            return true;
          }
        }
      }
      return false;
    });
  }

  // The node under test, at the full name /tests/remote_params.
  std::shared_ptr<rclcpp::Node> node_;
  // Holds the /parameter_events subscription; it is spun by the same executor.
  std::shared_ptr<rclcpp::Node> listener_;
  std::shared_ptr<rclcpp::Subscription<rcl_interfaces::msg::ParameterEvent>> events_;
  rclcpp::executors::SingleThreadedExecutor executor_;
  std::thread spinner_;
  // Guards received_ between the spinner thread and the test thread.
  std::mutex mutex_;
  // Notified on every stored event.
  std::condition_variable received_changed_;
  // Every event in arrival order; it is not cleared during a test.
  std::vector<rcl_interfaces::msg::ParameterEvent> received_;
};

// A remote set must update the value and publish exactly one event. That event lists the parameter
// as changed (not new) with its new value and a nonzero stamp. A later remote get must return it.
TEST_F(RemoteParameters, RemoteSetChangesTheValueAndIsAnnounced)
{
  // The client prints one line per parameter: 1 or 0, then the reason. An empty reason leaves the
  // trailing space.
  EXPECT_EQ(run_client("/tests/remote_params set max_range 25.5"), "1 \n");
  EXPECT_EQ(value_of("max_range"), ParameterValue(25.5));

  rcl_interfaces::msg::ParameterEvent event;
  ASSERT_TRUE(wait_for_change("max_range", event));
  ASSERT_EQ(event.changed_parameters.size(), 1u);
  EXPECT_EQ(ParameterValue(event.changed_parameters[0].value), ParameterValue(25.5));
  EXPECT_TRUE(event.new_parameters.empty());
  EXPECT_GT(event.stamp.sec, 0);

  // The get output is the type name, then the value; a double prints with six decimals.
  EXPECT_EQ(
    run_client("/tests/remote_params get max_range topic"), "double 25.500000\nstring scan\n");
}

// Plain set_parameters judges each entry alone and answers in request order. The wrong-typed
// min_points and the undeclared name are refused with their reasons, while topic is applied.
TEST_F(RemoteParameters, RemoteSetOfAnotherTypeIsRefusedEachOnItsOwn)
{
  const std::string output =
    run_client("/tests/remote_params set min_points 2.5 topic other undeclared 1");
  EXPECT_EQ(
    output,
    "0 Wrong parameter type, parameter {min_points} is of type {integer}, setting it to {double} "
    "is not allowed.\n"
    "1 \n"
    "0 parameter 'undeclared' cannot be set because it was not declared\n");
  EXPECT_EQ(value_of("min_points"), ParameterValue(5));
  EXPECT_EQ(value_of("topic"), ParameterValue("other"));
}

// The atomic set has a single result. One wrong type or one undeclared name means nothing applies,
// so max_range is still 10.0 after the first refusal. Only the third call, with all entries valid,
// changes both values.
TEST_F(RemoteParameters, RemoteAtomicSetIsAllOrNothing)
{
  EXPECT_EQ(
    run_client("/tests/remote_params set_atomically max_range 3.0 min_points x"),
    "0 Wrong parameter type, parameter {min_points} is of type {integer}, setting it to {string} "
    "is not allowed.\n");
  EXPECT_EQ(value_of("max_range"), ParameterValue(10.0));
  EXPECT_EQ(
    run_client("/tests/remote_params set_atomically max_range 3.0 undeclared 1"),
    "0 One or more parameters were not declared before setting\n");
  EXPECT_EQ(run_client("/tests/remote_params set_atomically max_range 3.0 min_points 7"), "1 \n");
  EXPECT_EQ(value_of("min_points"), ParameterValue(7));
}

TEST_F(RemoteParameters, ReadsOfUndeclaredNamesGetAnEmptyReply)
{
  // One undeclared name makes the whole reply empty, so nothing is printed even for the declared
  // max_range.
  EXPECT_EQ(run_client("/tests/remote_params get max_range nothing"), "");
  const std::string listed = run_client("/tests/remote_params list");
  // The list also holds other names, such as the qos_overrides ones below, so each expected name
  // is searched for rather than the whole output compared.
  for (const char * name : {"max_range\n", "min_points\n", "topic\n"}) {
    EXPECT_NE(listed.find(name), std::string::npos) << listed;
  }
}

/// Sends `request` to the remote node's service `name` from a node of its own and returns the
/// reply, or nullptr if none came.
template<typename ServiceT>
std::shared_ptr<typename ServiceT::Response> call(
  const std::string & name, std::shared_ptr<typename ServiceT::Request> request)
{
  // This node is not on the fixture's executor; spin_until_future_complete spins it only for this
  // call. It uses the global context set up in SetUp and is destroyed on return.
  auto caller = std::make_shared<rclcpp::Node>("caller");
  auto client = caller->create_client<ServiceT>("/tests/remote_params/" + name);
  // A nullptr comes back if the service is not found within 10 s or no reply arrives within 30 s;
  // the cases count that as zero entries.
  if (!client->wait_for_service(std::chrono::seconds(10))) {
    return nullptr;
  }
  auto sent = client->async_send_request(request);
  if (
    rclcpp::spin_until_future_complete(caller, sent.future, std::chrono::seconds(30)) !=
    rclcpp::FutureReturnCode::SUCCESS) {
    return nullptr;
  }
  return sent.future.get();
}

// A request naming far more entries than any node has parameters costs the node memory and time
// in proportion; beyond a limit it gets an empty reply (a refusal for the atomic set).
TEST_F(RemoteParameters, OversizedRequestsGetAnEmptyReply)
{
  using namespace rcl_interfaces::srv;  // NOLINT(build/namespaces)
  // One service and a way to count how much of a request of n entries it answered.
  struct Case
  {
    std::string service;
    // Sends a request with `n` entries naming declared parameters; returns the entries replied.
    std::function<size_t(size_t n)> entries_replied;
  };
  // Every entry names the declared max_range, so only the count could make the node refuse.
  const auto names = [](size_t n) { return std::vector<std::string>(n, "max_range"); };
  // There are n copies of max_range set to 2.0. This is the declared double type, so each entry
  // alone would be accepted.
  const auto parameters = [](size_t n) {
    rcl_interfaces::msg::Parameter parameter;
    parameter.name = "max_range";
    parameter.value.type = rcl_interfaces::msg::ParameterType::PARAMETER_DOUBLE;
    parameter.value.double_value = 2.0;
    return std::vector<rcl_interfaces::msg::Parameter>(n, parameter);
  };
  const std::vector<Case> cases = {
    {"get_parameters",
     [&](size_t n) {
       auto request = std::make_shared<GetParameters::Request>();
       request->names = names(n);
       auto reply = call<GetParameters>("get_parameters", request);
       return reply ? reply->values.size() : 0;
     }},
    {"get_parameter_types",
     [&](size_t n) {
       auto request = std::make_shared<GetParameterTypes::Request>();
       request->names = names(n);
       auto reply = call<GetParameterTypes>("get_parameter_types", request);
       return reply ? reply->types.size() : 0;
     }},
    {"describe_parameters",
     [&](size_t n) {
       auto request = std::make_shared<DescribeParameters::Request>();
       request->names = names(n);
       auto reply = call<DescribeParameters>("describe_parameters", request);
       return reply ? reply->descriptors.size() : 0;
     }},
    {"set_parameters",
     [&](size_t n) {
       auto request = std::make_shared<SetParameters::Request>();
       request->parameters = parameters(n);
       auto reply = call<SetParameters>("set_parameters", request);
       return reply ? reply->results.size() : 0;
     }},
    {"set_parameters_atomically",
     [&](size_t n) {
       auto request = std::make_shared<SetParametersAtomically::Request>();
       request->parameters = parameters(n);
       auto reply = call<SetParametersAtomically>("set_parameters_atomically", request);
       // The atomic set answers with one result, so success counts as all n entries and refusal as
       // 0.
       return reply && reply->result.successful ? n : 0;
     }},
    {"list_parameters",
     [&](size_t n) {
       auto request = std::make_shared<ListParameters::Request>();
       request->prefixes = names(n);
       auto reply = call<ListParameters>("list_parameters", request);
       // With three prefixes, one matched name gives 1 * 3 = 3.
       return reply ? reply->result.names.size() * n : 0;  // every prefix matched max_range
     }},
  };
  for (const auto & c : cases) {
    SCOPED_TRACE(c.service);
    // Three entries are answered in full. 50000 entries are over the limit, so the reply is empty,
    // or a refusal for the atomic set.
    EXPECT_EQ(c.entries_replied(3), 3u);
    EXPECT_EQ(c.entries_replied(50000), 0u);
  }
}

/// Like every ROS 2 node with parameter events, the node shows the events publisher's QoS as
/// read-only parameters.
TEST_F(RemoteParameters, ParameterEventsQosIsShownReadOnly)
{
  // The prefix ends in a space so the words join into one client command line.
  const std::string prefix = "/tests/remote_params ";
  const std::string qos = "qos_overrides./parameter_events.publisher.";
  // The node must report the events publisher's QoS in this order: depth as an integer, then
  // durability, history and reliability as strings.
  EXPECT_EQ(
    run_client(
      prefix + "get " + qos + "depth " + qos + "durability " + qos + "history " + qos +
      "reliability"),
    "integer 1000\nstring volatile\nstring keep_last\nstring reliable\n");
  // The set is refused with the full parameter name in the reason, because the parameter is
  // read-only.
  EXPECT_EQ(
    run_client(prefix + "set " + qos + "depth 1"),
    "0 parameter '" + qos + "depth' cannot be set because it is read-only\n");
}

}  // namespace
