// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// The `ros2` command-line tool: node, topic, service, param and lifecycle verbs.

#include <chrono>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "ros2cli/command_line.hpp"
#include "ros2cli/ros_session.hpp"
#include "ros2cli/type_support.hpp"
#include "ros2cli/verbs.hpp"

namespace {

std::chrono::nanoseconds to_duration(double seconds)
{
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::duration<double>(seconds));
}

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

int run(const ros2cli::Invocation & invocation)
{
  ros2cli::RosSession session(invocation.ros_args, wait_limits(invocation));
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
  try {
    invocation = ros2cli::parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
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
  } catch (const ros2cli::UnknownTypeError & error) {
    std::cerr << error.what() << "\n";
    return 1;
  } catch (const std::exception & error) {
    std::cerr << "ros2: " << error.what() << "\n";
    return 1;
  }
}
