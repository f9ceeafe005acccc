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

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "log_probe.hpp"

namespace
{

using test_support::console_at_info;
using test_support::run_log_probe;
using test_support::split_lines;

/// "  7 [INFO] " for line number 7: the number is right-aligned in three columns.
std::string prefix(unsigned number, const char * tag)
{
  char text[32];
  std::snprintf(text, sizeof text, "%3u [%s] ", number, tag);
  return text;
}

TEST(LineFormat, PassedLinesAreNumberedModulo128WhileDroppedLinesTakeNoNumber)
{
  // Each of the 260 INFO lines is followed by a DEBUG line that the info level drops.
  const auto child = run_log_probe({"many"}, console_at_info());
  ASSERT_EQ(child.exit_code, 0);
  const auto lines = split_lines(child.out);
  ASSERT_EQ(lines.size(), 261u);
  for (unsigned i = 1; i <= 260; ++i) {
    ASSERT_EQ(lines[i - 1], prefix(i % 128, "INFO") + "line " + std::to_string(i)) << i;
  }
  EXPECT_EQ(lines[126], "127 [INFO] line 127");
  EXPECT_EQ(lines[127], "  0 [INFO] line 128");
  EXPECT_EQ(lines[128], "  1 [INFO] line 129");
  // The stored counter is 8 bits wide: 260 lines leave it at 4.
  EXPECT_EQ(lines[260], "count 4");
}

TEST(LineFormat, AllLevelsShareOneSequenceOfNumbers)
{
  auto environment = console_at_info();
  environment["SPDLOG_LEVEL"] = "debug";
  const auto child = run_log_probe({"many"}, environment);
  ASSERT_EQ(child.exit_code, 0);
  const auto lines = split_lines(child.out);
  ASSERT_EQ(lines.size(), 521u);
  for (unsigned i = 1; i <= 260; ++i) {
    ASSERT_EQ(lines[2 * i - 2], prefix((2 * i - 1) % 128, "INFO") + "line " + std::to_string(i));
    ASSERT_EQ(lines[2 * i - 1], prefix((2 * i) % 128, "DEBUG") + "hidden " + std::to_string(i));
  }
  EXPECT_EQ(lines[520], "count 8");
}

TEST(LineFormat, MessageIsFormattedWithFmtBehindThePrefix)
{
  const auto child = run_log_probe({"formats"}, console_at_info());
  ASSERT_EQ(child.exit_code, 0);
  EXPECT_EQ(
    child.out,
    "  1 [INFO] \n"                   // an empty message keeps the prefix and its space
    "  2 [WARN] a {literal} brace\n"  // a doubled brace in the format is one brace
    "  3 [ERROR] x{y} and 42\n"       // braces inside arguments are text, never a format
    "  4 [INFO]    7|1.50\n");
}

TEST(LineFormat, ColourTerminalGetsPlainTextWithoutEscapeSequences)
{
  auto environment = console_at_info();
  environment["TERM"] = "xterm-256color";
  environment["COLORTERM"] = "truecolor";
  const auto child = test_support::run_child(
    LOG_PROBE_EXECUTABLE, {"levels"}, environment, process_testing::Output::kTerminal);
  ASSERT_EQ(child.exit_code, 0);
  EXPECT_EQ(child.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(
    child.out, "  1 [INFO] info line\n  2 [WARN] warn line\n  3 [ERROR] error line\ncount 3\n");
}

}  // namespace
