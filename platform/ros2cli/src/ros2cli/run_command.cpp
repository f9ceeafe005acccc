// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "ros2cli/run_command.hpp"

#include <filesystem>
#include <string>
#include <vector>

#include "ros2cli/ament_index.hpp"
#include "ros2cli/command_line.hpp"

namespace ros2cli
{

RunRequest parse_run_command_line(const std::vector<std::string> & arguments)
{
  RunRequest request;
  std::vector<std::string> names;
  size_t next = 0;
  // Options are recognised only before the package name; from the executable's name on, every
  // word is the program's.
  for (; next < arguments.size() && names.size() < 2; ++next) {
    const std::string & token = arguments[next];
    // Once the package name is taken, even "-h" or "--prefix" is taken as the executable name.
    if (names.empty() && (token == "-h" || token == "--help")) {
      request.help = true;
      return request;
    }
    if (names.empty() && token == "--prefix") {
      if (next + 1 == arguments.size()) {
        throw UsageError("argument --prefix: expected one argument", run_usage_text());
      }
      // Pre-increment consumes the value, so the loop's ++next moves past it.
      request.prefix = arguments[++next];
    } else if (names.empty() && token.rfind("--prefix=", 0) == 0) {
      // 9 is the length of "--prefix=".
      request.prefix = token.substr(9);
    } else if (names.empty() && token.size() > 1 && token[0] == '-') {
      throw UsageError("unrecognized arguments: " + token, run_usage_text());
    } else {
      names.push_back(token);
    }
  }
  if (names.size() < 2) {
    // The message lists only the names still missing.
    throw UsageError(
      std::string("the following arguments are required: ") +
        (names.empty() ? "package_name, executable_name, argv" : "executable_name, argv"),
      run_usage_text());
  }
  request.package = names[0];
  request.executable = names[1];
  request.arguments.assign(arguments.begin() + static_cast<std::ptrdiff_t>(next), arguments.end());
  return request;
}

// Splits the way a POSIX shell would. Whitespace separates words, a backslash takes the next
// character literally, single quotes keep everything literal, and adjacent quoted parts join one
// word. "gdb -ex 'run now'" gives {"gdb", "-ex", "run now"}, and "''" gives one empty word.
std::vector<std::string> split_command_prefix(const std::string & prefix)
{
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    const char c = prefix[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (in_word) {
        words.push_back(word);
        word.clear();
        in_word = false;
      }
      continue;
    }
    in_word = true;
    if (c == '\\') {
      // A backslash at the very end has nothing to escape.
      if (++i == prefix.size()) {
        throw PackageError("No escaped character");
      }
      word += prefix[i];
    } else if (c == '\'') {
      const size_t end = prefix.find('\'', i + 1);
      if (end == std::string::npos) {
        throw PackageError("No closing quotation");
      }
      word += prefix.substr(i + 1, end - i - 1);
      // `i` moves onto the closing quote, and the loop's ++i then steps past it.
      i = end;
    } else if (c == '"') {
      for (++i;; ++i) {
        if (i == prefix.size()) {
          throw PackageError("No closing quotation");
        }
        if (prefix[i] == '"') {
          break;
        }
        if (
          prefix[i] == '\\' && i + 1 < prefix.size() &&
          (prefix[i + 1] == '"' || prefix[i + 1] == '\\')) {
          ++i;
        }
        word += prefix[i];
      }
    } else {
      word += c;
    }
  }
  if (in_word) {
    words.push_back(word);
  }
  return words;
}

std::string find_package_executable(const std::string & package, const std::string & executable)
{
  const auto prefix = package_prefix(package);
  if (!prefix) {
    throw PackageError("Package '" + package + "' not found");
  }
  std::vector<std::string> matches;
  // Only an exact file-name match counts, so several directories holding the same name are all
  // collected.
  for (const std::filesystem::path & path : package_executables(*prefix, package)) {
    if (path.filename() == executable) {
      matches.push_back(path.string());
    }
  }
  if (matches.empty()) {
    throw PackageError("No executable found");
  }
  // Ambiguity is an error listing every candidate path, one per line.
  if (matches.size() > 1) {
    std::string message = "Multiple executables found:";
    for (const std::string & match : matches) {
      message += "\n- " + match;
    }
    throw PackageError(message);
  }
  return matches.front();
}

std::vector<std::string> run_command_line(const RunRequest & request)
{
  std::vector<std::string> command;
  if (request.prefix) {
    // The prefix words come first, then the executable's path, then the user's arguments
    // unchanged.
    command = split_command_prefix(*request.prefix);
  }
  command.push_back(find_package_executable(request.package, request.executable));
  command.insert(command.end(), request.arguments.begin(), request.arguments.end());
  return command;
}

std::string run_usage_text()
{
  return "usage: ros2 run [-h] [--prefix PREFIX] package_name executable_name ...";
}

std::string run_help_text()
{
  return run_usage_text() +
         "\n\nRun a package specific executable\n\n"
         "positional arguments:\n"
         "  package_name     Name of the ROS package\n"
         "  executable_name  Name of the executable\n"
         "  argv             Pass arbitrary arguments to the executable\n\n"
         "options:\n"
         "  -h, --help       show this help message and exit\n"
         "  --prefix PREFIX  Prefix command, which should go before the executable. Command must\n"
         "                   be wrapped in quotes if it contains spaces (e.g. --prefix 'gdb -ex\n"
         "                   run --args').\n";
}

}  // namespace ros2cli
