// SPDX-License-Identifier: Apache-2.0
// Parameter values that would switch detection off without a word: each is named at configure and
// replaced by its default, so the guardian still sees an escalator.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "guardian_tester.hpp"
#include "scans.hpp"

namespace
{

using brinkwatch_test::GuardianTester;
using rclcpp::Parameter;

// NaN fails every ordered comparison, and infinity passes any lower bound. Both therefore get
// their own cases beside the negative ones, and the expected messages print them as "nan" and
// "inf".
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One parameterized case: the overrides handed to the host, and the warnings that configure must
// log for them.
struct FallbackCase
{
  const char * name;
  // Passed to host() as given. The test appends enable_pub_exception to a copy of them.
  std::vector<Parameter> parameters;
  std::vector<std::string> warnings;  // whole messages, in the order they must appear
};

// Googletest calls this to print a case in failure output, so a failure shows the case's name and
// not its raw bytes.
void PrintTo(const FallbackCase & c, std::ostream * out)
{
  *out << c.name;
}

// The logged lines that hold "[WARN]", without their numbers, and the numbers alone.
void split_warnings(
  const std::string & log, std::vector<std::string> & messages, std::vector<int> & numbers)
{
  // Reads the log one line at a time. A line without the tag is skipped, so no info or error line
  // reaches either list.
  std::istringstream lines(log);
  const std::string tag = " [WARN] ";
  for (std::string line; std::getline(lines, line);) {
    const auto at = line.find(tag);
    if (at == std::string::npos) {
      continue;
    }
    // The number is the text before the tag. std::stoi throws when that text does not start with
    // digits, and the throw fails the test.
    numbers.push_back(std::stoi(line.substr(0, at)));
    // The message is everything after the tag, so it compares whole with the expected strings.
    messages.push_back(line.substr(at + tag.size()));
  }
}

class Fallback : public GuardianTester, public ::testing::WithParamInterface<FallbackCase>
{
};

TEST_P(Fallback, IsNamedAfterTheOtherChecksAndDetectionStaysOn)
{
  // Copied so the flag can be appended without changing the shared case.
  auto parameters = GetParam().parameters;
  parameters.emplace_back("enable_pub_exception", true);
  host(parameters);
  // Configure must still succeed, because each bad value is replaced and not rejected.
  ASSERT_TRUE(guardian->on_configure());

  std::vector<std::string> messages;
  std::vector<int> numbers;
  split_warnings(log(), messages, numbers);
  // Exact equality: no extra warning, none missing, and the order is the order of the node's
  // checks.
  EXPECT_EQ(messages, GetParam().warnings) << log();
  // Starting at 1 means zero or one warning checks nothing. Each later number must follow the one
  // before it modulo 128, so 127 followed by 0 passes.
  for (size_t i = 1; i < numbers.size(); ++i) {
    EXPECT_EQ(numbers[i], (numbers[i - 1] + 1) % 128) << "numbered like every other line\n"
                                                      << log();
  }

  activate_and_connect();
  // After the fallbacks, one scan with a nearby feature must still give a report within the wait.
  // This is what shows that detection stayed on.
  publish(brinkwatch_test::nearby_feature_scan(1, "laser"));
  EXPECT_TRUE(wait_for_reports(1)) << log();
}

// The last case gives min_length before line_feature_err_precent but expects the tolerance warning
// first, so the order of warnings follows the checks, not the overrides.
INSTANTIATE_TEST_SUITE_P(
  Settings,
  Fallback,
  ::testing::Values(
    FallbackCase{
      "nan_unsafe_distance",
      {Parameter("unsafe_distance", kNan)},
      {"SafeGuardianNode unsafe_distance nan is illegal (must be finite), set to default 1."}},
    FallbackCase{
      "nan_tolerance",
      {Parameter("line_feature_err_precent", kNan)},
      {"SafeGuardianNode line_feature_err_precent nan is illegal (must be finite), set to "
       "default 0.1."}},
    FallbackCase{
      "negative_tolerance",
      {Parameter("line_feature_err_precent", -5.0)},
      {"SafeGuardianNode line_feature_err_precent -5 is illegal (must not be negative), set to "
       "default 0.1."}},
    FallbackCase{
      "nan_min_intensity",
      {Parameter("min_intensity", kNan)},
      {"SafeGuardianNode min_intensity nan is illegal (must be finite), set to default 110."}},
    FallbackCase{
      "nan_angle_tolerance",
      {Parameter("feature_angle_sin_err", kNan)},
      {"SafeGuardianNode feature_angle_sin_err nan is illegal (must be finite), set to default "
       "0.1."}},
    FallbackCase{
      "negative_angle_tolerance",
      {Parameter("feature_angle_sin_err", -0.1)},
      {"SafeGuardianNode feature_angle_sin_err -0.1 is illegal (must not be negative), set to "
       "default 0.1."}},
    FallbackCase{
      "nan_length_and_distances",
      {Parameter("line_feature_length", kNan),
       Parameter("feature_distance_min", kInf),
       Parameter("feature_distance_max", kNan)},
      {"SafeGuardianNode line_feature_length nan is illegal (must be finite), set to default 10.",
       "SafeGuardianNode feature_distance_min inf is illegal (must be finite), set to default 0.7.",
       "SafeGuardianNode feature_distance_max nan is illegal (must be finite), set to default "
       "2.5."}},
    FallbackCase{
      "negative_extraction_values",
      {Parameter("threshold_split", -0.01), Parameter("min_length", -1.0)},
      {"SafeGuardianNode threshold_split -0.01 is illegal (must not be negative), set to default "
       "0.01.",
       "SafeGuardianNode min_length -1 is illegal (must not be negative), set to default 0.05."}},
    FallbackCase{
      "empty_intensity_window",
      {Parameter("min_intensity", 1000.0)},
      {"SafeGuardianNode min_intensity 1000 is not below max_intensity 1000, set both to default "
       "110 and 1000."}},
    FallbackCase{
      "empty_range_window",
      {Parameter("min_range", 5.0), Parameter("max_range", 5.0)},
      {"SafeGuardianNode min_range 5 is not below max_range 5, set both to default 0 and 10."}},
    FallbackCase{
      "infinite_max_range",
      {Parameter("max_range", kInf)},
      {"SafeGuardianNode max_range inf is illegal (must be finite), set to default 10."}},
    FallbackCase{
      "after_the_tolerance_correction",
      {Parameter("min_length", -1.0), Parameter("line_feature_err_precent", 3.0)},
      {"SafeGuardianNode line_feature_err_precent 3 is illegal (must be below 1.0), set to "
       "default 0.1.",
       "SafeGuardianNode min_length -1 is illegal (must not be negative), set to default 0.05."}}),
  [](const auto & param_info) { return std::string(param_info.param.name); });

// Each value is an int64 that fits no int: one past either end, the int64 minimum, and 4294967301,
// which is 2^32 + 5, so its low 32 bits read as 5.
class IntegerRange : public GuardianTester, public ::testing::WithParamInterface<int64_t>
{
};

TEST_P(IntegerRange, OverrideOutsideIntFailsConfigureWithTheValue)
{
  const int64_t value = GetParam();
  // Passed as an override, so configure itself must fail and not fall back to a default.
  host({Parameter("min_points_per_line", value)});
  EXPECT_FALSE(guardian->on_configure());
  // The error must quote the value exactly as std::to_string prints it, and appear exactly once.
  EXPECT_EQ(
    log_count(
      "[ERROR] SafeGuardianNode min_points_per_line " + std::to_string(value) +
      " is outside [-2147483648, 2147483647], configure failed."),
    1U)
    << log();
}

TEST_P(IntegerRange, HostDeclaredValueOutsideIntFailsConfigure)
{
  host({Parameter("enable_pub_exception", true)});
  rcl_interfaces::msg::ParameterDescriptor any_type;
  any_type.dynamic_typing = true;
  // Declared on the host node before configure, not passed through host(). Dynamic typing lets the
  // descriptor accept any type.
  host_node->declare_parameter("min_points_per_unit", rclcpp::ParameterValue(GetParam()), any_type);
  EXPECT_FALSE(guardian->on_configure());
  EXPECT_EQ(log_count("[ERROR] SafeGuardianNode min_points_per_unit"), 1U) << log();
  // Nothing half-built is used: the scans that arrive are refused.
  activate_and_connect();
  // A scan published after the failed configure must log a configure error and produce no report.
  publish(brinkwatch_test::nearby_feature_scan(1, "laser"));
  // Waits up to five seconds. A count of exactly 1 means one scan and one refusal.
  EXPECT_TRUE(spin_until(
    [&] { return log_count("SafeGuardianNode configure error") == 1; }, std::chrono::seconds(5)))
    << log();
  EXPECT_TRUE(reports.empty());
}

TEST_P(IntegerRange, IsRefusedWhenSet)
{
  host();
  ASSERT_TRUE(guardian->on_configure());
  // Both integer parameters are tried after a configure with defaults.
  for (const char * name : {"min_points_per_line", "min_points_per_unit"}) {
    // Setting an out-of-range value must be refused and must leave the held value at 5.
    EXPECT_FALSE(host_node->set_parameter(Parameter(name, GetParam())).successful) << name;
    EXPECT_EQ(host_node->get_parameter(name).as_int(), 5) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
  Values,
  IntegerRange,
  ::testing::Values(
    int64_t{4294967301},
    int64_t{std::numeric_limits<int>::max()} + 1,
    int64_t{std::numeric_limits<int>::min()} - 1,
    std::numeric_limits<int64_t>::min()),
  [](const auto & param_info) {
    // Googletest test names allow only letters, digits and underscores, so a leading minus becomes
    // "minus_". For example, -2147483649 names the test minus_2147483649.
    const std::string value = std::to_string(param_info.param);
    return value[0] == '-' ? "minus_" + value.substr(1) : value;
  });

class IntegerLimits : public GuardianTester
{
};

TEST_F(IntegerLimits, AreAccepted)
{
  // The ends of the int range must be accepted: INT_MAX at configure and INT_MIN set afterwards. A
  // second configure with both must pass with no error logged.
  host({Parameter("min_points_per_line", int64_t{std::numeric_limits<int>::max()})});
  ASSERT_TRUE(guardian->on_configure());
  EXPECT_TRUE(
    host_node
      ->set_parameter(Parameter("min_points_per_unit", int64_t{std::numeric_limits<int>::min()}))
      .successful);
  EXPECT_TRUE(guardian->on_configure());
  EXPECT_EQ(log_count("[ERROR]"), 0U) << log();
}

}  // namespace
