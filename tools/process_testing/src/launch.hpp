// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef LAUNCH_HPP_
#define LAUNCH_HPP_

#include <sys/types.h>

#include <string>
#include <vector>

#include "process_testing/child_process.hpp"

namespace process_testing::detail
{

/// What the child sets up between fork and exec. Descriptors for its standard streams; -1 keeps
/// the parent's.
struct ChildSetup
{
  int input = -1;
  int output = -1;
  int errors = -1;
  /// The child's output is this terminal: it becomes the controlling terminal of a new session.
  bool output_is_terminal = false;
  bool end_with_parent = false;
};

/// The parent's environment (or only the variables a clean one keeps) with `options` applied.
std::vector<std::string> child_environment(const Options & options);

/// `name` itself when it holds a slash, else the first executable of that name in PATH.
std::string find_program(const std::string & name);

/// Forks and executes `program`. Everything the child needs is prepared before the fork, so that
/// the child of a multi-threaded parent calls only async-signal-safe functions.
pid_t spawn(
  const std::string & program,
  std::vector<std::string> argv,
  std::vector<std::string> environment,
  const ChildSetup & setup);

}  // namespace process_testing::detail

#endif  // LAUNCH_HPP_
