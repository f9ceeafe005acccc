// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROS2CLI__RUN_COMMAND_HPP_
#define ROS2CLI__RUN_COMMAND_HPP_

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ros2cli
{

/// A failure of `ros2 run` or `ros2 pkg` that ROS 2's tool reports with exactly this text
/// ("Package 'x' not found", "No executable found", ...) before exiting with status 1.
class PackageError : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

/// `ros2 run [--prefix PREFIX] PACKAGE EXECUTABLE [ARGUMENTS...]`. Everything after the
/// executable's name belongs to the program, --ros-args and -h included.
struct RunRequest
{
  std::optional<std::string> prefix;
  std::string package;
  std::string executable;
  std::vector<std::string> arguments;
  bool help = false;
};

/// Parses the arguments after "run". Throws UsageError when the package or executable is missing
/// or an unknown option comes before them.
RunRequest parse_run_command_line(const std::vector<std::string> & arguments);

/// Splits a command prefix into words as a POSIX shell does (Python's shlex.split): single quotes
/// keep everything, double quotes let a backslash escape '"' and '\', a backslash outside quotes
/// escapes any character. Throws PackageError for an unclosed quote or a trailing backslash.
std::vector<std::string> split_command_prefix(const std::string & prefix);

/// The path of a package's executable. Throws PackageError("Package 'x' not found"),
/// ("No executable found") or ("Multiple executables found:\n- path...").
std::string find_package_executable(const std::string & package, const std::string & executable);

/// The command line the request runs: prefix words, the executable's path, its arguments.
std::vector<std::string> run_command_line(const RunRequest & request);

std::string run_usage_text();
std::string run_help_text();

}  // namespace ros2cli

#endif  // ROS2CLI__RUN_COMMAND_HPP_
