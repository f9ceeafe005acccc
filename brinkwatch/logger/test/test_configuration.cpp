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

#include <optional>
#include <ostream>
#include <string>

#include "log_probe.hpp"

namespace
{

using namespace test_support;  // NOLINT: the message constants read best unqualified

// The "levels" scenario logs one line at each of DEBUG, INFO, WARN and ERROR, then prints the
// counter, which counts passed lines even when no sink shows them.
const std::string kInfoAndAbove =
  "  1 [INFO] info line\n  2 [WARN] warn line\n  3 [ERROR] error line\ncount 3\n";
const std::string kAllLevels =
  "  1 [DEBUG] debug line\n  2 [INFO] info line\n  3 [WARN] warn line\n"
  "  4 [ERROR] error line\ncount 4\n";

struct ConfigurationCase
{
  const char * name;
  std::optional<std::string> stdout_setting;
  std::optional<std::string> systemd_setting;
  std::optional<std::string> level_setting;
  std::string expected_output;
};

std::ostream & operator<<(std::ostream & os, const ConfigurationCase & c)
{
  return os << c.name;
}

const std::string kNoConsole = "count 3\n";

const ConfigurationCase kCases[] = {
  // Messages come once per process, before the first line, in the order of the variables.
  {"all_unset",
   {},
   {},
   {},
   kStdoutNotSet + std::string(kSystemdNotSet) + kLevelNotSet + kInfoAndAbove},
  {"all_valid", "true", "false", "info", kInfoAndAbove},
  {"all_invalid",
   "yes",
   "yes",
   "yes",
   kStdoutInvalid + std::string(kSystemdInvalid) + kLevelInvalid + kInfoAndAbove},
  {"mixed",
   {},
   "True",
   {},
   kStdoutNotSet + std::string(kSystemdInvalid) + kLevelNotSet + kInfoAndAbove},

  // Only the exact lower-case words count; anything else keeps the console.
  {"stdout_false", "false", "false", "info", kNoConsole},
  {"stdout_false_journal_unset", "false", {}, "info", kSystemdNotSet + kNoConsole},
  {"stdout_yes", "yes", "false", "info", kStdoutInvalid + kInfoAndAbove},
  {"stdout_upper_case", "TRUE", "false", "info", kStdoutInvalid + kInfoAndAbove},
  {"stdout_capitalised_false", "False", "false", "info", kStdoutInvalid + kInfoAndAbove},
  {"stdout_empty", "", "false", "info", kStdoutInvalid + kInfoAndAbove},
  {"stdout_one", "1", "false", "info", kStdoutInvalid + kInfoAndAbove},

  {"systemd_capitalised", "true", "True", "info", kSystemdInvalid + kInfoAndAbove},
  {"systemd_yes", "true", "yes", "info", kSystemdInvalid + kInfoAndAbove},
  {"systemd_empty", "true", "", "info", kSystemdInvalid + kInfoAndAbove},

  {"level_trace", "true", "false", "trace", kAllLevels},
  {"level_debug", "true", "false", "debug", kAllLevels},
  {"level_warning",
   "true",
   "false",
   "warning",
   "  1 [WARN] warn line\n  2 [ERROR] error line\ncount 2\n"},
  {"level_error", "true", "false", "error", "  1 [ERROR] error line\ncount 1\n"},
  {"level_critical", "true", "false", "critical", "count 0\n"},
  {"level_warn", "true", "false", "warn", kLevelInvalid + kInfoAndAbove},
  {"level_err", "true", "false", "err", kLevelInvalid + kInfoAndAbove},
  {"level_off", "true", "false", "off", kLevelInvalid + kInfoAndAbove},
  {"level_upper_case", "true", "false", "DEBUG", kLevelInvalid + kInfoAndAbove},
  {"level_empty", "true", "false", "", kLevelInvalid + kInfoAndAbove},
  {"level_number", "true", "false", "1", kLevelInvalid + kInfoAndAbove},
};

class Configuration : public ::testing::TestWithParam<ConfigurationCase>
{
};

TEST_P(Configuration, EnvironmentChoosesSinksAndLevel)
{
  const ConfigurationCase & c = GetParam();
  Environment environment;
  if (c.stdout_setting) {
    environment["SPDLOG_STDOUT"] = *c.stdout_setting;
  }
  if (c.systemd_setting) {
    environment["SPDLOG_SYSTEMD"] = *c.systemd_setting;
  }
  if (c.level_setting) {
    environment["SPDLOG_LEVEL"] = *c.level_setting;
  }
  const auto child = run_log_probe({"levels"}, environment);
  ASSERT_EQ(child.exit_code, 0);
  EXPECT_EQ(child.out, c.expected_output);
}

INSTANTIATE_TEST_SUITE_P(
  Cases,
  Configuration,
  ::testing::ValuesIn(kCases),
  [](const ::testing::TestParamInfo<ConfigurationCase> & param_info) {
    return param_info.param.name;
  });

TEST(ConfigurationTiming, ProcessThatNeverLogsPrintsNothing)
{
  const auto child = run_log_probe({"silent"}, {});
  ASSERT_EQ(child.exit_code, 0);
  EXPECT_EQ(child.out, "");
}

}  // namespace
