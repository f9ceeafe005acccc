// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROS2CLI__COMMAND_LINE_HPP_
#define ROS2CLI__COMMAND_LINE_HPP_

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace ros2cli
{

/// A command line that does not fit the tool's grammar; the tool prints it with the usage and
/// exits with status 2, as argparse-based tools do.
class UsageError : public std::runtime_error
{
public:
  UsageError(const std::string & message, std::string usage)
  : std::runtime_error(message), usage_(std::move(usage))
  {
  }
  const std::string & usage() const
  {
    return usage_;
  }

private:
  std::string usage_;
};

/// One option of a verb; its last (long) name is the one under which it is stored.
struct OptionSpec
{
  std::vector<std::string> names;
  /// Metavariable shown in the help, empty for a flag without value.
  std::string value_name;
  std::string help;
  /// Takes every value up to the next option ("--topics /a /b"), as argparse's nargs='+'.
  bool many = false;
  /// The value may be left out ("--clock" or "--clock 100"), as argparse's nargs='?': only a
  /// number that follows is taken. The option is then also among the flags.
  bool optional_value = false;
};

struct PositionalSpec
{
  std::string name;
  bool optional = false;
  std::string help;
  /// Takes every remaining positional argument (the last positional only).
  bool many = false;
};

struct VerbSpec
{
  std::string command;
  std::string verb;
  std::string summary;
  std::vector<PositionalSpec> positionals;
  std::vector<OptionSpec> options;
};

struct CommandSpec
{
  std::string command;
  std::string summary;
};

/// The commands and verbs the tool offers, with the options of each.
const std::vector<CommandSpec> & command_catalog();
const std::vector<VerbSpec> & verb_catalog();

/// A parsed command line.
struct Invocation
{
  std::string command;
  std::string verb;
  /// Positional arguments by name; optional ones that were not given are absent.
  std::map<std::string, std::string> positionals;
  /// Flags given, by canonical name ("--once").
  std::set<std::string> flags;
  /// Option values by canonical name ("--timeout" -> "5").
  std::map<std::string, std::string> values;
  /// Everything from "--ros-args" up to "--" or the end, for the client library.
  std::vector<std::string> ros_args;
  /// Set when -h/--help asked for the help text of `command` / `verb` (either may be empty).
  bool help = false;

  bool has(const std::string & flag) const
  {
    return flags.count(flag) > 0;
  }
  std::optional<std::string> value(const std::string & option) const;
  std::optional<std::string> positional(const std::string & name) const;
  /// The option as seconds; nullopt when absent. Throws UsageError when not a positive number.
  std::optional<double> seconds(const std::string & option) const;
  /// The option as a count; nullopt when absent. Throws UsageError when not a whole number >= 0.
  std::optional<size_t> count(const std::string & option) const;
  /// Every value of a positional or option that takes many; empty when absent.
  std::vector<std::string> list(const std::string & name) const;
};

/// Parses the arguments after the program name. Options may appear anywhere after the verb;
/// "--" ends the options. Throws UsageError for an unknown command, verb or option, a missing
/// value or positional, or an extra argument.
Invocation parse_command_line(const std::vector<std::string> & arguments);

/// The help text for the tool (both empty), a command, or one verb.
std::string help_text(const std::string & command = "", const std::string & verb = "");

/// One-line usage for the same.
std::string usage_text(const std::string & command = "", const std::string & verb = "");

}  // namespace ros2cli

#endif  // ROS2CLI__COMMAND_LINE_HPP_
