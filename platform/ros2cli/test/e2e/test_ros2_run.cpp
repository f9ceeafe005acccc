// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// `ros2 run` as a separate process: it must become the program it starts.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "process_testing/child_process.hpp"

namespace ros2cli_test
{
namespace
{

using std::chrono::seconds;

struct Finished
{
  int exit_code = -1;
  pid_t pid = -1;
  std::string out;
  std::string err;
};

Finished ros2(std::vector<std::string> arguments)
{
  arguments.insert(arguments.begin(), ROS2_EXECUTABLE);
  process_testing::Options options;
  options.errors = process_testing::Errors::kCapture;
  process_testing::ChildProcess tool(arguments, options);
  Finished result;
  result.pid = tool.pid();
  const auto exit_code = tool.wait_for_exit(seconds(60));
  result.exit_code = exit_code ? *exit_code : tool.stop(std::chrono::milliseconds(0), SIGKILL);
  result.out = tool.output();
  result.err = tool.errors();
  return result;
}

std::string installed_tool()
{
  const Finished prefix = ros2({"pkg", "prefix", "ros2cli"});
  return prefix.out.substr(0, prefix.out.size() - 1) + "/lib/ros2cli/ros2";
}

TEST(Ros2Run, TheProgramReplacesTheToolWithItsArgumentsAndExitCode)
{
  // The prefix shell reports its process id and arguments, then exits with a code of its own.
  const Finished run = ros2(
    {"run",
     "--prefix",
     "sh -c 'echo $$ \"$@\"; exit 7' sh",
     "ros2cli",
     "ros2",
     "--ros-args",
     "-r",
     "a:=b",
     "-h",
     "--"});
  EXPECT_EQ(run.exit_code, 7) << run.err;
  EXPECT_EQ(
    run.out, std::to_string(run.pid) + " " + installed_tool() + " --ros-args -r a:=b -h --\n");

  // Without a prefix the executable itself runs: here the tool, answering a verb.
  const Finished nested = ros2({"run", "ros2cli", "ros2", "pkg", "prefix", "no_such_package"});
  EXPECT_EQ(nested.exit_code, 1);
  EXPECT_EQ(nested.err, "Package not found\n");
}

TEST(Ros2Run, UnknownPackagesAndExecutablesAreReported)
{
  const struct
  {
    std::vector<std::string> arguments;
    int exit_code;
    const char * err_end;
  } cases[] = {
    {{"run", "no_such_package", "x"}, 1, "Package 'no_such_package' not found\n"},
    {{"run", "ros2cli", "no_such_executable"}, 1, "No executable found\n"},
    {{"run", "--prefix", "gdb 'unclosed", "ros2cli", "ros2"}, 1, "No closing quotation\n"},
    {{"run", "ros2cli"},
     2,
     "ros2: error: the following arguments are required: executable_name, argv\n"},
  };
  for (const auto & c : cases) {
    const Finished result = ros2(c.arguments);
    EXPECT_EQ(result.exit_code, c.exit_code) << c.err_end;
    const std::string end = c.err_end;
    EXPECT_TRUE(
      result.err.size() >= end.size() &&
      result.err.compare(result.err.size() - end.size(), end.size(), end) == 0)
      << result.err;
  }
}

}  // namespace
}  // namespace ros2cli_test
