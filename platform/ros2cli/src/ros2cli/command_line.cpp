// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "ros2cli/command_line.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace ros2cli
{
namespace
{

// Linear search over the catalog; returns nullptr when there is no match.
const CommandSpec * find_command(const std::string & command)
{
  for (const CommandSpec & spec : command_catalog()) {
    if (spec.command == command) {
      return &spec;
    }
  }
  return nullptr;
}

const VerbSpec * find_verb(const std::string & command, const std::string & verb)
{
  for (const VerbSpec & spec : verb_catalog()) {
    if (spec.command == command && spec.verb == verb) {
      return &spec;
    }
  }
  return nullptr;
}

// Matches the token against every alias of each option, so either the short or the long form finds
// the same spec.
const OptionSpec * find_option(const VerbSpec & verb, const std::string & name)
{
  for (const OptionSpec & option : verb.options) {
    if (std::find(option.names.begin(), option.names.end(), name) != option.names.end()) {
      return &option;
    }
  }
  return nullptr;
}

// Sorted so that error messages and help list the verbs alphabetically.
std::vector<std::string> verbs_of(const std::string & command)
{
  std::vector<std::string> verbs;
  for (const VerbSpec & spec : verb_catalog()) {
    if (spec.command == command) {
      verbs.push_back(spec.verb);
    }
  }
  std::sort(verbs.begin(), verbs.end());
  return verbs;
}

// For example, {"a", "b"} gives 'a', 'b', and an empty list gives "".
std::string quoted_list(const std::vector<std::string> & words)
{
  std::string text;
  for (const std::string & word : words) {
    text += (text.empty() ? "'" : ", '") + word + "'";
  }
  return text;
}

bool is_help(const std::string & token)
{
  return token == "-h" || token == "--help";
}

/// argparse reads "-1" and "-.5" as values, not as options.
bool looks_like_option(const std::string & token)
{
  // A lone "-" and tokens like "-1" or "-.5" are not options. "--" does count and is handled by
  // the parse loop.
  if (token.size() < 2 || token[0] != '-') {
    return false;
  }
  return !(std::isdigit(static_cast<unsigned char>(token[1])) || token[1] == '.');
}

bool is_number(const std::string & token)
{
  // The whole token must parse with strtod. For example, "40" passes while "40x" and "" do not.
  // strtod also accepts forms such as "inf".
  char * end = nullptr;
  std::strtod(token.c_str(), &end);
  return !token.empty() && *end == '\0';
}

std::string option_usage(const OptionSpec & option)
{
  // Only the first name appears in usage. For example, an optional value prints as [--name [X]],
  // and a flag prints as [--name].
  if (option.optional_value) {
    return "[" + option.names.front() + " [" + option.value_name + "]]";
  }
  return "[" + option.names.front() + (option.value_name.empty() ? "" : " " + option.value_name) +
         "]";
}

std::string option_names(const OptionSpec & option)
{
  // Lists every alias, each with its value suffix, joined by ", ". For example, two aliases with
  // value X give "-n X, --name X".
  std::string text;
  for (const std::string & name : option.names) {
    const std::string value = option.optional_value     ? " [" + option.value_name + "]" :
                              option.value_name.empty() ? "" :
                                                          " " + option.value_name;
    text += (text.empty() ? "" : ", ") + name + value;
  }
  return text;
}

/// One "  name    help" line in argparse's layout: help text from column 24, or on the next
/// line when the name is too long.
std::string help_row(const std::string & name, const std::string & help)
{
  // A name up to 22 columns wide leaves at least two spaces before column 24. For example, "  -h,
  // --help" (12 chars) gets 12 spaces of padding. Longer names move the help text to the next
  // line.
  const std::string left = "  " + name;
  if (left.size() <= 22) {
    return left + std::string(24 - left.size(), ' ') + help + "\n";
  }
  return left + "\n" + std::string(24, ' ') + help + "\n";
}

}  // namespace

std::optional<std::string> Invocation::value(const std::string & option) const
{
  const auto it = values.find(option);
  return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::optional<std::string> Invocation::positional(const std::string & name) const
{
  const auto it = positionals.find(name);
  return it == positionals.end() ? std::nullopt : std::optional<std::string>(it->second);
}

// Unlike non_negative_seconds, zero is rejected here.
std::optional<double> Invocation::seconds(const std::string & option) const
{
  const auto text = value(option);
  if (!text) {
    return std::nullopt;
  }
  char * end = nullptr;
  const double seconds = std::strtod(text->c_str(), &end);
  if (text->empty() || *end != '\0' || !std::isfinite(seconds) || seconds <= 0.0) {
    throw UsageError(
      "argument " + option + ": expected a positive number of seconds, got '" + *text + "'",
      usage_text(command, verb));
  }
  return seconds;
}

std::optional<size_t> Invocation::count(const std::string & option) const
{
  const auto text = value(option);
  if (!text) {
    return std::nullopt;
  }
  // Only ASCII digits are accepted, at most 18 of them, which keeps the value below the range
  // stoull can hold. "-1", "+1", "1.0" and " 1" are all rejected.
  const bool digits_only = !text->empty() && std::all_of(text->begin(), text->end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c));
  });
  if (!digits_only || text->size() > 18) {
    throw UsageError(
      "argument " + option + ": expected a whole number, got '" + *text + "'",
      usage_text(command, verb));
  }
  return static_cast<size_t>(std::stoull(*text));
}

std::vector<std::string> Invocation::list(const std::string & name) const
{
  // A positional of that name wins over an option value. The parser joins items with '\n', so
  // "a\nb" splits into {"a", "b"}, while an empty stored text yields one empty item.
  auto text = positional(name);
  if (!text) {
    text = value(name);
  }
  std::vector<std::string> items;
  if (!text) {
    return items;
  }
  size_t start = 0;
  while (true) {
    const size_t end = text->find('\n', start);
    items.push_back(text->substr(start, end - start));
    if (end == std::string::npos) {
      return items;
    }
    start = end + 1;
  }
}

Invocation parse_command_line(const std::vector<std::string> & arguments)
{
  Invocation invocation;
  std::vector<std::string> tokens;
  // Everything from --ros-args up to, but not including, "--" goes to ros_args; the "--" itself is
  // then skipped by the outer ++i. For example, bag play --ros-args -e /x -- b leaves the tokens
  // bag play b.
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] != "--ros-args") {
      tokens.push_back(arguments[i]);
      continue;
    }
    for (; i < arguments.size() && arguments[i] != "--"; ++i) {
      invocation.ros_args.push_back(arguments[i]);
    }
  }

  size_t next = 0;
  // Help is shown when there is no command or the first token is -h/--help.
  if (next < tokens.size() && is_help(tokens[next])) {
    invocation.help = true;
    return invocation;
  }
  if (next == tokens.size()) {
    invocation.help = true;
    return invocation;
  }
  invocation.command = tokens[next++];
  if (!find_command(invocation.command)) {
    std::vector<std::string> commands;
    for (const CommandSpec & spec : command_catalog()) {
      commands.push_back(spec.command);
    }
    throw UsageError(
      "invalid command '" + invocation.command + "' (choose from " + quoted_list(commands) + ")",
      usage_text());
  }
  // A known command with no verb, or followed by help, also shows help.
  if (next == tokens.size() || is_help(tokens[next])) {
    invocation.help = true;
    return invocation;
  }
  invocation.verb = tokens[next++];
  const VerbSpec * verb = find_verb(invocation.command, invocation.verb);
  if (!verb) {
    throw UsageError(
      "invalid verb '" + invocation.verb + "' for 'ros2 " + invocation.command + "' (choose from " +
        quoted_list(verbs_of(invocation.command)) + ")",
      usage_text(invocation.command));
  }
  const std::string usage = usage_text(invocation.command, invocation.verb);

  std::vector<std::string> positionals;
  bool options_ended = false;
  for (; next < tokens.size(); ++next) {
    const std::string & token = tokens[next];
    // Tokens that do not look like options, including negative numbers, are collected as
    // positionals. After "--", every token is positional.
    if (options_ended || !looks_like_option(token)) {
      positionals.push_back(token);
      continue;
    }
    if (token == "--") {
      options_ended = true;
      continue;
    }
    if (is_help(token)) {
      invocation.help = true;
      return invocation;
    }
    // "--rate=2" splits into the name "--rate" and the value "2". Without '=', the whole token is
    // the name.
    const size_t equals = token.find('=');
    const std::string name = token.substr(0, equals);
    const OptionSpec * option = find_option(*verb, name);
    if (!option) {
      throw UsageError("unrecognized arguments: " + token, usage);
    }
    // Every alias stores its result under the option's last listed name, which is the key callers
    // later look up.
    const std::string & canonical = option->names.back();
    if (option->value_name.empty()) {
      if (equals != std::string::npos) {
        throw UsageError("argument " + name + ": ignored explicit argument", usage);
      }
      invocation.flags.insert(canonical);
    } else if (option->optional_value && equals == std::string::npos) {
      invocation.flags.insert(canonical);
      if (next + 1 < tokens.size() && is_number(tokens[next + 1])) {
        invocation.values[canonical] = tokens[++next];
      }
    } else if (option->many && equals == std::string::npos) {
      // Takes each following token that does not look like an option, joined with '\n'. Repeating
      // the option appends to the same list, and zero values is an error.
      std::string & list = invocation.values[canonical];
      const size_t first = next;
      for (; next + 1 < tokens.size() && !looks_like_option(tokens[next + 1]); ++next) {
        list += (list.empty() ? "" : "\n") + tokens[next + 1];
      }
      if (next == first) {
        throw UsageError("argument " + name + ": expected at least one argument", usage);
      }
    } else if (equals != std::string::npos) {
      invocation.values[canonical] = token.substr(equals + 1);
    } else if (next + 1 < tokens.size()) {
      invocation.values[canonical] = tokens[++next];
    } else {
      throw UsageError("argument " + name + ": expected one argument", usage);
    }
  }

  size_t index = 0;
  std::vector<std::string> missing;
  // Positionals are filled in spec order, and a many positional absorbs everything left. A missing
  // optional positional is skipped; all missing required ones are reported together, and any
  // leftovers are reported as unrecognised.
  for (const PositionalSpec & spec : verb->positionals) {
    if (index < positionals.size()) {
      std::string & value = invocation.positionals[spec.name];
      value = positionals[index++];
      for (; spec.many && index < positionals.size(); ++index) {
        value += "\n" + positionals[index];
      }
    } else if (!spec.optional) {
      missing.push_back(spec.name);
    }
  }
  if (!missing.empty()) {
    std::string names;
    for (const std::string & name : missing) {
      names += (names.empty() ? "" : ", ") + name;
    }
    throw UsageError("the following arguments are required: " + names, usage);
  }
  if (index < positionals.size()) {
    std::string extra;
    for (; index < positionals.size(); ++index) {
      extra += (extra.empty() ? "" : " ") + positionals[index];
    }
    throw UsageError("unrecognized arguments: " + extra, usage);
  }
  return invocation;
}

std::string usage_text(const std::string & command, const std::string & verb)
{
  // Three layouts: top level, command with an unknown or empty verb, and a full verb line with
  // every option and positional.
  if (command.empty()) {
    return "usage: ros2 [-h] <command> ...";
  }
  const VerbSpec * spec = find_verb(command, verb);
  if (!spec) {
    return "usage: ros2 " + command + " [-h] <verb> ...";
  }
  std::string usage = "usage: ros2 " + command + " " + verb + " [-h]";
  for (const OptionSpec & option : spec->options) {
    usage += " " + option_usage(option);
  }
  for (const PositionalSpec & positional : spec->positionals) {
    usage += positional.optional ? " [" + positional.name + "]" : " " + positional.name;
  }
  return usage;
}

// Follows the same three cases as usage_text. The verb list for a command comes from verbs_of, so
// find_verb finds each name listed and its summary can be read directly.
std::string help_text(const std::string & command, const std::string & verb)
{
  std::string text = usage_text(command, verb) + "\n\n";
  if (command.empty()) {
    text += "ros2 is an extensible command-line tool for ROS 2.\n\n";
    text += "options:\n" + help_row("-h, --help", "show this help message and exit");
    text += "\nCommands:\n";
    for (const CommandSpec & spec : command_catalog()) {
      text += help_row(spec.command, spec.summary);
    }
    return text + "\n  Call `ros2 <command> -h` for more detailed usage.\n";
  }
  const VerbSpec * spec = find_verb(command, verb);
  if (!spec) {
    const CommandSpec * command_spec = find_command(command);
    text += (command_spec ? command_spec->summary : std::string()) + "\n\n";
    text += "options:\n" + help_row("-h, --help", "show this help message and exit");
    text += "\nCommands:\n";
    for (const std::string & name : verbs_of(command)) {
      text += help_row(name, find_verb(command, name)->summary);
    }
    return text + "\n  Call `ros2 " + command + " <command> -h` for more detailed usage.\n";
  }
  text += spec->summary + "\n";
  if (!spec->positionals.empty()) {
    text += "\npositional arguments:\n";
    for (const PositionalSpec & positional : spec->positionals) {
      text += help_row(positional.name, positional.help);
    }
  }
  text += "\noptions:\n" + help_row("-h, --help", "show this help message and exit");
  for (const OptionSpec & option : spec->options) {
    text += help_row(option_names(option), option.help);
  }
  text +=
    "\nROS arguments for the tool's own node may follow --ros-args (e.g. --ros-args -e "
    "/enclave), ended by --.\n";
  return text;
}

}  // namespace ros2cli
