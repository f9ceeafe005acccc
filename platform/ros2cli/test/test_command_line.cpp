// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ros2cli/command_line.hpp"

namespace ros2cli
{
namespace
{

// Options and positionals may be interleaved. Each positional is named by its place in the verb's
// usage.
TEST(CommandLine, VerbsOptionsAndPositionalsAreParsed)
{
  // The short option -l takes the next word, 5, as its value, and --timeout=2.5 gives its value
  // after the equals sign.
  const Invocation echo = parse_command_line(
    {"topic", "echo", "--once", "/scan", "-l", "5", "sensor_msgs/msg/LaserScan", "--timeout=2.5"});
  EXPECT_EQ(echo.command, "topic");
  EXPECT_EQ(echo.verb, "echo");
  EXPECT_EQ(echo.positional("topic_name"), "/scan");
  EXPECT_EQ(echo.positional("message_type"), "sensor_msgs/msg/LaserScan");
  EXPECT_TRUE(echo.has("--once"));
  // count parses the stored text of the option as an unsigned number.
  EXPECT_EQ(echo.count("--truncate-length"), 5u);
  // seconds returns something that must be dereferenced, here a positive 2.5.
  EXPECT_DOUBLE_EQ(*echo.seconds("--timeout"), 2.5);
  EXPECT_FALSE(echo.help);

  // Short and long spellings land under the long name; optional positionals may be missing.
  const Invocation list = parse_command_line({"topic", "list", "-t"});
  EXPECT_TRUE(list.has("--show-types"));
  // A missing optional positional yields an empty result rather than an error.
  EXPECT_FALSE(parse_command_line({"topic", "echo", "/scan"}).positional("message_type"));
}

TEST(CommandLine, NegativeNumbersAndDashDashAreValues)
{
  // -1.5 looks like a negative number, so it is taken as the value and not as an option.
  const Invocation set = parse_command_line({"param", "set", "/talker", "offset", "-1.5"});
  EXPECT_EQ(set.positional("value"), "-1.5");
  // Every word after -- is positional, so --not-an-option becomes the value.
  const Invocation dashed =
    parse_command_line({"param", "set", "/talker", "--", "name", "--not-an-option"});
  EXPECT_EQ(dashed.positional("value"), "--not-an-option");
}

TEST(CommandLine, RosArgumentsAreSetAsideForTheClientLibrary)
{
  // The words from --ros-args up to the next -- go into ros_args. Parsing of the tool's own
  // options resumes after that --, so --all is still recognised.
  const Invocation invocation =
    parse_command_line({"node", "list", "--ros-args", "-e", "/secure", "--", "--all"});
  EXPECT_EQ(invocation.ros_args, (std::vector<std::string>{"--ros-args", "-e", "/secure"}));
  EXPECT_TRUE(invocation.has("--all"));
}

// Help is set for empty input, for --help, for a command without a verb and for -h after a verb.
TEST(CommandLine, HelpIsRecognisedAtEveryLevel)
{
  EXPECT_TRUE(parse_command_line({}).help);
  EXPECT_TRUE(parse_command_line({"--help"}).help);
  const Invocation command_help = parse_command_line({"lifecycle"});
  EXPECT_TRUE(command_help.help);
  // A command without a verb sets help and keeps the command, so the help can be for that command.
  EXPECT_EQ(command_help.command, "lifecycle");
  const Invocation verb_help = parse_command_line({"param", "set", "-h"});
  EXPECT_TRUE(verb_help.help);
  EXPECT_EQ(verb_help.verb, "set");

  // Help lists each command padded to a fixed column, followed by its description.
  EXPECT_NE(
    help_text().find("  topic                 Various topic related sub-commands\n"),
    std::string::npos)
    << help_text();
  EXPECT_NE(
    help_text("lifecycle").find("  set                   Trigger lifecycle state transition\n"),
    std::string::npos)
    << help_text("lifecycle");
  // Verb help holds the usage line, the short and long spellings of each option, and a description
  // for each positional.
  const std::string echo_help = help_text("topic", "echo");
  EXPECT_NE(echo_help.find("usage: ros2 topic echo [-h] [--once]"), std::string::npos);
  EXPECT_NE(echo_help.find("  -l N, --truncate-length N\n"), std::string::npos) << echo_help;
  EXPECT_NE(echo_help.find("  topic_name            Name of the ROS topic"), std::string::npos);
}

TEST(CommandLine, MalformedCommandLinesAreRefusedWithAReason)
{
  // Each row pairs a bad command line with part of the reason the parser must give.
  const struct
  {
    std::vector<std::string> arguments;
    const char * message_part;
  } cases[] = {
    {{"launch"}, "invalid command 'launch'"},
    {{"topic", "bw"},
     "invalid verb 'bw' for 'ros2 topic' (choose from 'echo', 'hz', 'info', 'list', 'pub')"},
    {{"topic", "echo"}, "the following arguments are required: topic_name"},
    {{"param", "get", "/n"}, "the following arguments are required: parameter_name"},
    {{"node", "list", "extra"}, "unrecognized arguments: extra"},
    {{"node", "list", "--bogus"}, "unrecognized arguments: --bogus"},
    {{"topic", "echo", "/scan", "--truncate-length"}, "argument --truncate-length: expected one"},
    {{"node", "list", "--all=yes"}, "argument --all: ignored explicit argument"},
  };
  // Each case must throw UsageError. Any other exception escapes the loop and fails the test.
  for (const auto & c : cases) {
    try {
      parse_command_line(c.arguments);
      // Reached only if the parse succeeded, which counts as a failure.
      ADD_FAILURE() << "accepted " << c.arguments.front();
    } catch (const UsageError & error) {
      EXPECT_NE(std::string(error.what()).find(c.message_part), std::string::npos) << error.what();
      // usage() must start with the usage line so it can be printed after the reason.
      EXPECT_EQ(error.usage().rfind("usage: ros2", 0), 0u) << error.usage();
    }
  }
}

// Parsing stores option text as given. The check happens only when seconds or count reads the
// value.
TEST(CommandLine, NumericOptionsAreChecked)
{
  // --timeout needs a finite number of seconds above zero. A unit suffix such as 1s is refused.
  for (const char * bad : {"0", "-1", "abc", "1s", "nan", "inf"}) {
    const Invocation invocation = parse_command_line({"node", "list", "--timeout", bad});
    EXPECT_THROW(invocation.seconds("--timeout"), UsageError) << bad;
  }
  // --truncate-length needs a non-negative whole number. The empty value comes from the equals
  // form with nothing after the sign.
  for (const char * bad : {"-1", "1.5", "x", ""}) {
    const Invocation invocation =
      parse_command_line({"topic", "echo", "/s", std::string("--truncate-length=") + bad});
    EXPECT_THROW(invocation.count("--truncate-length"), UsageError) << bad;
  }
}

}  // namespace
}  // namespace ros2cli
