// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// Executor behaviour: callback forms, waking up on cancel/shutdown/new work, entities dropped
// inside their own callback, and SIGINT/SIGTERM stopping a spinning process.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "quorvane_protocol/msg/exception_handle.hpp"
#include "rclcpp/detail/raw_endpoints.hpp"
#include "rclcpp/rclcpp.hpp"
#include "support/runtime_fixture.hpp"
#include "support/stderr_capture.hpp"

namespace
{

using quorvane_protocol::msg::ExceptionHandle;
using namespace std::chrono_literals;

/// A node with a publisher on "codes"; each test subscribes and spins its own executor.
class Executor : public support::NodeFixture
{
protected:
  Executor() : NodeFixture("executor_test")
  {
  }

  // The publisher exists before any test body runs, so each test only adds subscriptions.
  void SetUp() override
  {
    NodeFixture::SetUp();
    publisher_ = node_->create_publisher<ExceptionHandle>("codes", 10);
  }

  void TearDown() override
  {
    // The publisher is released before the base class shuts the context down, so it never outlives
    // the node and context it was made in.
    publisher_.reset();
    NodeFixture::TearDown();
  }

  void publish(int32_t code)
  {
    ExceptionHandle message;
    message.code = code;
    publisher_->publish(message);
  }

  rclcpp::Publisher<ExceptionHandle>::SharedPtr publisher_;
};

TEST_F(Executor, EveryCallbackFormReceivesEveryMessage)
{
  std::vector<int32_t> by_ref, by_const_shared, by_shared, by_unique;
  // All four subscriptions are on the same topic, each with a different callback signature. Each
  // must see both messages, in publish order.
  auto a = node_->create_subscription<ExceptionHandle>(
    "codes", 10, [&](const ExceptionHandle & m) { by_ref.push_back(m.code); });
  auto b = node_->create_subscription<ExceptionHandle>(
    "codes", 10, [&](std::shared_ptr<const ExceptionHandle> m) {
      by_const_shared.push_back(m->code);
    });
  auto c = node_->create_subscription<ExceptionHandle>(
    "codes", 10, [&](std::shared_ptr<ExceptionHandle> m) { by_shared.push_back(m->code); });
  auto d = node_->create_subscription<ExceptionHandle>(
    "codes", 10, [&](std::unique_ptr<ExceptionHandle> m) { by_unique.push_back(m->code); });
  rclcpp::executors::SingleThreadedExecutor executor;
  executor.add_node(node_);
  publish(1);
  publish(2);
  // `spin_until` gives up after `kTimeout` and then returns false if any list is still short.
  ASSERT_TRUE(spin_until(executor, [&] {
    return by_ref.size() == 2 && by_const_shared.size() == 2 && by_shared.size() == 2 &&
           by_unique.size() == 2;
  }));
  const std::vector<int32_t> expected{1, 2};
  EXPECT_EQ(by_ref, expected);
  EXPECT_EQ(by_const_shared, expected);
  EXPECT_EQ(by_shared, expected);
  EXPECT_EQ(by_unique, expected);
}

TEST_F(Executor, KeptMessagesAreNotOverwrittenByLaterOnes)
{
  // The test holds on to every delivered message; if storage were reused for later samples, the
  // earlier entries would show later codes.
  std::vector<std::shared_ptr<const ExceptionHandle>> kept;
  auto subscription = node_->create_subscription<ExceptionHandle>(
    "codes", 10, [&](std::shared_ptr<const ExceptionHandle> m) { kept.push_back(m); });
  rclcpp::executors::SingleThreadedExecutor executor;
  executor.add_node(node_);
  for (int32_t code = 1; code <= 3; ++code) {
    publish(code);
  }
  ASSERT_TRUE(spin_until(executor, [&] { return kept.size() == 3; }));
  EXPECT_EQ(kept[0]->code, 1);
  EXPECT_EQ(kept[1]->code, 2);
  EXPECT_EQ(kept[2]->code, 3);
}

TEST_F(Executor, SubscriptionDroppedInsideItsOwnCallbackStaysAliveUntilItReturns)
{
  rclcpp::Subscription<ExceptionHandle>::SharedPtr subscription;
  int calls = 0;
  std::string topic_seen_after_drop;
  subscription =
    node_->create_subscription<ExceptionHandle>("codes", 10, [&](const ExceptionHandle &) {
      ++calls;
      // The raw pointer is taken first because `subscription` is null once it is reset.
      auto * self = subscription.get();
      subscription.reset();  // the owner lets go while the callback runs
      // This call through `self` only works if the executor holds its own reference until the
      // callback returns.
      topic_seen_after_drop = self->get_topic_name();
    });
  rclcpp::executors::SingleThreadedExecutor executor;
  executor.add_node(node_);
  publish(1);
  publish(2);
  ASSERT_TRUE(spin_until(executor, [&] { return calls == 1; }));
  EXPECT_EQ(topic_seen_after_drop, "/codes");
  // These extra spins give the second published message a chance to arrive. `calls` staying at 1
  // shows that the dropped subscription is no longer served.
  executor.spin_some();
  executor.spin_once(100ms);
  EXPECT_EQ(calls, 1);
}

TEST_F(Executor, SubscriptionDroppedByAnotherCallbackIsNotRunAnyMore)
{
  // Both subscriptions become ready in the same wait; whichever runs first drops the other,
  // which must then not be called (its owner has released it, as on a lifecycle deactivation).
  rclcpp::Subscription<ExceptionHandle>::SharedPtr first;
  rclcpp::Subscription<ExceptionHandle>::SharedPtr second;
  int calls = 0;
  // Whichever subscription runs first nulls both handles, so the second, though already ready,
  // must be skipped.
  auto drop_other = [&](const ExceptionHandle &) {
    ++calls;
    first.reset();
    second.reset();
  };
  first = node_->create_subscription<ExceptionHandle>("codes", 10, drop_other);
  second = node_->create_subscription<ExceptionHandle>("codes", 10, drop_other);
  rclcpp::executors::SingleThreadedExecutor executor;
  executor.add_node(node_);
  executor.spin_some();  // attaches both before anything is published
  publish(1);
  ASSERT_TRUE(spin_until(executor, [&] { return calls > 0; }));
  // One more spin catches a second call that the ready set might still deliver.
  executor.spin_some();
  EXPECT_EQ(calls, 1);
}

TEST_F(Executor, SubscriptionsAddedWhileSpinningAreServed)
{
  rclcpp::executors::SingleThreadedExecutor executor;
  executor.add_node(node_);
  // The subscription is created only after `spin` has started, so the running executor has to
  // notice the new entity.
  std::thread spinner([&executor] { executor.spin(); });
  std::promise<int32_t> got;
  auto subscription = node_->create_subscription<ExceptionHandle>(
    "codes", 10, [&got](const ExceptionHandle & m) { got.set_value(m.code); });
  auto future = got.get_future();
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  // Publishing repeats every 20 ms for up to 5 s, because early messages can go out before the new
  // subscription is attached and matched.
  while (future.wait_for(20ms) != std::future_status::ready &&
         std::chrono::steady_clock::now() < deadline) {
    publish(7);
  }
  // `cancel` makes `spin` return so that the thread can be joined before the future is checked.
  executor.cancel();
  spinner.join();
  ASSERT_EQ(future.wait_for(0s), std::future_status::ready);
  EXPECT_EQ(future.get(), 7);
}

TEST_F(Executor, CancelAndShutdownWakeASpinningThread)
{
  rclcpp::executors::SingleThreadedExecutor executor;
  executor.add_node(node_);
  std::thread spinner([&executor] { executor.spin(); });
  std::this_thread::sleep_for(100ms);
  executor.cancel();
  spinner.join();  // would hang if cancel() did not wake the wait

  // The same executor spins again after `cancel`, so cancelling does not leave it unusable.
  // Shutting the context down must also end the wait.
  std::thread spinner_again([&executor] { executor.spin(); });
  std::this_thread::sleep_for(100ms);
  rclcpp::shutdown();
  spinner_again.join();
  EXPECT_FALSE(rclcpp::ok());
}

TEST_F(Executor, NodesBelongToOneExecutorAtATime)
{
  rclcpp::executors::SingleThreadedExecutor first;
  rclcpp::executors::SingleThreadedExecutor second;
  first.add_node(node_);
  // A node attached to `first` is refused by `second`; once removed, it can be added again, here
  // through its base interface. Removing it from `first` a second time throws because it is no
  // longer attached there.
  EXPECT_THROW(second.add_node(node_), std::runtime_error);
  first.remove_node(node_);
  EXPECT_NO_THROW(second.add_node(node_->get_node_base_interface()));
  EXPECT_THROW(first.remove_node(node_), std::runtime_error);
}

TEST_F(Executor, SpinUntilFutureCompleteReportsTimeoutAndReadyFutures)
{
  rclcpp::executors::SingleThreadedExecutor executor;
  executor.add_node(node_);
  std::promise<void> never;
  auto pending = never.get_future().share();
  // A future that is never satisfied yields TIMEOUT after 50 ms. An already-satisfied one yields
  // SUCCESS even with a zero timeout.
  EXPECT_EQ(executor.spin_until_future_complete(pending, 50ms), rclcpp::FutureReturnCode::TIMEOUT);
  std::promise<void> done;
  done.set_value();
  EXPECT_EQ(
    executor.spin_until_future_complete(done.get_future().share(), 0ms),
    rclcpp::FutureReturnCode::SUCCESS);
}

TEST_F(Executor, MalformedSampleOnTheWireIsDroppedWithAWarning)
{
  std::vector<int32_t> codes;
  auto subscription = node_->create_subscription<ExceptionHandle>(
    "codes", 10, [&codes](const ExceptionHandle & m) { codes.push_back(m.code); });
  // The raw writer uses the topic "rt/codes", the DDS name of the ROS topic "codes", so its
  // samples reach the subscription without passing through the typed publisher.
  rclcpp::detail::RawWriter raw(
    node_->get_node_base_interface()->get_participant(),
    "rt/codes",
    rosidl_typesupport_introspection_cpp::get_message_type_support_handle<ExceptionHandle>(),
    rclcpp::QoS(10));
  // frame_id claims 1000 bytes in a 16-byte sample.
  const uint8_t hostile[] = {0x00, 0x01, 0x00, 0x00, 1, 0, 0, 0, 2, 0, 0, 0, 0xe8, 0x03, 0, 0};
  rclcpp::executors::SingleThreadedExecutor executor;
  executor.add_node(node_);
  // The capture starts before the writes so that the warning lands in the pipe and not on the real
  // stderr.
  support::StderrCapture capture;
  for (int i = 0; i < 20; ++i) {
    raw.write_serialized(hostile, sizeof(hostile));
  }
  // The valid message follows all 20 bad ones. The list holding exactly {5} shows that none of the
  // bad samples reached the callback.
  publish(5);
  ASSERT_TRUE(spin_until(executor, [&] { return !codes.empty(); }));
  EXPECT_EQ(codes, std::vector<int32_t>{5});
  // `text` drains the non-blocking pipe and returns everything written since the capture began.
  const std::string log = capture.text();
  EXPECT_TRUE(std::regex_search(
    log,
    std::regex(R"(\[WARN\] \[[0-9]+\.[0-9]{9}\] \[rclcpp\]: dropped a malformed sample )"
               R"(on topic 'rt/codes': field 'frame_id' needs 1000 bytes)")))
    << log;
  // The repeats within the warning period are held back, not printed one by one.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

TEST_F(Executor, UniquePtrMessagesCanBePublished)
{
  std::vector<int32_t> codes;
  auto subscription = node_->create_subscription<ExceptionHandle>(
    "codes", 10, [&codes](const ExceptionHandle & m) { codes.push_back(m.code); });
  rclcpp::executors::SingleThreadedExecutor executor;
  executor.add_node(node_);
  auto message = std::make_unique<ExceptionHandle>();
  message->code = 9;
  // The unique_ptr overload takes ownership of the message; `message` is empty after the move.
  publisher_->publish(std::move(message));
  ASSERT_TRUE(spin_until(executor, [&] { return !codes.empty(); }));
  EXPECT_EQ(codes.front(), 9);
}

class Signals : public ::testing::TestWithParam<int>
{
};

// The peer announces "ready" and then spins. After the signal it must report through its handler
// and exit with status 0, within `kTimeout` for each step.
TEST_P(Signals, StopASpinningProcessCleanly)
{
  support::PeerProcess spinner({"spin"});
  ASSERT_TRUE(spinner.wait_for_line("ready", support::kTimeout));
  std::this_thread::sleep_for(100ms);  // let it block in the wait
  spinner.send_signal(GetParam());
  const auto stopped = spinner.wait_for_line("stopped", support::kTimeout);
  ASSERT_TRUE(stopped);
  EXPECT_EQ(*stopped, "stopped: signal handler");
  EXPECT_EQ(spinner.wait_for_exit(support::kTimeout), 0);
}

// The test runs once with SIGINT and once with SIGTERM.
INSTANTIATE_TEST_SUITE_P(SigIntAndSigTerm, Signals, ::testing::Values(SIGINT, SIGTERM));

}  // namespace
