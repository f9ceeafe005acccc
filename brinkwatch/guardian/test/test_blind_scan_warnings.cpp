// SPDX-License-Identifier: Apache-2.0
// Which scans leave the guardian blind, how that is worded, and how often it is said.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "blind_scan_warnings.hpp"

namespace
{

using namespace std::chrono_literals;
using safe_guardian::BlindScanWarnings;
using Scan = sensor_msgs::msg::LaserScan;

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A scan that leaves nothing blind: every range 2, every intensity 500, one intensity per range
// and finite angles; each case changes one thing in it.
Scan whole_scan(size_t samples)
{
  Scan scan;
  scan.angle_min = -1.0F;
  scan.angle_increment = 0.01F;
  scan.ranges.assign(samples, 2.0F);
  scan.intensities.assign(samples, 500.0F);
  return scan;
}

// A case gives the test's name, the change to the whole scan and the warnings expected, in their
// order.
struct BlindCase
{
  const char * name;
  std::function<void(Scan &)> change;
  std::vector<std::string> warnings;
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const BlindCase & c, std::ostream * out)
{
  *out << c.name;
}

class Blindness : public ::testing::TestWithParam<BlindCase>
{
};

TEST_P(Blindness, IsNamedAtTheFirstScan)
{
  // 1081 samples fix the counts in the expected texts: resize(540) leaves 1081 - 540 = 541 samples
  // without an intensity.
  Scan scan = whole_scan(1081);
  GetParam().change(scan);
  // A new BlindScanWarnings, so each warning is due at its first scan and no throttle hides it.
  BlindScanWarnings warnings;
  EXPECT_EQ(warnings.due(scan), GetParam().warnings);
}

// A scan with two causes gets both warnings in a fixed order: 10 intensities for 1081 ranges first
// names the 1071 samples dropped, then the NaNs.
INSTANTIATE_TEST_SUITE_P(
  Scans,
  Blindness,
  ::testing::Values(
    BlindCase{"whole", [](Scan &) {}, {}},
    BlindCase{
      "no_ranges",
      [](Scan & s) {
        // With no ranges at all nothing is expected, even with a NaN angle_min: no sample needs a
        // direction.
        s.ranges.clear();
        s.intensities.clear();
        s.angle_min = kNan;
      },
      {}},
    BlindCase{"more_intensities_than_ranges", [](Scan & s) { s.intensities.push_back(1.0F); }, {}},
    BlindCase{
      "some_nan_intensities",
      [](Scan & s) {
        // All but the last intensity are NaN; one real intensity is enough for no warning.
        s.intensities.assign(s.intensities.size() - 1, kNan);
        s.intensities.push_back(500.0F);
      },
      {}},
    BlindCase{
      "no_intensities",
      [](Scan & s) { s.intensities.clear(); },
      {"scan has 0 intensities for 1081 ranges: every sample is dropped"}},
    BlindCase{
      "too_few_intensities",
      [](Scan & s) { s.intensities.resize(540); },
      {"scan has 540 intensities for 1081 ranges: 541 samples are dropped"}},
    BlindCase{
      "only_nan_intensities",
      [](Scan & s) { s.intensities.assign(s.intensities.size(), kNan); },
      {"scan has only NaN intensities: every sample is dropped"}},
    BlindCase{
      "nan_beyond_the_ranges_do_not_count",
      [](Scan & s) {
        // Only the first three intensities pair with ranges; the 500 lies beyond them, so the scan
        // still has only NaN intensities.
        s.ranges.resize(3);
        s.intensities = {kNan, kNan, kNan, 500.0F};
      },
      {"scan has only NaN intensities: every sample is dropped"}},
    BlindCase{
      "too_few_and_those_nan",
      [](Scan & s) { s.intensities.assign(10, kNan); },
      {"scan has 10 intensities for 1081 ranges: 1071 samples are dropped",
       "scan has only NaN intensities: every sample is dropped"}},
    BlindCase{
      "nan_angle_min",
      [](Scan & s) { s.angle_min = kNan; },
      {"scan has angle_min nan and angle_increment 0.01: no sample has a direction"}},
    BlindCase{
      "nan_angle_increment",
      [](Scan & s) { s.angle_increment = kNan; },
      {"scan has angle_min -1 and angle_increment nan: no sample has a direction"}},
    BlindCase{
      "infinite_angle_increment",
      [](Scan & s) { s.angle_increment = -kInf; },
      {"scan has angle_min -1 and angle_increment -inf: no sample has a direction"}}),
  [](const auto & param_info) { return std::string(param_info.param.name); });

TEST(BlindScanWarnings, EachCauseIsNamedAtMostOncePerIntervalWithWhatWentUnmentioned)
{
  // Starts an hour past the clock's epoch; the clock handed in returns now and counts how often it
  // is read.
  auto now = std::chrono::steady_clock::time_point{} + 1h;
  size_t clock_reads = 0;
  BlindScanWarnings warnings(10s, [&] {
    ++clock_reads;
    return now;
  });
  Scan no_intensities = whole_scan(100);
  no_intensities.intensities.clear();
  Scan no_angles = whole_scan(100);
  no_angles.angle_min = kNan;

  // At 0 s the first scan of a cause warns at once.
  EXPECT_EQ(warnings.due(no_intensities).size(), 1U);
  now += 1s;
  // At 1 s the same cause is held back, the first scan gone unmentioned.
  EXPECT_TRUE(warnings.due(no_intensities).empty());
  // Another cause has its own throttle.
  EXPECT_EQ(warnings.due(no_angles).size(), 1U);
  // At 9 s both causes are still within their 10 s intervals, so both are held back.
  now += 8s;
  EXPECT_TRUE(warnings.due(no_intensities).empty());
  EXPECT_TRUE(warnings.due(no_angles).empty());
  // At 10 s the interval of no_intensities is up; the scans held back at 1 s and 9 s are named as
  // 2 more.
  now += 1s;
  EXPECT_EQ(
    warnings.due(no_intensities),
    std::vector<std::string>{"scan has 0 intensities for 100 ranges: every sample is dropped (2 "
                             "more such scans since the last warning)"});
  // At 11 s no_intensities is held back again, while no_angles, first named at 1 s, has reached
  // its own 10 s.
  now += 1s;
  EXPECT_TRUE(warnings.due(no_intensities).empty());
  EXPECT_EQ(warnings.due(no_angles).size(), 1U);

  // A whole scan costs no clock read.
  const size_t reads = clock_reads;
  EXPECT_TRUE(warnings.due(whole_scan(100)).empty());
  EXPECT_EQ(clock_reads, reads);
}

}  // namespace
