// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef SUPPORT__RUNTIME_FIXTURE_HPP_
#define SUPPORT__RUNTIME_FIXTURE_HPP_

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "process_testing/child_process.hpp"
#include "rclcpp/rclcpp.hpp"

namespace support
{

/// How long a test waits for the peer, a match or a message before it fails.
constexpr std::chrono::seconds kTimeout{10};

/// The test peer executable run as a separate process with `arguments`. Its standard output is
/// read line by line (wait_for_line); its errors go to the test's own.
class PeerProcess : public process_testing::ChildProcess
{
public:
  explicit PeerProcess(
    const std::vector<std::string> & arguments,
    const process_testing::Environment & environment = {})
  : ChildProcess(command(arguments), options(environment))
  {
  }

private:
  static std::vector<std::string> command(const std::vector<std::string> & arguments)
  {
    std::vector<std::string> argv{TEST_PEER_EXECUTABLE};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return argv;
  }

  static process_testing::Options options(const process_testing::Environment & environment)
  {
    process_testing::Options options;
    options.environment = environment;
    options.errors = process_testing::Errors::kInherit;
    return options;
  }
};

/// A fresh context and one node in it for every test. The node offers no parameter services or
/// events, so the test's own traffic is all there is on the wire, and no signal handlers are
/// installed, so the test runner keeps SIGINT.
class NodeFixture : public ::testing::Test
{
protected:
  explicit NodeFixture(std::string node_name) : node_name_(std::move(node_name))
  {
  }

  void SetUp() override
  {
    rclcpp::init(0, nullptr, rclcpp::InitOptions(), rclcpp::SignalHandlerOptions::None);
    rclcpp::NodeOptions options;
    options.start_parameter_services(false).start_parameter_event_publisher(false);
    node_ = std::make_shared<rclcpp::Node>(node_name_, options);
  }

  void TearDown() override
  {
    node_.reset();
    rclcpp::shutdown();
  }

  /// Spins `executor` until `done()` holds or `timeout` has passed; returns `done()`.
  template<typename Predicate>
  static bool spin_until(
    rclcpp::Executor & executor, Predicate done, std::chrono::milliseconds timeout = kTimeout)
  {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      executor.spin_once(std::chrono::milliseconds(50));
    }
    return done();
  }

  const std::string node_name_;
  rclcpp::Node::SharedPtr node_;
};

}  // namespace support

#endif  // SUPPORT__RUNTIME_FIXTURE_HPP_
