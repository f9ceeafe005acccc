// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
//
// Licensed under the Apache License, Version 2.0 (the "License");
// you may not use this file except in compliance with the License.
// You may obtain a copy of the License at
//
//     http://www.apache.org/licenses/LICENSE-2.0
//
// Unless required by applicable law or agreed to in writing, software
// distributed under the License is distributed on an "AS IS" BASIS,
// WITHOUT WARRANTIES OR CONDITIONS OF ANY KIND, either express or implied.
// See the License for the specific language governing permissions and
// limitations under the License.

#ifndef SUPPORT__RUN_CHILD_HPP_
#define SUPPORT__RUN_CHILD_HPP_

#include <sys/types.h>

#include <string>
#include <vector>

#include "process_testing/child_process.hpp"

namespace test_support
{

/// Environment of a child: exactly these variables, plus the sanitizer and loader settings of
/// the test itself so that a child's findings still reach the test log.
using Environment = process_testing::Environment;

/// What a child process left behind.
struct ChildOutput
{
  pid_t pid = -1;
  /// Exit code; 128 + the signal number if a signal ended the child.
  int exit_code = -1;
  /// Everything the child wrote to standard output.
  std::string out;
};

/// Runs `program` with `arguments` and `environment` to its end. Standard output is collected,
/// either plainly or from a pseudo terminal (line ends then come back as "\n"); on a terminal
/// standard error shares it, as on a console, otherwise it goes to the test's own.
inline ChildOutput run_child(
  const std::string & program,
  const std::vector<std::string> & arguments,
  const Environment & environment,
  process_testing::Output output = process_testing::Output::kCapture)
{
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  process_testing::Options options;
  options.environment = environment;
  options.clean_environment = true;
  options.output = output;
  options.errors = output == process_testing::Output::kTerminal ?
                     process_testing::Errors::kWithOutput :
                     process_testing::Errors::kInherit;
  process_testing::ChildProcess child(argv, options);
  ChildOutput result;
  result.pid = child.pid();
  result.exit_code = child.wait();
  result.out = child.output();
  return result;
}

}  // namespace test_support

#endif  // SUPPORT__RUN_CHILD_HPP_
