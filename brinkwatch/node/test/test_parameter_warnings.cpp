// SPDX-License-Identifier: Apache-2.0
// The guardian's configure warnings for illegal detector values, read from the node's output.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "probe.hpp"
#include "process_testing/child_process.hpp"

namespace
{

using namespace std::chrono_literals;

const char * const kLength =
  "[WARN] SafeGuardianNode line_feature_length is illegal, set to default 0.";
const char * const kTolerance = "[WARN] SafeGuardianNode line_feature_err_precent";
const char * const kMin =
  "[WARN] SafeGuardianNode feature_distance_min is illegal, set to default 0.";
const char * const kMax =
  "[WARN] SafeGuardianNode feature_distance_max is illegal, set to default 0.";
const char * const kOrder =
  "[WARN] SafeGuardianNode feature_distance_min is larger than feature_distance_max, detect will "
  "be ignore.";
const char * const kUnsafe =
  "[WARN] SafeGuardianNode unsafe_distance is illegal, detect will be ignore.";
const char * const kLengthNan =
  "[WARN] SafeGuardianNode line_feature_length nan is illegal (must be finite), set to default 10.";
const char * const kUnsafeNan =
  "[WARN] SafeGuardianNode unsafe_distance nan is illegal (must be finite), set to default 1.";

// The numbered prefix of the n-th logged line: the number right-aligned in three columns, a space.
std::string fmt_number(size_t n)
{
  std::string number = std::to_string(n % 128);
  return std::string(3 - number.size(), ' ') + number + " ";
}

struct WarningCase
{
  const char * name;
  std::vector<std::string> parameters;
  std::vector<std::string> warnings;  // in the order they must appear
};

void PrintTo(const WarningCase & c, std::ostream * out)
{
  *out << c.name;
}

class ParameterWarnings : public ::testing::TestWithParam<WarningCase>
{
protected:
  static void SetUpTestSuite()
  {
    rclcpp::init(0, nullptr);
  }
  static void TearDownTestSuite()
  {
    rclcpp::shutdown();
  }
};

TEST_P(ParameterWarnings, AreLoggedInOrderAndConfigureSucceeds)
{
  const auto & c = GetParam();
  std::vector<std::string> argv{BRINKWATCH_NODE_EXECUTABLE, "--ros-args"};
  for (const auto & p : c.parameters) {
    argv.insert(argv.end(), {"-p", p});
  }
  process_testing::Options options;
  options.environment = {
    {"SPDLOG_STDOUT", "true"}, {"SPDLOG_SYSTEMD", "false"}, {"SPDLOG_LEVEL", "info"}};
  process_testing::ChildProcess node(argv, options);
  brinkwatch_test::Probe probe("/safe_guardian");
  // Illegal values never fail configure: the node comes up and listens all the same.
  ASSERT_TRUE(probe.wait_for_scan_subscribers(1, 10s)) << node.output();

  const std::string output = node.output();
  size_t at = 0;
  for (size_t i = 0; i < c.warnings.size(); ++i) {
    const auto found = output.find(c.warnings[i], at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << c.warnings[i] << "\n"
                                        << output;
    // Lines are numbered from 1 in the order they are logged.
    EXPECT_EQ(output.substr(found - 4, 4), fmt_number(i + 1)) << output;
    at = found + 1;
  }
  size_t warnings = 0;
  const std::string tag = "[WARN] SafeGuardianNode";
  for (auto w = output.find(tag); w != std::string::npos; w = output.find(tag, w + 1)) {
    ++warnings;
  }
  EXPECT_EQ(warnings, c.warnings.size()) << output;
}

INSTANTIATE_TEST_SUITE_P(
  Cases,
  ParameterWarnings,
  ::testing::Values(
    WarningCase{"defaults", {}, {}},
    WarningCase{"negative_length", {"line_feature_length:=-1.0"}, {kLength}},
    WarningCase{"tolerance_at_one", {"line_feature_err_precent:=1.0"}, {kTolerance}},
    WarningCase{"tolerance_below_one", {"line_feature_err_precent:=0.999"}, {}},
    // A negative tolerance passes the correction above unchanged and falls back afterwards.
    WarningCase{"tolerance_negative", {"line_feature_err_precent:=-0.5"}, {kTolerance}},
    WarningCase{
      "both_distances_negative",
      {"feature_distance_min:=-0.5", "feature_distance_max:=-1.0"},
      {kMin, kMax, kOrder}},
    WarningCase{
      "equal_distances", {"feature_distance_min:=1.0", "feature_distance_max:=1.0"}, {kOrder}},
    WarningCase{
      "distances_half_a_millimetre_apart",
      {"feature_distance_min:=1.0", "feature_distance_max:=1.0005"},
      {kOrder}},
    WarningCase{"negative_unsafe_distance", {"unsafe_distance:=-1.0"}, {kUnsafe}},
    // NaN passes every correction above, then falls back, in the order the parameters are read.
    WarningCase{
      "nan_falls_back_after_the_corrections",
      {"unsafe_distance:=.nan", "line_feature_length:=.nan", "feature_distance_max:=-1.0"},
      {kMax, kOrder, kLengthNan, kUnsafeNan}},
    WarningCase{
      "all_at_once",
      {"line_feature_length:=-2.0",
       "line_feature_err_precent:=3.0",
       "feature_distance_min:=-1.0",
       "unsafe_distance:=-0.1"},
      {kLength, kTolerance, kMin, kUnsafe}}),
  [](const auto & param_info) { return param_info.param.name; });

}  // namespace
