// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// `--ros-args` handling: remapping (global and node-local), node name and namespace rules,
// parameter flags handed on in order, and refusal of unknown or malformed ROS arguments.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lifecycle_msgs/srv/get_state.hpp"
#include "rclcpp/node_interfaces/node_base.hpp"
#include "rclcpp/rclcpp.hpp"

namespace
{

// Each call builds and initialises a context of its own, so tests never share parsed arguments;
// ROS arguments that are unknown or malformed make `init` throw, and the refusal tests catch that
// exception as it leaves this helper.
rclcpp::Context::SharedPtr init_context(const std::vector<std::string> & arguments)
{
  // "program" takes the argv[0] slot, which holds the program name rather than an argument, so
  // every element of `arguments` is parsed.
  std::vector<const char *> argv{"program"};
  for (const std::string & argument : arguments) {
    // These pointers borrow from the caller's strings, which stay alive through the `init` call
    // below.
    argv.push_back(argument.c_str());
  }
  auto context = rclcpp::Context::make_shared();
  context->init(static_cast<int>(argv.size()), argv.data());
  return context;
}

// `local` becomes the node-local argument list, parsed in addition to the context's global
// arguments. With parameter services and the event publisher off, the node creates no endpoints of
// its own.
rclcpp::NodeOptions options_for(
  const rclcpp::Context::SharedPtr & context, const std::vector<std::string> & local = {})
{
  rclcpp::NodeOptions options;
  options.context(context)
    .arguments(local)
    .start_parameter_services(false)
    .start_parameter_event_publisher(false);
  return options;
}

std::string resolve(const rclcpp::Node & node, const std::string & name)
{
  // The topics-interface getter is not const, so the const reference is cast away to reach
  // `resolve_topic_name`.
  return const_cast<rclcpp::Node &>(node).get_node_topics_interface()->resolve_topic_name(name);
}

TEST(RosArguments, RemapRulesApplyInOrderLocalBeforeGlobal)
{
  auto context = init_context(
    {"--ros-args",
     "-r",
     "chatter:=global_talk",
     "-r",
     "other:scan:=not_mine",
     "-r",
     "talker:scan:=my_scan",
     "--remap",
     "/abs:=/moved"});
  rclcpp::Node plain("talker", "/ns", options_for(context));
  // The relative name expands to "/ns/chatter"; the global rule matches it, and its relative
  // replacement expands under "/ns" as well.
  EXPECT_EQ(resolve(plain, "chatter"), "/ns/global_talk");
  // The rule prefixed "other:" targets a node of another name and is skipped; only the "talker:"
  // rule matches.
  EXPECT_EQ(resolve(plain, "scan"), "/ns/my_scan");
  EXPECT_EQ(resolve(plain, "/abs"), "/moved");
  // A name that no rule matches still comes back expanded under the namespace.
  EXPECT_EQ(resolve(plain, "untouched"), "/ns/untouched");

  rclcpp::Node local(
    "talker", "/ns", options_for(context, {"--ros-args", "-r", "chatter:=local_talk"}));
  // The node-local rule is tried before the global "chatter:=global_talk", so the local one wins.
  EXPECT_EQ(resolve(local, "chatter"), "/ns/local_talk");

  auto no_global = options_for(context);
  no_global.use_global_arguments(false);
  rclcpp::Node isolated("talker", "/ns", no_global);
  // With global arguments off, none of the context's rules apply and the name keeps its plain
  // expansion.
  EXPECT_EQ(resolve(isolated, "chatter"), "/ns/chatter");
  // The context is not the default one, so each test shuts its own down.
  context->shutdown("done");
}

// Both sides of a rule are expanded for this node before matching. "~/private" therefore matches
// the private name and resolves to "/public". The relative name "rel" expands to "/ns/rel" and so
// matches the absolute rule, whose relative replacement then lands under "/ns".
TEST(RosArguments, RulesMatchExpandedNames)
{
  auto context =
    init_context({"--ros-args", "-r", "~/private:=/public", "-r", "/ns/rel:=elsewhere"});
  rclcpp::Node node("talker", "/ns", options_for(context));
  EXPECT_EQ(resolve(node, "~/private"), "/public");
  EXPECT_EQ(resolve(node, "rel"), "/ns/elsewhere");
  context->shutdown("done");
}

TEST(RosArguments, TopicAndServiceRulesCanBeRestricted)
{
  auto context = init_context(
    {"--ros-args", "-r", "rostopic://name:=topic_only", "-r", "rosservice://name:=service_only"});
  rclcpp::Node node("n", "/", options_for(context));
  EXPECT_EQ(resolve(node, "name"), "/topic_only");
  EXPECT_EQ(node.get_node_services_interface()->resolve_service_name("name"), "/service_only");
  context->shutdown("done");
}

TEST(RosArguments, NodeNameAndNamespaceRules)
{
  auto context = init_context({"--ros-args", "-r", "__node:=renamed", "-r", "__ns:=/robot"});
  rclcpp::Node node("original", "/", options_for(context));
  EXPECT_STREQ(node.get_name(), "renamed");
  EXPECT_STREQ(node.get_namespace(), "/robot");
  EXPECT_EQ(resolve(node, "scan"), "/robot/scan");
  // "~" expands from the renamed node and the rewritten namespace, not from "original" and "/".
  EXPECT_EQ(resolve(node, "~"), "/robot/renamed");

  // Local rules override the global `__node`/`__ns` pair. `__name` renames the node, and
  // "original:__ns" matches because the node is still called "original" when that rule is checked.
  // The result is "/local/mine", not "/robot/renamed".
  rclcpp::Node local(
    "original",
    "/",
    options_for(context, {"--ros-args", "-r", "__name:=mine", "-r", "original:__ns:=/local"}));
  EXPECT_STREQ(local.get_fully_qualified_name(), "/local/mine");
  context->shutdown("done");
}

TEST(RosArguments, UnknownRosArgumentsAreListed)
{
  try {
    // "plain" comes before "--ros-args" and "--not-ros" after the closing "--", so neither counts
    // as a ROS argument; "-r a:=b" is valid, which leaves "--foo" and "-x", reported in order.
    init_context({"plain", "--ros-args", "--foo", "-r", "a:=b", "-x", "--", "--not-ros"});
    FAIL() << "no exception";
  } catch (const rclcpp::exceptions::UnknownROSArgsError & e) {
    EXPECT_STREQ(e.what(), "found unknown ROS arguments: '--foo', '-x'");
    EXPECT_EQ(e.unknown_ros_args, (std::vector<std::string>{"--foo", "-x"}));
  }
  // Node-local arguments are checked as well, so here the node constructor throws instead of the
  // context.
  auto context = rclcpp::Context::make_shared();
  context->init(0, nullptr);
  EXPECT_THROW(
    rclcpp::Node("n", options_for(context, {"--ros-args", "--bogus"})),
    rclcpp::exceptions::UnknownROSArgsError);
  context->shutdown("done");
}

TEST(RosArguments, MalformedRulesAreRefused)
{
  // The cases are: a rule without ":=", an empty side, a flag missing its value, a node name
  // beginning with a digit, and an unknown log level.
  const std::vector<std::vector<std::string>> cases = {
    {"--ros-args", "-r", "no_assignment"},
    {"--ros-args", "-r", ":=to"},
    {"--ros-args", "-r", "from:="},
    {"--ros-args", "-r"},
    {"--ros-args", "-p", "no_value"},
    {"--ros-args", "--params-file"},
    {"--ros-args", "-r", "__node:=1bad"},
    {"--ros-args", "--log-level", "loud"},
  };
  for (const auto & arguments : cases) {
    // The last argument names the failing case in the test output.
    SCOPED_TRACE(arguments.back());
    EXPECT_THROW(init_context(arguments), rclcpp::exceptions::RCLInvalidROSArgsError);
  }
}

TEST(RosArguments, ParameterFlagsArePassedOnInOrderGlobalFirst)
{
  // The "--" closes the first ROS section and the second "--ros-args" opens another; parameter
  // flags from both are collected.
  auto context = init_context(
    {"--ros-args",
     "-p",
     "a:=1",
     "--params-file",
     "/x.yaml",
     "--",
     "--ros-args",
     "--param",
     "b:=true"});
  // `NodeBase` is built directly because it exposes `get_parameter_arguments`. The expected list
  // holds the global flags in command-line order, followed by the node-local "-p node:c:=2.0".
  rclcpp::node_interfaces::NodeBase base(
    "node", "/", context, options_for(context, {"--ros-args", "-p", "node:c:=2.0"}));
  EXPECT_EQ(
    base.get_parameter_arguments(),
    (std::vector<std::string>{
      "-p", "a:=1", "--params-file", "/x.yaml", "--param", "b:=true", "-p", "node:c:=2.0"}));
  context->shutdown("done");
}

TEST(RosArguments, NonRosArgumentsAreKept)
{
  const char * argv[] = {
    "prog", "in.txt", "--ros-args", "-r", "a:=b", "--", "-v", "--ros-args", "-p", "x:=1"};
  // Of the 10 entries, "prog" and "in.txt" are kept, "--ros-args -r a:=b --" is dropped, "-v" is
  // kept, and the unterminated section "--ros-args -p x:=1" is dropped up to the end.
  EXPECT_EQ(
    rclcpp::remove_ros_arguments(10, argv), (std::vector<std::string>{"prog", "in.txt", "-v"}));
}

}  // namespace
