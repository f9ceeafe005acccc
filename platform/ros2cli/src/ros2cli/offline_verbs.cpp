// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>

#include "ros2cli/ament_index.hpp"
#include "ros2cli/interface_definition.hpp"
#include "ros2cli/offline_verbs.hpp"
#include "ros2cli/run_command.hpp"

namespace ros2cli
{
namespace
{

namespace fs = std::filesystem;

// Takes either the one package named, failing if it has no prefix, or every package in the index.
// The map orders packages by name and each package's executables are sorted, giving "pkg exe"
// lines, or full paths with --full-path.
int executables(const Invocation & invocation, std::ostream & out)
{
  std::map<std::string, fs::path> packages;
  if (const auto package = invocation.positional("package_name")) {
    const auto prefix = package_prefix(*package);
    if (!prefix) {
      throw PackageError("Package '" + *package + "' not found");
    }
    packages.emplace(*package, *prefix);
  } else {
    packages = ament_resources("packages");
  }
  for (const auto & [package, prefix] : packages) {
    auto paths = package_executables(prefix, package);
    std::sort(paths.begin(), paths.end());
    for (const fs::path & path : paths) {
      out << (invocation.has("--full-path") ? path.string() :
                                              package + " " + path.filename().string())
          << "\n";
    }
  }
  return 0;
}

// With --share the path becomes "<prefix>/share/<package>"; otherwise the bare install prefix is
// printed.
int prefix(const Invocation & invocation, std::ostream & out)
{
  const std::string package = *invocation.positional("package_name");
  const auto prefix = package_prefix(package);
  if (!prefix) {
    throw PackageError("Package not found");
  }
  out << (invocation.has("--share") ? (*prefix / "share" / package).string() : prefix->string())
      << "\n";
  return 0;
}

// The map and set give package order, then name order within each package. Each entry is printed
// as "    pkg/Name" under the title.
void print_interfaces(
  const char * title,
  const std::map<std::string, std::set<std::string>> & interfaces,
  std::ostream & out)
{
  out << title << "\n";
  for (const auto & [package, names] : interfaces) {
    for (const std::string & name : names) {
      out << "    " << package << "/" << name << "\n";
    }
  }
}

// Passed to show_interface as its file reader. A file that cannot be opened throws PackageError
// carrying the path.
std::string read_text_file(const fs::path & path)
{
  std::ifstream file(path);
  if (!file) {
    throw PackageError("Could not find the interface '" + path.string() + "'");
  }
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

// Any verb other than list and executables is treated as prefix.
int run_pkg_verb(const Invocation & invocation, std::ostream & out)
{
  if (invocation.verb == "list") {
    for (const auto & package : ament_resources("packages")) {
      out << package.first << "\n";
    }
    return 0;
  }
  if (invocation.verb == "executables") {
    return executables(invocation, out);
  }
  return prefix(invocation, out);
}

int run_interface_verb(const Invocation & invocation, std::ostream & out)
{
  if (invocation.verb == "show") {
    // These two flags are mutually exclusive and are rejected with the verb's usage text.
    if (invocation.has("--all-comments") && invocation.has("--no-comments")) {
      throw UsageError(
        "argument --no-comments: not allowed with argument --all-comments",
        usage_text(invocation.command, invocation.verb));
    }
    InterfaceShowOptions options;
    options.comments = !invocation.has("--no-comments");
    options.nested_comments = invocation.has("--all-comments");
    out << show_interface(*invocation.positional("type"), options, read_text_file);
    return 0;
  }
  // operator[] on a kind with nothing installed inserts an empty set, so that section's heading
  // still prints with no entries.
  auto interfaces = installed_interfaces();
  const bool only_msgs = invocation.has("--only-msgs");
  const bool only_srvs = invocation.has("--only-srvs");
  const bool only_actions = invocation.has("--only-actions");
  // With no --only flag all three sections print; with several flags, each one chosen prints.
  const bool all = !(only_msgs || only_srvs || only_actions);
  if (all || only_msgs) {
    print_interfaces("Messages:", interfaces["msg"], out);
  }
  if (all || only_srvs) {
    print_interfaces("Services:", interfaces["srv"], out);
  }
  if (all || only_actions) {
    print_interfaces("Actions:", interfaces["action"], out);
  }
  return 0;
}

}  // namespace ros2cli
