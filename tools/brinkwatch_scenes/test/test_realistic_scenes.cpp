// SPDX-License-Identifier: Apache-2.0

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "brinkwatch_scenes/brinkwatch_scenes.hpp"

namespace
{

namespace scenes = brinkwatch_scenes;

/// A wall across the view at x = \p distance, wide enough to fill a 270 degree scanner's front.
scenes::World wall_ahead(double distance, float dropout = 0.0F)
{
  // The wall runs from (distance, -50) to (distance, 50) with surface intensity 500, which is the
  // value the intensity test expects from a beam straight ahead; `dropout` is the wall's own
  // chance of losing a beam.
  return scenes::World{{{distance, -50.0, distance, 50.0, 500.0F, dropout}}};
}

/// Spread of the ranges of the beams within 10 degrees of straight ahead around the truth.
double spread_ahead(const scenes::SimulatedScan & scan, double truth)
{
  // Root mean square of the error. Each range is projected onto x with cos(angle), so every beam
  // is compared with the wall distance: a beam 10 degrees off a wall at 2 m reads about 2.031 m,
  // and 2.031 * cos(10°) gives back 2.0.
  double sum = 0.0;
  std::size_t count = 0;
  for (std::size_t i = 0; i < scan.ranges.size(); ++i) {
    const double angle =
      scan.config.angle_min + static_cast<double>(i) * scan.config.angle_increment;
    // Beams without a finite return are left out of the sum and the count. For the 0.25 degree
    // scanner the window keeps about 81 beams, 40 on each side of straight ahead.
    if (std::abs(angle) > 10.0 * M_PI / 180.0 || !std::isfinite(scan.ranges[i])) {
      continue;
    }
    const double error = scan.ranges[i] * std::cos(angle) - truth;
    sum += error * error;
    ++count;
  }
  return std::sqrt(sum / static_cast<double>(count));
}

// Beams that returned anything: infinities and NaN are not counted.
std::size_t returns(const scenes::SimulatedScan & scan)
{
  std::size_t count = 0;
  for (const float r : scan.ranges) {
    count += std::isfinite(r) ? 1U : 0U;
  }
  return count;
}

TEST(SensorModel, ClassesHaveTheirBeamLayouts)
{
  struct Case
  {
    scenes::SensorModel model;
    std::uint32_t beams;
    double step_degrees;
  };
  const Case cases[] = {
    {scenes::scanner_270_1081(), 1081, 0.25},
    {scenes::scanner_360_720(), 720, 0.5},
    {scenes::scanner_360_360(), 360, 1.0},
  };
  for (const Case & c : cases) {
    EXPECT_EQ(c.model.scan.beam_count, c.beams) << c.model.name;
    EXPECT_NEAR(c.model.scan.angle_increment * 180.0 / M_PI, c.step_degrees, 1e-5) << c.model.name;
    // The last argument of sense is the noise seed. A wall 2 m ahead must still give exactly one
    // range and one intensity per beam.
    const auto scan = scenes::sense(wall_ahead(2.0), {0.0, 0.0, 0.0}, c.model, 1);
    EXPECT_EQ(scan.ranges.size(), c.beams);
    EXPECT_EQ(scan.intensities.size(), c.beams);
  }
  // The table above must cover every class that scanner_classes lists.
  EXPECT_EQ(scenes::scanner_classes().size(), 3U);
}

TEST(SensorModel, SameSeedSameScanOtherSeedOtherNoise)
{
  const auto model = scenes::scanner_270_1081(0.02);
  const auto world = scenes::entrance_world(scenes::random_entrance(3));
  const scenes::Pose2D pose{-2.0, 0.1, 0.0};
  const auto a = scenes::sense(world, pose, model, 7);
  const auto b = scenes::sense(world, pose, model, 7);
  const auto c = scenes::sense(world, pose, model, 8);
  EXPECT_EQ(a.ranges.size(), b.ranges.size());
  for (std::size_t i = 0; i < a.ranges.size(); ++i) {
    // Beams where both scans have no finite return are skipped, because NaN never compares equal
    // even between identical scans. Where either scan has a finite range, the two must match
    // exactly.
    if (std::isfinite(a.ranges[i]) || std::isfinite(b.ranges[i])) {
      ASSERT_EQ(a.ranges[i], b.ranges[i]) << i;
    }
  }
  EXPECT_NE(a.ranges, c.ranges);
}

// sigma(r) = sigma0 (1 + r / 10): twice as much noise at 10 m as at the sensor.
TEST(SensorModel, RangeNoiseGrowsWithRange)
{
  // The base spread is 0.02. Dropouts and mixed pixels are turned off so that every beam ahead
  // hits the wall and only the noise is measured.
  auto model = scenes::scanner_270_1081(0.02);
  model.dropout = 0.0;
  model.mixed_pixel = 0.0;
  struct Case
  {
    double distance;
    double sigma;
  };
  // Each sigma comes from 0.02 * (1 + d / 10): 1 m gives 0.022, 5 m gives 0.03 and 9 m gives
  // 0.038.
  for (const Case c : {Case{1.0, 0.022}, Case{5.0, 0.03}, Case{9.0, 0.038}}) {
    double spread = 0.0;
    // The spread of one scan is itself noisy, so the mean over 20 seeds is checked. It must fall
    // within 15%, for example 0.03 ± 0.0045 at 5 m.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
      spread +=
        spread_ahead(scenes::sense(wall_ahead(c.distance), {0, 0, 0}, model, seed), c.distance);
    }
    EXPECT_NEAR(spread / 20.0, c.sigma, 0.15 * c.sigma) << c.distance;
  }
  // With no range noise the projected ranges must match the wall up to float rounding.
  model.range_sigma = 0.0;
  EXPECT_LT(spread_ahead(scenes::sense(wall_ahead(3.0), {0, 0, 0}, model, 1), 3.0), 1e-5);
}

TEST(SensorModel, DropoutsFollowScannerSurfaceAndIncidence)
{
  // Each source of dropout is switched on alone, so that the fraction of lost beams can be traced
  // to it.
  auto model = scenes::scanner_360_720();
  model.mixed_pixel = 0.0;
  model.grazing_dropout = 0.0;
  model.dropout = 0.0;
  // A closed box: every beam hits a wall.
  const scenes::World box = scenes::open_room(4.0, 4.0);
  // The room spans -2..2 around the sensor, so all 720 beams return something when no dropout is
  // set.
  EXPECT_EQ(returns(scenes::sense(box, {0.0, 0.0, 0.3}, model, 1)), 720U);
  model.dropout = 0.1;
  // A dropout of 0.1 should lose about 72 of 720 beams. The tolerance of 0.04 accepts roughly 43
  // to 100 lost beams.
  const double lost =
    720.0 - static_cast<double>(returns(scenes::sense(box, {0, 0, 0.3}, model, 1)));
  EXPECT_NEAR(lost / 720.0, 0.1, 0.04);

  model.dropout = 0.0;
  scenes::World shiny = box;
  for (auto & wall : shiny.walls) {
    wall.dropout = 0.5F;
  }
  // A per-wall dropout of 0.5 on every wall should lose about 360 beams, accepting roughly 302 to
  // 418.
  const double shiny_lost =
    720.0 - static_cast<double>(returns(scenes::sense(shiny, {0, 0, 0}, model, 2)));
  EXPECT_NEAR(shiny_lost / 720.0, 0.5, 0.08);

  // Beams that graze a long wall (beside the sensor, far along it) are lost more often.
  model.grazing_dropout = 1.0;
  // The wall runs 0.3 m to the sensor's left along y = 0.3, so beams at positive angles meet it at
  // an angle of |90° - angle| from its normal.
  const scenes::World long_wall{{{-40.0, 0.3, 40.0, 0.3, 500.0F}}};
  const auto scan = scenes::sense(long_wall, {0.0, 0.0, 0.0}, model, 3);
  // With grazing_dropout at 1.0, beams farther from the normal than this angle must always be
  // lost, and beams closer to it must always return. A band of 0.02 rad on either side of the
  // threshold is left unchecked.
  const double graze = std::acos(model.grazing_incidence_cos);  // angle from the normal
  for (std::size_t i = 0; i < scan.ranges.size(); ++i) {
    const double angle =
      scan.config.angle_min + static_cast<double>(i) * scan.config.angle_increment;
    if (angle <= 0.0) {
      continue;  // looking away from the wall
    }
    const double from_normal = std::abs(M_PI / 2.0 - angle);
    if (from_normal > graze + 0.02) {
      EXPECT_FALSE(std::isfinite(scan.ranges[i])) << angle;
    } else if (from_normal < graze - 0.02) {
      EXPECT_TRUE(std::isfinite(scan.ranges[i])) << angle;
    }
  }
}

TEST(SensorModel, MixedPixelsLieBetweenForegroundAndBackground)
{
  auto model = scenes::scanner_270_1081();
  model.dropout = 0.0;
  model.mixed_pixel = 1.0;
  // A post 1 m ahead in front of a wall at 3 m.
  scenes::World world = wall_ahead(3.0);
  world.walls.push_back({1.0, -0.2, 1.0, 0.2, 500.0F});
  const auto scan = scenes::sense(world, {0.0, 0.0, 0.0}, model, 4);
  std::size_t between = 0;
  for (const float r : scan.ranges) {
    // Multiplying by zero gives NaN for infinity and for NaN, so this keeps only finite ranges.
    // The post spans about ±11.3 degrees, so its own ranges stay below 1.02 m and the wall's stay
    // at or above 3 m; anything in between must be a mixed pixel.
    between += (r > 1.05F && r < 2.95F && r * 0.0F == 0.0F) ? 1U : 0U;
  }
  // One beam at each side of the post, never more.
  EXPECT_GE(between, 1U);
  // A mixed pixel can only come from the beams crossing the two edges of the post.
  EXPECT_LE(between, 2U);
  model.mixed_pixel = 0.0;
  const auto clean = scenes::sense(world, {0.0, 0.0, 0.0}, model, 4);
  for (const float r : clean.ranges) {
    // Without mixed pixels, no beam may land in the gap between post and wall.
    EXPECT_FALSE(r > 1.05F && r < 2.5F) << r;
  }
}

TEST(SensorModel, IntensityComesFromTheSurfaceAndWeakensWhenGrazing)
{
  auto model = scenes::scanner_270_1081();
  model.dropout = 0.0;
  model.grazing_dropout = 0.0;
  // Spread and dropouts are turned off so that the intensity depends only on the surface and the
  // angle of incidence.
  model.intensity_spread = 0.0;
  const auto scan = scenes::sense(wall_ahead(2.0), {0.0, 0.0, 0.0}, model, 1);
  // The beams run from -135 degrees in 0.25 degree steps, so beam 540 lies at -135 + 540 * 0.25 =
  // 0 degrees.
  const std::size_t ahead = 540;  // beam 540 of 1081 looks straight ahead
  EXPECT_NEAR(scan.intensities[ahead], 500.0F, 0.5F);
  // At 4 beams per degree, 280 beams further on is 70 degrees. That beam hits the wall at y ≈ 5.5,
  // which is still on it, and its intensity must lie between 300 and 400.
  const std::size_t steep = 540 + 4 * 70;  // 70 degrees off the normal
  EXPECT_LT(scan.intensities[steep], 0.8F * 500.0F);
  EXPECT_GE(scan.intensities[steep], 0.6F * 500.0F);
}

// The entrance as a low scanner sees it: two skirts 1.0 to 1.6 m apart, a few metres long, the
// first step 0.3 to 0.7 m past their fronts.
TEST(Entrance, RandomSpecsStayInTheirRanges)
{
  std::size_t down = 0;
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    const auto spec = scenes::random_entrance(seed, seed % 2 == 0);
    EXPECT_GE(spec.spacing, 1.0);
    EXPECT_LE(spec.spacing, 1.6);
    EXPECT_GE(spec.first_step, 0.3);
    EXPECT_LE(spec.first_step, 0.7);
    // The visible part must reach at least 0.5 m past the first step, and stay below 3.5 m.
    EXPECT_GT(spec.visible_length, spec.first_step + 0.5);
    EXPECT_LT(spec.visible_length, 3.5);
    down += spec.down ? 1U : 0U;
    const auto world = scenes::entrance_world(spec);
    EXPECT_GE(world.walls.size(), 14U);
  }
  // Over 200 seeds both directions must occur, each in roughly half the specs, give or take 40.
  EXPECT_GT(down, 60U);
  EXPECT_LT(down, 140U);
}

TEST(Entrance, UpEscalatorsCloseTheViewWithARiserDownOnesDoNot)
{
  auto spec = scenes::random_entrance(5);
  auto model = scenes::scanner_270_1081();
  model.dropout = 0.0;
  model.mixed_pixel = 0.0;
  // People, pillars and the twin escalator are removed, so that the beam straight ahead sees only
  // the escalator.
  spec.people = 0;
  spec.pillars = 0;
  spec.twin = false;
  for (const bool down : {true, false}) {
    spec.down = down;
    const auto scan = scenes::sense(scenes::entrance_world(spec), {-1.0, 0.0, 0.0}, model, 1);
    const float ahead = scan.ranges[540];
    if (down) {
      // Going down, the straight-ahead beam either returns nothing or hits something more than 0.5
      // m beyond the end of the visible length.
      EXPECT_FALSE(std::isfinite(ahead) && ahead < 1.0F + spec.visible_length + 0.5F) << ahead;
    } else {
      // Going up, the riser ends the view: the sensor stands 1 m before x = 0, so the range is 1 +
      // visible_length.
      EXPECT_NEAR(ahead, 1.0 + spec.visible_length, 0.01);
    }
  }
}

TEST(Entrance, DrivesEndOnTheFirstStepOrPassIt)
{
  const auto spec = scenes::random_entrance(9);
  const auto drives = scenes::entrance_drives(spec, 9);
  ASSERT_EQ(drives.size(), 5U);
  for (const auto & drive : drives) {
    // Each pose has its own remaining distance.
    ASSERT_EQ(drive.poses.size(), drive.distance_left.size()) << drive.kind;
    ASSERT_GT(drive.poses.size(), 60U) << drive.kind;
    if (!drive.toward_hazard) {
      for (const auto & pose : drive.poses) {
        EXPECT_GT(scenes::distance_to_edges(spec, pose), 0.3) << drive.kind;
      }
      continue;
    }
    // Drives toward the hazard start 4 m from the first step and end exactly on it.
    EXPECT_NEAR(drive.distance_left.front(), 4.0, 1e-9) << drive.kind;
    EXPECT_NEAR(drive.distance_left.back(), 0.0, 1e-9) << drive.kind;
    EXPECT_NEAR(drive.poses.back().x, spec.first_step, 1e-9) << drive.kind;
    // Through the entrance between the newels, not through a balustrade.
    for (const auto & pose : drive.poses) {
      if (pose.x > -0.1) {
        // Past x = -0.1 the path must keep 0.1 m inside the newels; with a spacing of 1.2, for
        // example, that means |y| < 0.5.
        EXPECT_LT(std::abs(pose.y), spec.spacing / 2.0 - 0.1) << drive.kind;
      }
    }
  }
}

}  // namespace
