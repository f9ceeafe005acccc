#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "brinkwatch/utils.hpp"

namespace {

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

std::shared_ptr<sensor_msgs::msg::LaserScan> make_scan(
    std::vector<float> ranges, std::vector<float> intensities, float angle_min = 0.0F,
    float angle_increment = 0.01F)
{
  auto scan = std::make_shared<sensor_msgs::msg::LaserScan>();
  scan->angle_min = angle_min;
  scan->angle_increment = angle_increment;
  scan->ranges = std::move(ranges);
  scan->intensities = std::move(intensities);
  return scan;
}

// The guardian's window with its default bounds: 110 < intensity < 1000, 0 < range < 10.
bool default_window(float range, float intensity)
{
  return intensity > 110.0 && intensity < 1000.0 && range > 0.0 && range < 10.0;
}

bool keep_all(float, float) { return true; }

struct WindowCase
{
  const char * name;
  float range;
  float intensity;
  bool kept;
};

class DefaultWindow : public ::testing::TestWithParam<WindowCase>
{
};

TEST_P(DefaultWindow, KeepsOnlySamplesStrictlyInsideBothWindows)
{
  const auto & c = GetParam();
  std::vector<tuw::Point2D> points;
  utils::trans_from_scan_to_point(make_scan({c.range}, {c.intensity}), points, default_window);
  EXPECT_EQ(points.size(), c.kept ? 1U : 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, DefaultWindow,
    ::testing::Values(
        WindowCase{"inside", 5.0F, 500.0F, true}, WindowCase{"range_zero", 0.0F, 500.0F, false},
        WindowCase{"range_at_max", 10.0F, 500.0F, false},
        WindowCase{"range_just_below_max", 9.999F, 500.0F, true},
        WindowCase{"intensity_at_min", 5.0F, 110.0F, false},
        WindowCase{"intensity_at_max", 5.0F, 1000.0F, false},
        WindowCase{"intensity_just_above_min", 5.0F, 110.01F, true},
        WindowCase{"range_nan", kNan, 500.0F, false}, WindowCase{"range_inf", kInf, 500.0F, false},
        WindowCase{"range_negative_inf", -kInf, 500.0F, false},
        WindowCase{"intensity_nan", 5.0F, kNan, false},
        WindowCase{"intensity_inf", 5.0F, kInf, false}),
    [](const auto & param_info) { return param_info.param.name; });

TEST(ScanToPoints, EmptyScanClearsEarlierPoints)
{
  std::vector<tuw::Point2D> points{tuw::Point2D(1.0, 2.0)};
  EXPECT_TRUE(utils::trans_from_scan_to_point(make_scan({}, {}), points, keep_all));
  EXPECT_TRUE(points.empty());
}

TEST(ScanToPoints, PointsLieAlongTheirBeams)
{
  // Beam 90 of a scan starting at -pi/2 in steps of one degree looks straight ahead, beam 180
  // looks to the left.
  std::vector<float> ranges(181, 2.0F);
  std::vector<float> intensities(181, 500.0F);
  std::vector<tuw::Point2D> points;
  utils::trans_from_scan_to_point(
      make_scan(ranges, intensities, static_cast<float>(-M_PI / 2), static_cast<float>(M_PI / 180)),
      points, keep_all);
  ASSERT_EQ(points.size(), 181U);
  EXPECT_NEAR(points[90].x(), 2.0, 1e-5);
  EXPECT_NEAR(points[90].y(), 0.0, 1e-5);
  EXPECT_NEAR(points[180].x(), 0.0, 1e-5);
  EXPECT_NEAR(points[180].y(), 2.0, 1e-5);
  EXPECT_NEAR(points[0].y(), -2.0, 1e-5);
}

TEST(ScanToPoints, FollowsScanOrderForNegativeIncrement)
{
  std::vector<tuw::Point2D> points;
  utils::trans_from_scan_to_point(
      make_scan({1.0F, 1.0F, 1.0F}, {500.0F, 500.0F, 500.0F}, 0.5F, -0.5F), points, keep_all);
  ASSERT_EQ(points.size(), 3U);
  EXPECT_GT(points[0].y(), points[1].y());
  EXPECT_GT(points[1].y(), points[2].y());
}

TEST(ScanToPoints, KeepAllGivesOnePointPerRangeIncludingTheOrigin)
{
  std::vector<tuw::Point2D> points;
  utils::trans_from_scan_to_point(make_scan({0.0F, 1.0F}, {0.0F, 0.0F}), points, keep_all);
  ASSERT_EQ(points.size(), 2U);
  EXPECT_EQ(points[0].x(), 0.0);
  EXPECT_EQ(points[0].y(), 0.0);
}

TEST(ScanToPoints, SamplesWithoutIntensityAreDroppedUnjudged)
{
  // Three ranges but one intensity: only the first sample can be judged, and the filter must
  // never see a value read past the intensities.
  std::vector<std::pair<float, float>> seen;
  std::vector<tuw::Point2D> points;
  utils::trans_from_scan_to_point(
      make_scan({1.0F, 2.0F, 3.0F}, {500.0F}), points, [&seen](float r, float i) {
        seen.emplace_back(r, i);
        return true;
      });
  ASSERT_EQ(seen.size(), 1U);
  EXPECT_EQ(seen[0].first, 1.0F);
  EXPECT_EQ(points.size(), 1U);

  utils::trans_from_scan_to_point(make_scan({1.0F, 2.0F}, {}), points, keep_all);
  EXPECT_TRUE(points.empty());
}

TEST(ScanToPoints, FilterSeesRangeFirst)
{
  std::vector<tuw::Point2D> points;
  float seen_range = 0.0F;
  float seen_intensity = 0.0F;
  utils::trans_from_scan_to_point(make_scan({3.5F}, {42.0F}), points, [&](float r, float i) {
    seen_range = r;
    seen_intensity = i;
    return false;
  });
  EXPECT_EQ(seen_range, 3.5F);
  EXPECT_EQ(seen_intensity, 42.0F);
  EXPECT_TRUE(points.empty());
}

TEST(ScanToPoints, EmptyWindowKeepsNothing)
{
  std::vector<tuw::Point2D> points;
  const auto inverted = [](float r, float i) {
    return i > 1000.0 && i < 110.0 && r > 0.0 && r < 10.0;
  };
  utils::trans_from_scan_to_point(make_scan({5.0F, 6.0F}, {500.0F, 500.0F}), points, inverted);
  EXPECT_TRUE(points.empty());
}

}  // namespace
