// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// Name expansion and validation as ROS 2 does them, seen through the public API.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lifecycle_msgs/srv/get_state.hpp"
#include "rclcpp/rclcpp.hpp"
#include "std_msgs/msg/header.hpp"

namespace
{

// Gives each test its own context, initialised in SetUp and shut down in TearDown, so nodes made
// through node() never share state across tests.
class Names : public ::testing::Test
{
protected:
  void SetUp() override
  {
    context_ = rclcpp::Context::make_shared();
    context_->init(0, nullptr);
  }

  void TearDown() override
  {
    context_->shutdown("test done");
  }

  // Builds a node in the fixture's context with the given ROS arguments and without parameter
  // services or the parameter event publisher.
  rclcpp::Node::SharedPtr node(
    const std::string & name,
    const std::string & ns,
    const std::vector<std::string> & arguments = {})
  {
    rclcpp::NodeOptions options;
    options.context(context_)
      .arguments(arguments)
      .start_parameter_services(false)
      .start_parameter_event_publisher(false);
    return std::make_shared<rclcpp::Node>(name, ns, options);
  }

  rclcpp::Context::SharedPtr context_;
};

TEST_F(Names, TopicNamesExpandAgainstNodeNameAndNamespace)
{
  struct Case
  {
    const char * ns;
    const char * input;
    const char * expected;
  };
  // Relative names are prefixed by the namespace, ~ stands for the node's full name, and {node},
  // {ns} and {namespace} are substituted; an empty or "/" namespace both resolve to the root, and
  // a relative namespace such as "robot" gains a leading slash.
  const Case cases[] = {
    {"/ns", "chatter", "/ns/chatter"},
    {"/ns", "a/b", "/ns/a/b"},
    {"/ns", "/absolute", "/absolute"},
    {"/ns", "~", "/ns/talker"},
    {"/ns", "~/private", "/ns/talker/private"},
    {"/ns", "{node}/x", "/ns/talker/x"},
    {"/ns", "{ns}/x", "/ns/x"},
    {"/ns", "{namespace}/x", "/ns/x"},
    {"/", "chatter", "/chatter"},
    {"/", "~", "/talker"},
    {"/", "~/private", "/talker/private"},
    {"", "chatter", "/chatter"},
    {"robot", "scan", "/robot/scan"},
    {"/a/b", "c", "/a/b/c"},
  };
  for (const Case & c : cases) {
    SCOPED_TRACE(std::string(c.ns) + " + " + c.input);
    // A fresh node per case; the publisher's name must agree with resolve_topic_name, so creation
    // expands names the same way.
    auto n = node("talker", c.ns);
    EXPECT_EQ(n->get_node_topics_interface()->resolve_topic_name(c.input), c.expected);
    auto publisher = n->create_publisher<std_msgs::msg::Header>(c.input, 1);
    EXPECT_STREQ(publisher->get_topic_name(), c.expected);
  }
}

TEST_F(Names, InvalidTopicNamesThrow)
{
  struct Case
  {
    const char * input;
    const char * message;
  };
  // Each input is paired with a fragment the error message must contain, not its whole text.
  const Case cases[] = {
    {"", "topic name must not be empty string"},
    {"/", "must not end with a forward slash"},
    {"foo/", "must not end with a forward slash"},
    {"1foo", "must not start with a number"},
    {"foo/2bar", "must not start with a number"},
    {"foo bar", "must not contain characters other than"},
    {"with-dash", "must not contain characters other than"},
    {"fo~o", "unless it is the first character"},
    {"~foo", "not followed by a forward slash"},
    {"{node", "unbalanced"},
    {"node}", "unbalanced"},
    {"a//b", "repeated '/'"},
    {"{unknown}/x", "unknown substitution"},
  };
  auto n = node("talker", "/ns");
  for (const Case & c : cases) {
    SCOPED_TRACE(std::string("'") + c.input + "'");
    try {
      n->create_publisher<std_msgs::msg::Header>(c.input, 1);
      // Reached only when creation returned normally; an exception of another type leaves the test
      // through gtest as a failure.
      ADD_FAILURE() << "no exception";
    } catch (const rclcpp::exceptions::InvalidTopicNameError & e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      // The exception keeps the name as given, before any expansion.
      EXPECT_EQ(e.name, c.input);
    }
    EXPECT_THROW(
      n->create_subscription<std_msgs::msg::Header>(
        c.input, 1, [](const std_msgs::msg::Header &) {}),
      rclcpp::exceptions::InvalidTopicNameError);
  }
}

TEST_F(Names, InvalidServiceNamesThrowServiceErrors)
{
  auto n = node("server", "/");
  auto callback = [](
                    const std::shared_ptr<lifecycle_msgs::srv::GetState::Request>,
                    std::shared_ptr<lifecycle_msgs::srv::GetState::Response>) {};
  // Service and client names obey the topic rules but throw InvalidServiceNameError; "~x" fails
  // because the tilde is not followed by a slash.
  for (const char * name : {"", "bad name", "~x", "1x"}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(
      n->create_service<lifecycle_msgs::srv::GetState>(name, callback),
      rclcpp::exceptions::InvalidServiceNameError);
    EXPECT_THROW(
      n->create_client<lifecycle_msgs::srv::GetState>(name),
      rclcpp::exceptions::InvalidServiceNameError);
  }
  // "~/get_state" on node "server" in the root namespace expands to "/server/get_state".
  auto service = n->create_service<lifecycle_msgs::srv::GetState>("~/get_state", callback);
  EXPECT_STREQ(service->get_service_name(), "/server/get_state");
}

TEST_F(Names, InvalidNodeNamesAndNamespacesThrow)
{
  for (const char * name : {"", "1node", "my-node", "a/b", "n ode"}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(node(name, "/"), rclcpp::exceptions::InvalidNodeNameError);
  }
  for (const char * ns : {"/a//b", "/a/", "/1a", "/a-b", "a b"}) {
    SCOPED_TRACE(ns);
    EXPECT_THROW(node("n", ns), rclcpp::exceptions::InvalidNamespaceError);
  }
  // A namespace without a leading slash is accepted and made absolute.
  auto n = node("n", "relative/ns");
  EXPECT_STREQ(n->get_namespace(), "/relative/ns");
  EXPECT_STREQ(n->get_fully_qualified_name(), "/relative/ns/n");
}

TEST_F(Names, NodesNeedAnInitialisedContext)
{
  auto context = rclcpp::Context::make_shared();
  rclcpp::NodeOptions options;
  options.context(context);
  // The context was made but never initialised, so building a node in it throws RCLError.
  EXPECT_THROW(rclcpp::Node("n", options), rclcpp::exceptions::RCLError);
}

}  // namespace
