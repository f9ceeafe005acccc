// SPDX-License-Identifier: Apache-2.0

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "brinkwatch/utils.hpp"

namespace
{

// Builds a scan from ranges, intensities, start angle and step. Every other field keeps its
// default.
std::shared_ptr<sensor_msgs::msg::LaserScan> make_scan(
  std::vector<float> ranges,
  std::vector<float> intensities,
  float angle_min = 0.0F,
  float angle_increment = 0.01F)
{
  auto scan = std::make_shared<sensor_msgs::msg::LaserScan>();
  scan->angle_min = angle_min;
  scan->angle_increment = angle_increment;
  scan->ranges = std::move(ranges);
  scan->intensities = std::move(intensities);
  return scan;
}

// A filter that keeps every sample, so these tests see only the conversion itself.
bool keep_all(float, float)
{
  return true;
}

TEST(ScanToPoints, EmptyScanClearsEarlierPoints)
{
  std::vector<tuw::Point2D> points{tuw::Point2D(1.0, 2.0)};
  // An empty scan still returns true and leaves the output empty, so points from an earlier call
  // never survive.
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
    points,
    keep_all);
  ASSERT_EQ(points.size(), 181U);
  // Beam 90 is at -pi/2 + 90·pi/180 = 0, which gives (2, 0). Beam 180 is at pi/2, which gives (0,
  // 2). Beam 0 is at -pi/2, which gives y = -2.
  EXPECT_NEAR(points[90].x(), 2.0, 1e-5);
  EXPECT_NEAR(points[90].y(), 0.0, 1e-5);
  EXPECT_NEAR(points[180].x(), 0.0, 1e-5);
  EXPECT_NEAR(points[180].y(), 2.0, 1e-5);
  EXPECT_NEAR(points[0].y(), -2.0, 1e-5);
}

TEST(ScanToPoints, FollowsScanOrderForNegativeIncrement)
{
  std::vector<tuw::Point2D> points;
  // Angles run 0.5, 0 and -0.5, so y falls as about 0.48, 0 and -0.48. The points keep scan order
  // and are not sorted by angle.
  utils::trans_from_scan_to_point(
    make_scan({1.0F, 1.0F, 1.0F}, {500.0F, 500.0F, 500.0F}, 0.5F, -0.5F), points, keep_all);
  ASSERT_EQ(points.size(), 3U);
  EXPECT_GT(points[0].y(), points[1].y());
  EXPECT_GT(points[1].y(), points[2].y());
}

TEST(ScanToPoints, KeepAllGivesOnePointPerRangeIncludingTheOrigin)
{
  std::vector<tuw::Point2D> points;
  // A range of 0 with intensity 0 still gives a point, at the origin, when the filter keeps it.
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
  // Only the first of three ranges has an intensity, so the filter runs once and only one point
  // results.
  ASSERT_EQ(seen.size(), 1U);
  EXPECT_EQ(seen[0].first, 1.0F);
  EXPECT_EQ(points.size(), 1U);

  // With no intensities at all, no point results, and the point from the earlier call is cleared.
  utils::trans_from_scan_to_point(make_scan({1.0F, 2.0F}, {}), points, keep_all);
  EXPECT_TRUE(points.empty());
}

TEST(ScanToPoints, FilterSeesRangeFirst)
{
  std::vector<tuw::Point2D> points;
  float seen_range = 0.0F;
  float seen_intensity = 0.0F;
  // The filter takes the range first and the intensity second. Returning false drops the sample.
  utils::trans_from_scan_to_point(make_scan({3.5F}, {42.0F}), points, [&](float r, float i) {
    seen_range = r;
    seen_intensity = i;
    return false;
  });
  EXPECT_EQ(seen_range, 3.5F);
  EXPECT_EQ(seen_intensity, 42.0F);
  EXPECT_TRUE(points.empty());
}

}  // namespace
