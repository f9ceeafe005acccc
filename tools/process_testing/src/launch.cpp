// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "launch.hpp"

#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <system_error>

extern char ** environ;

namespace process_testing::detail
{
namespace
{

/// Settings a clean environment still carries: sanitizer findings of a child must reach the test
/// log, and the child must find its libraries and helper programs.
const char * const kAlwaysInherited[] = {
  "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "LD_LIBRARY_PATH", "PATH"};

std::vector<char *> pointers_to(std::vector<std::string> & strings)
{
  std::vector<char *> pointers;
  for (std::string & s : strings) {
    pointers.push_back(s.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

std::vector<std::string> child_environment(const Options & options)
{
  Environment merged;
  for (char ** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const size_t equals = text.find('=');
    merged.emplace(
      text.substr(0, equals), equals == std::string::npos ? "" : text.substr(equals + 1));
  }
  if (options.clean_environment) {
    Environment kept;
    for (const char * name : kAlwaysInherited) {
      if (merged.count(name) != 0) {
        kept[name] = merged[name];
      }
    }
    merged = kept;
  }
  for (const auto & [name, value] : options.environment) {
    merged[name] = value;
  }
  std::vector<std::string> entries;
  for (const auto & [name, value] : merged) {
    entries.push_back(name + "=" + value);
  }
  return entries;
}

std::string find_program(const std::string & name)
{
  const char * path = std::getenv("PATH");
  if (name.find('/') != std::string::npos || path == nullptr) {
    return name;
  }
  std::istringstream directories(path);
  for (std::string directory; std::getline(directories, directory, ':');) {
    const std::string candidate = (directory.empty() ? "." : directory) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return name;
}

pid_t spawn(
  const std::string & program,
  std::vector<std::string> argv,
  std::vector<std::string> environment,
  const ChildSetup & setup)
{
  const std::vector<char *> argv_pointers = pointers_to(argv);
  const std::vector<char *> environment_pointers = pointers_to(environment);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) {
    throw std::system_error(errno, std::generic_category(), "fork for " + program);
  }
  if (pid == 0) {
    if (setup.end_with_parent) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      // A parent that died before the request above sends no signal any more.
      if (getppid() != parent) {
        raise(SIGTERM);
      }
    }
    if (setup.output_is_terminal) {
      setsid();
      ioctl(setup.output, TIOCSCTTY, 0);
    }
    if (setup.input >= 0) {
      dup2(setup.input, STDIN_FILENO);
    }
    if (setup.output >= 0) {
      dup2(setup.output, STDOUT_FILENO);
    }
    if (setup.errors >= 0) {
      dup2(setup.errors, STDERR_FILENO);
    }
    execve(program.c_str(), argv_pointers.data(), environment_pointers.data());
    _exit(127);
  }
  return pid;
}

}  // namespace process_testing::detail
