// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// What nodes log reaches /rosout as rcl_interfaces/msg/Log, as rcl publishes it.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "rcl_interfaces/msg/log.hpp"
#include "rclcpp/rclcpp.hpp"
#include "support/stderr_capture.hpp"

namespace
{

using namespace std::chrono_literals;

/// How long a test waits for a line, a match or a clock before it fails.
constexpr auto kTimeout = 10s;
using rcl_interfaces::msg::Log;

/// A fresh context per test (with `arguments` as its command line) and a reader of /rosout
/// that joins whenever the test wants it to.
class Rosout : public ::testing::Test
{
protected:
  void TearDown() override
  {
    executor_.reset();
    subscription_.reset();
    reader_.reset();
    rclcpp::shutdown();
  }

  void init(std::vector<const char *> arguments = {})
  {
    arguments.insert(arguments.begin(), "test_rosout");
    rclcpp::init(
      static_cast<int>(arguments.size()),
      arguments.data(),
      rclcpp::InitOptions(),
      rclcpp::SignalHandlerOptions::None);
  }

  static rclcpp::NodeOptions quiet_options()
  {
    return rclcpp::NodeOptions().start_parameter_services(false).start_parameter_event_publisher(
      false);
  }

  /// Joins /rosout now, as `ros2 topic echo` would with the publishers' QoS.
  void join_rosout()
  {
    reader_ = std::make_shared<rclcpp::Node>("rosout_reader", quiet_options().enable_rosout(false));
    subscription_ = reader_->create_subscription<Log>(
      "/rosout", rclcpp::RosoutQoS(), [this](const Log & line) { lines_.push_back(line); });
    executor_ = std::make_unique<rclcpp::executors::SingleThreadedExecutor>();
    executor_->add_node(reader_);
  }

  template<typename Predicate>
  bool spin_until(Predicate done)
  {
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      executor_->spin_once(50ms);
    }
    return done();
  }

  bool wait_for_lines(size_t count)
  {
    return spin_until([&] { return lines_.size() >= count; });
  }

  /// Gives lines that should not come the time to arrive anyway.
  void spin_a_while()
  {
    const auto until = std::chrono::steady_clock::now() + 300ms;
    while (std::chrono::steady_clock::now() < until) {
      executor_->spin_once(50ms);
    }
  }

  /// Lines of `logger` received so far.
  std::vector<Log> lines_of(const std::string & logger) const
  {
    std::vector<Log> of_logger;
    std::copy_if(lines_.begin(), lines_.end(), std::back_inserter(of_logger), [&](const Log & l) {
      return l.name == logger;
    });
    return of_logger;
  }

  std::unique_ptr<rclcpp::executors::SingleThreadedExecutor> executor_;
  rclcpp::Node::SharedPtr reader_;
  rclcpp::Subscription<Log>::SharedPtr subscription_;
  std::vector<Log> lines_;
};

TEST_F(Rosout, LateReaderGetsTheLinesWithLevelNameAndPlace)
{
  init();
  auto node = std::make_shared<rclcpp::Node>("talker", "/robot", quiet_options());
  const auto before = std::chrono::system_clock::now();
  RCLCPP_INFO(node->get_logger(), "hello %d", 1);
  const uint32_t info_line = __LINE__ - 1;
  RCLCPP_WARN_STREAM(node->get_logger(), "stream " << 2);
  const uint32_t warn_line = __LINE__ - 1;
  RCLCPP_DEBUG(node->get_logger(), "below the level: not logged anywhere");
  // The runtime's own lines carry their place without the macros.
  rclcpp::detail::log_message(node->get_logger(), rclcpp::Logger::Level::Error, "runtime");
  const uint32_t runtime_line = __LINE__ - 1;

  join_rosout();
  ASSERT_TRUE(wait_for_lines(3));
  spin_a_while();
  const auto lines = lines_of("robot.talker");
  ASSERT_EQ(lines.size(), 3u);
  struct Expected
  {
    uint8_t level;
    const char * msg;
    uint32_t line;
  };
  const Expected expected[] = {
    {Log::INFO, "hello 1", info_line},
    {Log::WARN, "stream 2", warn_line},
    {Log::ERROR, "runtime", runtime_line},
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i].level, expected[i].level);
    EXPECT_EQ(lines[i].msg, expected[i].msg);
    EXPECT_EQ(lines[i].line, expected[i].line);
    EXPECT_EQ(lines[i].file, __FILE__);
    EXPECT_EQ(lines[i].function, "TestBody");
    // rcutils stamps its lines with the system time.
    const auto stamp = std::chrono::system_clock::time_point(
      std::chrono::nanoseconds(rclcpp::Time(lines[i].stamp).nanoseconds()));
    EXPECT_GE(stamp, std::chrono::time_point_cast<std::chrono::nanoseconds>(before));
  }
  EXPECT_EQ(node->count_publishers("/rosout"), 1u);
}

TEST_F(Rosout, OnlyTheNodesOwnLoggerIsPublished)
{
  init();
  auto node = std::make_shared<rclcpp::Node>("talker", quiet_options());
  RCLCPP_INFO(node->get_logger().get_child("part"), "child");
  RCLCPP_INFO(rclcpp::get_logger("rclcpp"), "library");
  RCLCPP_INFO(rclcpp::get_logger("talker_other"), "other");
  RCLCPP_INFO(node->get_logger(), "own");
  join_rosout();
  ASSERT_TRUE(wait_for_lines(1));
  spin_a_while();
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_EQ(lines_[0].name, "talker");
  EXPECT_EQ(lines_[0].msg, "own");
}

TEST_F(Rosout, SwitchesDecideTheOutputs)
{
  struct Case
  {
    const char * name;
    std::vector<const char *> arguments;
    bool enable_rosout;
    bool on_console;
    bool on_rosout;
  };
  const std::vector<Case> cases = {
    {"defaults", {}, true, true, true},
    {"node option", {}, false, true, false},
    {"no rosout", {"--ros-args", "--disable-rosout-logs"}, true, true, false},
    {"no console", {"--ros-args", "--disable-stdout-logs"}, true, false, true},
    {"both off",
     {"--ros-args", "--disable-stdout-logs", "--disable-rosout-logs"},
     true,
     false,
     false},
    {"last one wins",
     {"--ros-args", "--disable-rosout-logs", "--enable-rosout-logs"},
     true,
     true,
     true},
  };
  for (const auto & c : cases) {
    SCOPED_TRACE(c.name);
    init(c.arguments);
    lines_.clear();
    auto node =
      std::make_shared<rclcpp::Node>("switched", quiet_options().enable_rosout(c.enable_rosout));
    std::string console;
    {
      support::StderrCapture capture;
      RCLCPP_INFO(node->get_logger(), "switched line");
      console = capture.text();
    }
    EXPECT_EQ(console.find("[switched]: switched line") != std::string::npos, c.on_console)
      << console;
    join_rosout();
    if (c.on_rosout) {
      EXPECT_TRUE(wait_for_lines(1));
    } else {
      spin_a_while();
      EXPECT_EQ(node->count_publishers("/rosout"), 0u);
    }
    EXPECT_EQ(lines_.size(), c.on_rosout ? 1u : 0u);
    node.reset();
    TearDown();
  }
}

/// Lines logged from many threads while nodes of the same name come and go: every line of the
/// node that lives throughout arrives, and nothing crashes or blocks.
TEST_F(Rosout, ConcurrentLoggingWhileNodesComeAndGo)
{
  init();
  join_rosout();
  auto node = std::make_shared<rclcpp::Node>("busy", quiet_options());
  std::thread churn([] {
    for (int i = 0; i < 20; ++i) {
      // Same name: logs of "busy" keep going out through the first node's publisher.
      auto twin = std::make_shared<rclcpp::Node>("busy", quiet_options());
      auto other = std::make_shared<rclcpp::Node>("passing", quiet_options());
      RCLCPP_INFO(other->get_logger(), "passing by");
    }
  });
  constexpr int kThreads = 4;
  constexpr int kLinesEach = 50;
  std::vector<std::thread> loggers;
  loggers.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    loggers.emplace_back([&node, t] {
      for (int i = 0; i < kLinesEach; ++i) {
        RCLCPP_INFO(node->get_logger(), "thread %d line %d", t, i);
      }
    });
  }
  for (auto & thread : loggers) {
    thread.join();
  }
  churn.join();
  const auto busy_lines = [&] { return lines_of("busy").size(); };
  EXPECT_TRUE(spin_until([&] { return busy_lines() >= size_t{kThreads} * kLinesEach; }));
  EXPECT_EQ(busy_lines(), static_cast<size_t>(kThreads * kLinesEach));
}

}  // namespace
