// SPDX-License-Identifier: Apache-2.0

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "brinkwatch_scenes/brinkwatch_scenes.hpp"
#include "brinkwatch_scenes/laser_scan.hpp"

namespace
{

using brinkwatch_scenes::NoiseModel;
using brinkwatch_scenes::Pose2D;
using brinkwatch_scenes::ScanConfig;
using brinkwatch_scenes::World;

// With a spread of zero every range is the exact geometric distance.
constexpr NoiseModel kExact{0.0, 1};
constexpr float kInf = std::numeric_limits<float>::infinity();

/// Five beams at -90, -45, 0, 45 and 90 degrees, 0.1 to 20 m.
ScanConfig five_beams()
{
  // The fields are angle_min, increment, beam count, range_min and range_max, so the beams run
  // from -90 + 4 * 45 = 90 degrees.
  return {static_cast<float>(-M_PI / 2), static_cast<float>(M_PI / 4), 5, 0.1F, 20.0F};
}

//   wall x = 2, from y = -3 to y = 3, seen by the sensor at the origin looking along +x
TEST(CastScan, RangesAndIntensitiesOfASimpleWall)
{
  const World world{{{2.0, -3.0, 2.0, 3.0, 300.0F}}};
  const auto scan = brinkwatch_scenes::cast_scan(world, {0.0, 0.0, 0.0}, five_beams(), kExact);
  ASSERT_EQ(scan.ranges.size(), 5U);
  ASSERT_EQ(scan.intensities.size(), 5U);
  // The ±90 degree beams run parallel to the wall x = 2 and never meet it, so they report
  // +infinity.
  EXPECT_EQ(scan.ranges[0], kInf);
  // The 45 degree beams hit the wall at (2, ±2), which is 2√2 ≈ 2.828 m away.
  EXPECT_NEAR(scan.ranges[1], 2.0 * std::sqrt(2.0), 1e-5);
  EXPECT_NEAR(scan.ranges[2], 2.0, 1e-6);
  EXPECT_NEAR(scan.ranges[3], 2.0 * std::sqrt(2.0), 1e-5);
  EXPECT_EQ(scan.ranges[4], kInf);
  EXPECT_EQ(scan.intensities[0], brinkwatch_scenes::kNoReturnIntensity);
  EXPECT_EQ(scan.intensities[2], 300.0F);
}

TEST(CastScan, PoseMovesAndTurnsTheScanner)
{
  const World world{{{2.0, -1.0, 2.0, 1.0, 300.0F}}};
  // Facing -x from (4, 0.5): the wall is 2 m ahead along the middle beam.
  const auto turned = brinkwatch_scenes::cast_scan(world, {4.0, 0.5, M_PI}, five_beams(), kExact);
  EXPECT_NEAR(turned.ranges[2], 2.0, 1e-6);
  // The yaw is π, so the -90 degree beam points along +y from x = 4 and never crosses x = 2.
  EXPECT_EQ(turned.ranges[0], kInf);  // beam -90 degrees looks along +y, past the wall
  // Facing away: nothing.
  const auto away = brinkwatch_scenes::cast_scan(world, {0.0, 0.0, M_PI}, five_beams(), kExact);
  EXPECT_EQ(away.ranges[2], kInf);
}

TEST(CastScan, NearestWallWinsAndLimitsApply)
{
  // The nearer wall is listed second: the order of the walls does not matter, and the hit carries
  // that wall's intensity of 700.
  const World world{{{5.0, -1.0, 5.0, 1.0, 300.0F}, {3.0, -1.0, 3.0, 1.0, 700.0F}}};
  const auto scan = brinkwatch_scenes::cast_scan(world, {0.0, 0.0, 0.0}, five_beams(), kExact);
  EXPECT_NEAR(scan.ranges[2], 3.0, 1e-6);
  EXPECT_EQ(scan.intensities[2], 700.0F);

  ScanConfig short_range = five_beams();
  short_range.range_max = 2.5F;
  // A hit beyond range_max reads +infinity.
  EXPECT_EQ(brinkwatch_scenes::cast_scan(world, {0, 0, 0}, short_range, kExact).ranges[2], kInf);
  ScanConfig blind_near = five_beams();
  blind_near.range_min = 3.5F;
  // A hit nearer than range_min reads -infinity, which keeps it apart from +infinity for "nothing
  // in range".
  EXPECT_EQ(brinkwatch_scenes::cast_scan(world, {0, 0, 0}, blind_near, kExact).ranges[2], -kInf);
}

TEST(CastScan, NoiseIsSeededAndHasTheGivenSpread)
{
  const World world{{{2.0, -100.0, 2.0, 100.0, 300.0F}}};
  // Of the 4000 beams around the full circle, those facing the 200 m wall give well over 1000
  // hits.
  const ScanConfig config = brinkwatch_scenes::lidar_360(4000);
  const NoiseModel noise{0.01, 7};
  const auto a = brinkwatch_scenes::cast_scan(world, {0, 0, 0}, config, noise);
  const auto b = brinkwatch_scenes::cast_scan(world, {0, 0, 0}, config, noise);
  EXPECT_EQ(a.ranges, b.ranges);
  const auto c = brinkwatch_scenes::cast_scan(world, {0, 0, 0}, config, NoiseModel{0.01, 8});
  EXPECT_NE(a.ranges, c.ranges);

  const auto exact = brinkwatch_scenes::cast_scan(world, {0, 0, 0}, config, kExact);
  double sum = 0.0;
  double sum_sq = 0.0;
  std::size_t hits = 0;
  for (std::size_t i = 0; i < a.ranges.size(); ++i) {
    // Only beams that hit in the exact scan are compared. The mean error must stay near zero, and
    // its root mean square must stay near the configured 0.01.
    if (std::isfinite(exact.ranges[i])) {
      const double error = a.ranges[i] - exact.ranges[i];
      sum += error;
      sum_sq += error * error;
      ++hits;
    }
  }
  ASSERT_GT(hits, 1000U);
  EXPECT_NEAR(sum / static_cast<double>(hits), 0.0, 0.002);
  EXPECT_NEAR(std::sqrt(sum_sq / static_cast<double>(hits)), 0.01, 0.001);
}

TEST(ScanConfig, StandardScanners)
{
  const ScanConfig lidar = brinkwatch_scenes::lidar_270();
  EXPECT_EQ(lidar.beam_count, 1081U);
  EXPECT_NEAR(lidar.angle_min, -0.75 * M_PI, 1e-6);
  EXPECT_NEAR(lidar.angle_max(), 0.75 * M_PI, 1e-4);
  const ScanConfig circle = brinkwatch_scenes::lidar_360(720);
  // The last beam stops one increment short of π, so the 720 beams never sample the same direction
  // twice.
  EXPECT_NEAR(circle.angle_max() + circle.angle_increment, M_PI, 1e-5);
}

TEST(ToPoints, KeepsSamplesStrictlyInsideTheWindows)
{
  brinkwatch_scenes::SimulatedScan scan{five_beams(), {}, {}};
  scan.ranges = {5.0F, 0.0F, 10.0F, 3.0F, 3.0F, kInf};
  scan.intensities = {500.0F, 500.0F, 500.0F, 110.0F, 1000.0F, 500.0F};
  scan.ranges.push_back(std::nanf(""));
  scan.intensities.push_back(500.0F);
  auto points = brinkwatch_scenes::to_points(scan);
  // With the default windows, a range of 0, a range of 10, the intensities 110 and 1000, infinity
  // and NaN are all rejected; only beam 0 is left, and at -90 degrees it gives the point (0, -5).
  ASSERT_EQ(points.size(), 1U);
  EXPECT_NEAR(points[0].x(), 0.0, 1e-6);  // beam 0 at -90 degrees
  EXPECT_NEAR(points[0].y(), -5.0, 1e-6);

  // Missing intensities are never read.
  scan.intensities.resize(2);
  points = brinkwatch_scenes::to_points(scan, {0.0, 1e9, -1.0, 1e9});
  // With wide windows, only the two beams that still have an intensity are expected to give
  // points.
  EXPECT_EQ(points.size(), 2U);
}

TEST(Scenes, EscalatorApproachAndSettings)
{
  const brinkwatch_scenes::EscalatorSpec spec;
  const World world = brinkwatch_scenes::escalator_entrance(spec);
  ASSERT_EQ(world.walls.size(), 2U);
  EXPECT_DOUBLE_EQ(std::abs(world.walls[0].y0 - world.walls[1].y0), spec.spacing);
  EXPECT_DOUBLE_EQ(world.walls[0].x1 - world.walls[0].x0, spec.edge_length);

  const Pose2D beside = brinkwatch_scenes::beside_edge_pose(spec, 0.5);
  // The pose is 0.5 m in from the wall at y = spacing / 2, halfway along the edge.
  EXPECT_DOUBLE_EQ(spec.spacing / 2.0 - beside.y, 0.5);
  EXPECT_DOUBLE_EQ(beside.x, spec.edge_length / 2.0);

  const auto poses = brinkwatch_scenes::approach(spec, -4.0, 1.0, 11);
  ASSERT_EQ(poses.size(), 11U);
  EXPECT_DOUBLE_EQ(poses.front().x, -4.0);
  EXPECT_DOUBLE_EQ(poses.back().x, 1.0);
  // Eleven poses from -4 to 1 are 0.5 m apart, so pose 5 is at -4 + 2.5 = -1.5.
  EXPECT_DOUBLE_EQ(poses[5].x, -1.5);

  const auto defaults = brinkwatch_scenes::guardian_default_settings();
  EXPECT_EQ(defaults.line_feature_length, 10.0);
  EXPECT_EQ(defaults.unsafe_distance, 1.0);
  EXPECT_EQ(
    brinkwatch_scenes::demo_escalator().edge_length,
    brinkwatch_scenes::demo_settings().line_feature_length);
}

TEST(Scenes, WorldsCombineAndMove)
{
  World world = brinkwatch_scenes::open_room(4.0, 2.0);
  // add returns the world itself, so translate moves the room and the corridor together: the
  // room's first wall starts at (-2, -1) and moves to (-1, -3).
  world.add(brinkwatch_scenes::corridor()).translate(1.0, -2.0);
  ASSERT_EQ(world.walls.size(), 6U);
  EXPECT_DOUBLE_EQ(world.walls[0].x0, -1.0);
  EXPECT_DOUBLE_EQ(world.walls[0].y0, -3.0);
  EXPECT_DOUBLE_EQ(world.walls[5].y1, -3.5);
}

TEST(Scenes, FillLaserScan)
{
  const auto scan = brinkwatch_scenes::cast_scan(
    brinkwatch_scenes::open_room(), {0, 0, 0}, brinkwatch_scenes::lidar_270(), kExact);
  sensor_msgs::msg::LaserScan message;
  brinkwatch_scenes::fill_laser_scan(scan, message);
  EXPECT_EQ(message.ranges.size(), 1081U);
  EXPECT_EQ(message.intensities, scan.intensities);
  EXPECT_EQ(message.angle_increment, scan.config.angle_increment);
  EXPECT_EQ(message.angle_max, scan.config.angle_max());
  // The 30 m comes from the range limit of the lidar_270 config.
  EXPECT_EQ(message.range_max, 30.0F);
}

}  // namespace
