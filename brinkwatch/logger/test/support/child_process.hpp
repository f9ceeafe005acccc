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

#ifndef SUPPORT__CHILD_PROCESS_HPP_
#define SUPPORT__CHILD_PROCESS_HPP_

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace test_support {

/// Environment of a child: exactly these variables, plus the sanitizer and loader settings of
/// the test itself so that a child's findings still reach the test log.
using Environment = std::map<std::string, std::string>;

/// What a child process left behind.
struct ChildOutput
{
  pid_t pid = -1;
  /// Exit code, or -1 if the child did not exit normally.
  int exit_code = -1;
  /// Everything the child wrote to standard output.
  std::string out;
};

/// Runs `program` with `arguments` and `environment`; standard output goes to a pipe.
ChildOutput run_child(
    const std::string & program, const std::vector<std::string> & arguments,
    const Environment & environment);

/// Runs `program` like run_child, with standard output on a pseudo terminal; line ends come back
/// as "\n" (the terminal's "\r\n" translation is undone).
ChildOutput run_child_on_terminal(
    const std::string & program, const std::vector<std::string> & arguments,
    const Environment & environment);

}  // namespace test_support

#endif  // SUPPORT__CHILD_PROCESS_HPP_
