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

#ifndef SUPPORT__LOG_PROBE_HPP_
#define SUPPORT__LOG_PROBE_HPP_

#include <sstream>
#include <string>
#include <vector>

#include "run_child.hpp"

namespace test_support
{

/// The three configuration messages, as the logger prints them.
constexpr const char * kStdoutNotSet =
  "environment variable SPDLOG_STDOUT is not set, and set true\n";
constexpr const char * kStdoutInvalid =
  "environment variable SPDLOG_STDOUT is invalid, and set true\n";
constexpr const char * kSystemdNotSet =
  "environment variable SPDLOG_SYSTEMD is not set, and set false\n";
constexpr const char * kSystemdInvalid =
  "environment variable SPDLOG_SYSTEMD is invalid, and set false\n";
constexpr const char * kLevelNotSet =
  "environment variable SPDLOG_LEVEL is not set, and set default level\n";
constexpr const char * kLevelInvalid =
  "environment variable SPDLOG_LEVEL is invalid, and set default level\n";

/// A valid environment that prints no configuration message: console only, level info.
inline Environment console_at_info()
{
  return {{"SPDLOG_STDOUT", "true"}, {"SPDLOG_SYSTEMD", "false"}, {"SPDLOG_LEVEL", "info"}};
}

/// Runs one scenario of the log_probe executable in a fresh process.
inline ChildOutput run_log_probe(
  const std::vector<std::string> & arguments, const Environment & environment)
{
  return run_child(LOG_PROBE_EXECUTABLE, arguments, environment);
}

inline std::vector<std::string> split_lines(const std::string & text)
{
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    lines.push_back(line);
  }
  return lines;
}

}  // namespace test_support

#endif  // SUPPORT__LOG_PROBE_HPP_
