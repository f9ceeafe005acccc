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

#include <ostream>
#include <string>

#include "log_probe.hpp"

namespace
{

using namespace test_support;  // NOLINT: the message constants read best unqualified

struct SharingCase
{
  const char * name;
  const char * executable;
};

std::ostream & operator<<(std::ostream & os, const SharingCase & c)
{
  return os << c.name;
}

class SharedInstance : public ::testing::TestWithParam<SharingCase>
{
};

// Two libraries built with hidden visibility both log. One instance means one set of
// configuration messages and one counter whose numbers run across both libraries.
TEST_P(SharedInstance, BothLibrariesShareConfigurationAndCounter)
{
  const auto child = run_child(GetParam().executable, {}, {});
  ASSERT_EQ(child.exit_code, 0);
  EXPECT_EQ(
    child.out,
    kStdoutNotSet + std::string(kSystemdNotSet) + kLevelNotSet +
      "  1 [INFO] guardian first\n"
      "  2 [WARN] detector second\n"
      "  3 [ERROR] guardian third\n"
      "same instance yes\n");
}

TEST_P(SharedInstance, BothLibrariesShareTheLevel)
{
  const auto child = run_child(GetParam().executable, {}, {{"SPDLOG_LEVEL", "debug"}});
  ASSERT_EQ(child.exit_code, 0);
  EXPECT_EQ(
    child.out,
    kStdoutNotSet + std::string(kSystemdNotSet) +
      "  1 [INFO] guardian first\n"
      "  2 [DEBUG] detector between\n"
      "  3 [WARN] detector second\n"
      "  4 [ERROR] guardian third\n"
      "same instance yes\n");
}

INSTANTIATE_TEST_SUITE_P(
  Loading,
  SharedInstance,
  ::testing::Values(
    SharingCase{"linked", SHARED_PROBE_LINKED_EXECUTABLE},
    SharingCase{"dlopen_local", SHARED_PROBE_DLOPEN_EXECUTABLE}),
  [](const ::testing::TestParamInfo<SharingCase> & param_info) { return param_info.param.name; });

}  // namespace
