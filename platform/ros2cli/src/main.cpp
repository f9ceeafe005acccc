// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// The `ros2` command-line tool: run, pkg, interface, node, topic, service, param, lifecycle and
// bag.

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "ros2cli/bag_verbs.hpp"
#include "ros2cli/command_line.hpp"
#include "ros2cli/offline_verbs.hpp"
#include "ros2cli/ros_session.hpp"
#include "ros2cli/run_command.hpp"
#include "ros2cli/type_support.hpp"
#include "ros2cli/verbs.hpp"

namespace
{

// Converts fractional seconds to nanoseconds through duration<double>; the cast truncates toward
// zero, so 1.5 becomes 1500000000 ns and 1e-10 becomes 0.
std::chrono::nanoseconds to_duration(double seconds)
{
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
    std::chrono::duration<double>(seconds));
}

// One --timeout value sets two limits, the wait for a lookup and the wait for the first message,
// while --spin-time sets only spin_time; an option that is absent keeps the default from
// WaitLimits.
ros2cli::WaitLimits wait_limits(const ros2cli::Invocation & invocation)
{
  ros2cli::WaitLimits limits;
  if (const auto timeout = invocation.seconds("--timeout")) {
    limits.lookup = to_duration(*timeout);
    limits.first_message = to_duration(*timeout);
  }
  if (const auto spin_time = invocation.seconds("--spin-time")) {
    limits.spin_time = to_duration(*spin_time);
  }
  return limits;
}

/// `ros2 run`: becomes the program, so that signals, the exit status and the process id are the
/// program's own. Returns only when the program cannot be started.
int run_executable(const std::vector<std::string> & arguments)
{
  // Help is answered here, before a command line is built, so `ros2 run -h` needs no installed
  // package.
  const ros2cli::RunRequest request = ros2cli::parse_run_command_line(arguments);
  if (request.help) {
    std::cout << ros2cli::run_help_text();
    return 0;
  }
  const std::vector<std::string> command = ros2cli::run_command_line(request);
  // The pointers borrow the strings in `command`, which lives until exec replaces the process; the
  // const_cast only fits exec's char * const[] parameter, and exec does not write through it.
  std::vector<char *> argv;
  argv.reserve(command.size() + 1);
  for (const std::string & word : command) {
    argv.push_back(const_cast<char *>(word.c_str()));
  }
  // exec needs a null-terminated argument vector.
  argv.push_back(nullptr);
  // exec replaces the process image, so any output still in the cout buffer would be lost without
  // this flush.
  std::cout.flush();
  // A prefix names a program on the PATH (gdb, valgrind); the executable itself is a path.
  if (request.prefix) {
    execvp(argv[0], argv.data());
  } else {
    execv(argv[0], argv.data());
  }
  // Reached only when exec fails; errno still holds the reason exec set.
  std::cerr << "ros2: cannot run '" << command.front() << "': " << std::strerror(errno) << "\n";
  return 1;
}

// Chooses the verb handler by command name; any command not matched here reaches the lifecycle
// handler.
int run(const ros2cli::Invocation & invocation)
{
  if (invocation.command == "pkg") {
    return ros2cli::run_pkg_verb(invocation, std::cout);
  }
  if (invocation.command == "interface") {
    return ros2cli::run_interface_verb(invocation, std::cout);
  }
  // pkg, interface and `bag info` return before the session below is created, so they never start
  // ROS; every other bag verb needs the session.
  if (invocation.command == "bag" && invocation.verb == "info") {
    return ros2cli::run_bag_info(invocation, std::cout);
  }
  // The session takes the wait limits, so malformed durations would throw here, after ROS had
  // already started, if main did not check them first.
  ros2cli::RosSession session(invocation.ros_args, wait_limits(invocation));
  if (invocation.command == "bag") {
    return ros2cli::run_bag_verb(invocation, session, std::cout, std::cerr);
  }
  if (invocation.command == "node") {
    return ros2cli::run_node_verb(invocation, session, std::cout, std::cerr);
  }
  if (invocation.command == "topic") {
    return ros2cli::run_topic_verb(invocation, session, std::cout, std::cerr);
  }
  if (invocation.command == "service") {
    return ros2cli::run_service_verb(invocation, session, std::cout, std::cerr);
  }
  if (invocation.command == "param") {
    return ros2cli::run_param_verb(invocation, session, std::cout, std::cerr);
  }
  return ros2cli::run_lifecycle_verb(invocation, session, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char ** argv)
{
  ros2cli::Invocation invocation;
  // Drops the program name, so arguments.front() is the command.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  try {
    // `run` is split off before parse_command_line, so the started program's own options are never
    // parsed as ros2 options.
    if (!arguments.empty() && arguments.front() == "run") {
      return run_executable(std::vector<std::string>(arguments.begin() + 1, arguments.end()));
    }
    invocation = ros2cli::parse_command_line(arguments);
    if (invocation.help) {
      std::cout << ros2cli::help_text(invocation.command, invocation.verb);
      return 0;
    }
    wait_limits(invocation);  // reports malformed durations before anything starts
    return run(invocation);
  } catch (const ros2cli::UsageError & error) {
    std::cerr << error.usage() << "\nros2: error: " << error.what() << "\n";
    return 2;
  } catch (const ros2cli::CommandError & error) {
    std::cerr << error.what() << "\n";
    return 1;
  } catch (const ros2cli::PackageError & error) {
    std::cerr << error.what() << "\n";
    return 1;
  } catch (const ros2cli::UnknownTypeError & error) {
    std::cerr << error.what() << "\n";
    return 1;
  } catch (const std::exception & error) {
    std::cerr << "ros2: " << error.what() << "\n";
    return 1;
  }
}
