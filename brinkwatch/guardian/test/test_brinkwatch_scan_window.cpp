// SPDX-License-Identifier: Apache-2.0
// The guardian's range and intensity windows, seen through what it keeps of a scan: with `debug`
// on, the segment marker shows where the extracted wall begins and ends.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <vector>

#include "geometry_msgs/msg/point.hpp"
#include "guardian_tester.hpp"

namespace
{

using brinkwatch_test::GuardianTester;
using rclcpp::Parameter;

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A straight wall 1 m ahead, seen by 21 beams from straight ahead to 0.4 rad to the left, every
// sample inside the default windows. Its ranges grow from exactly 1 m at the first beam to the
// largest at the last, so a bound just at either end cuts off a single sample. The line extractor
// turns the kept samples into one segment from the first kept sample to the last; a dropped
// sample in the middle leaves that segment as it is.
constexpr size_t kFirst = 0;
constexpr size_t kMiddle = 10;
constexpr size_t kLast = 20;
constexpr float kIncrement = 0.02F;
constexpr float kIntensity = 500.0F;

float beam_angle(size_t index)
{
  return static_cast<float>(index) * kIncrement;
}

sensor_msgs::msg::LaserScan wall_scan()
{
  sensor_msgs::msg::LaserScan scan;
  scan.header.frame_id = "laser";
  scan.angle_min = 0.0F;
  scan.angle_increment = kIncrement;
  for (size_t i = kFirst; i <= kLast; ++i) {
    scan.ranges.push_back(static_cast<float>(1.0 / std::cos(beam_angle(i))));
    scan.intensities.push_back(kIntensity);
  }
  return scan;
}

const double kFirstRange = wall_scan().ranges[kFirst];
const double kLastRange = wall_scan().ranges[kLast];

using ScanChange = std::function<void(sensor_msgs::msg::LaserScan &)>;

ScanChange unchanged()
{
  return [](sensor_msgs::msg::LaserScan &) {};
}

ScanChange range_of(size_t index, float range)
{
  return [index, range](sensor_msgs::msg::LaserScan & scan) { scan.ranges[index] = range; };
}

ScanChange intensity_of(size_t index, float intensity)
{
  return
    [index, intensity](sensor_msgs::msg::LaserScan & scan) { scan.intensities[index] = intensity; };
}

ScanChange intensities_only_for(size_t samples)
{
  return [samples](sensor_msgs::msg::LaserScan & scan) { scan.intensities.resize(samples); };
}

/// First and last wall sample that the guardian keeps.
struct Kept
{
  size_t first;
  size_t last;
};

struct WindowCase
{
  const char * name;
  std::vector<Parameter> bounds;  // on top of the defaults
  ScanChange change;              // applied to the wall scan
  std::optional<Kept> kept;       // empty: nothing is kept
};

void PrintTo(const WindowCase & c, std::ostream * out)
{
  *out << c.name;
}

/// Checks that `marker` holds exactly the wall segment between the samples in `kept`.
void expect_wall_segment(
  const visualization_msgs::msg::Marker & marker, const std::optional<Kept> & kept)
{
  ASSERT_EQ(marker.id, 1) << "the segment marker";
  if (!kept) {
    EXPECT_TRUE(marker.points.empty()) << "no sample kept, no segment";
    return;
  }
  ASSERT_EQ(marker.points.size(), 2U) << "one segment along the wall";
  for (const auto & [point, index] :
       {std::pair{marker.points[0], kept->first}, std::pair{marker.points[1], kept->last}}) {
    EXPECT_NEAR(point.x, 1.0, 1e-5) << "sample " << index;
    EXPECT_NEAR(point.y, std::tan(beam_angle(index)), 1e-5) << "sample " << index;
  }
}

class WallScans : public GuardianTester
{
protected:
  /// Hosts a guardian with `bounds`, sends it the changed wall and returns its segment marker.
  std::optional<visualization_msgs::msg::Marker> segments_of(
    std::vector<Parameter> bounds, const ScanChange & change)
  {
    bounds.emplace_back("debug", true);
    host(bounds);
    if (!guardian->on_configure()) {
      return std::nullopt;
    }
    return send_wall(change);
  }

  std::optional<visualization_msgs::msg::Marker> send_wall(const ScanChange & change)
  {
    markers.clear();
    activate_and_connect(true);
    auto scan = wall_scan();
    change(scan);
    publish(scan);
    if (!wait_for_markers(1)) {
      return std::nullopt;
    }
    return markers.front();
  }
};

class ScanWindow : public WallScans, public ::testing::WithParamInterface<WindowCase>
{
};

TEST_P(ScanWindow, KeepsOnlySamplesStrictlyInsideBothWindows)
{
  const auto & c = GetParam();
  const auto segments = segments_of(c.bounds, c.change);
  ASSERT_TRUE(segments.has_value()) << log();
  expect_wall_segment(*segments, c.kept);
}

INSTANTIATE_TEST_SUITE_P(
  Samples,
  ScanWindow,
  ::testing::Values(
    WindowCase{"whole_wall", {}, unchanged(), Kept{kFirst, kLast}},
    // Intensity against the default window, 110 < intensity < 1000.
    WindowCase{"intensity_at_min", {}, intensity_of(kFirst, 110.0F), Kept{1, kLast}},
    WindowCase{
      "intensity_just_above_min",
      {},
      intensity_of(kFirst, std::nextafter(110.0F, kInf)),
      Kept{kFirst, kLast}},
    WindowCase{"intensity_at_max", {}, intensity_of(kFirst, 1000.0F), Kept{1, kLast}},
    WindowCase{
      "intensity_just_below_max",
      {},
      intensity_of(kFirst, std::nextafter(1000.0F, 0.0F)),
      Kept{kFirst, kLast}},
    WindowCase{"intensity_nan", {}, intensity_of(kFirst, kNan), Kept{1, kLast}},
    WindowCase{"intensity_inf", {}, intensity_of(kFirst, kInf), Kept{1, kLast}},
    WindowCase{"intensity_negative_inf", {}, intensity_of(kFirst, -kInf), Kept{1, kLast}},
    // Range against the default window, 0 < range < 10.
    WindowCase{"range_zero", {}, range_of(kFirst, 0.0F), Kept{1, kLast}},
    WindowCase{"range_negative", {}, range_of(kMiddle, -1.0F), Kept{kFirst, kLast}},
    WindowCase{"range_at_max", {}, range_of(kMiddle, 10.0F), Kept{kFirst, kLast}},
    WindowCase{"range_nan", {}, range_of(kMiddle, kNan), Kept{kFirst, kLast}},
    WindowCase{"range_inf", {}, range_of(kMiddle, kInf), Kept{kFirst, kLast}},
    WindowCase{"range_negative_inf", {}, range_of(kMiddle, -kInf), Kept{kFirst, kLast}},
    // Range bounds set at the wall's ends; the bounds are doubles and a float sample may
    // lie between two of them.
    WindowCase{
      "range_at_min_range", {Parameter("min_range", kFirstRange)}, unchanged(), Kept{1, kLast}},
    WindowCase{
      "range_just_above_min_range",
      {Parameter("min_range", std::nextafter(kFirstRange, 0.0))},
      unchanged(),
      Kept{kFirst, kLast}},
    WindowCase{
      "range_at_max_range",
      {Parameter("max_range", kLastRange)},
      unchanged(),
      Kept{kFirst, kLast - 1}},
    WindowCase{
      "range_just_below_max_range",
      {Parameter("max_range", std::nextafter(kLastRange, 10.0))},
      unchanged(),
      Kept{kFirst, kLast}},
    // Intensity bounds moved onto the wall's intensity.
    WindowCase{
      "intensity_at_moved_min",
      {Parameter("min_intensity", double{kIntensity})},
      unchanged(),
      std::nullopt},
    WindowCase{
      "intensity_just_above_moved_min",
      {Parameter("min_intensity", std::nextafter(double{kIntensity}, 0.0))},
      unchanged(),
      Kept{kFirst, kLast}},
    WindowCase{
      "intensity_at_moved_max",
      {Parameter("max_intensity", double{kIntensity})},
      unchanged(),
      std::nullopt},
    // A window left empty would drop every sample; it falls back to the default window.
    WindowCase{
      "intensity_window_inverted",
      {Parameter("min_intensity", 1000.0), Parameter("max_intensity", 110.0)},
      unchanged(),
      Kept{kFirst, kLast}},
    WindowCase{
      "range_window_empty",
      {Parameter("min_range", 5.0), Parameter("max_range", 5.0)},
      unchanged(),
      Kept{kFirst, kLast}},
    // A sample needs an intensity to be judged.
    WindowCase{"no_intensity_for_the_last", {}, intensities_only_for(kLast), Kept{0, kLast - 1}},
    WindowCase{"no_intensities", {}, intensities_only_for(0), std::nullopt}),
  [](const auto & param_info) { return param_info.param.name; });

TEST_F(WallScans, NewBoundsApplyFromTheScanAfterTheNextConfigure)
{
  const auto before = segments_of({}, unchanged());
  ASSERT_TRUE(before.has_value()) << log();
  expect_wall_segment(*before, Kept{kFirst, kLast});

  ASSERT_TRUE(guardian->on_deactivate());
  ASSERT_TRUE(host_node->set_parameter(Parameter("min_range", kFirstRange)).successful);
  ASSERT_TRUE(guardian->on_configure());
  const auto after = send_wall(unchanged());
  ASSERT_TRUE(after.has_value()) << log();
  expect_wall_segment(*after, Kept{1, kLast});
}

}  // namespace
