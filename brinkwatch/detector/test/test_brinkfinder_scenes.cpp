// SPDX-License-Identifier: Apache-2.0

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "brinkfinder/brinkfinder.hpp"
#include "brinkwatch_scenes/brinkwatch_scenes.hpp"

namespace
{

namespace scenes = brinkwatch_scenes;

/// Scans \p world from \p pose, filters the samples as the guardian does and runs a detector.
bool detects(
  const scenes::DetectorSettings & settings,
  const scenes::World & world,
  const scenes::Pose2D & pose,
  const scenes::ScanConfig & scanner,
  std::uint32_t seed)
{
  scenes::NoiseModel noise;
  noise.seed = seed;
  const auto scan = scenes::cast_scan(world, pose, scanner, noise);
  method::Brinkfinder detector(scenes::make_record<method::BrinkfinderParam>(settings));
  return detector.run(scenes::to_points(scan), nullptr);
}

constexpr std::uint32_t kSeeds[] = {1, 2, 3, 4, 5, 6, 7, 8};

// With the guardian's defaults the edges must be 9 to 11 m long and one centre within 1 m: the
// robot stands between the edges, halfway along, and a full-circle scan sees both end to end.
TEST(BrinkfinderScenes, EscalatorIsDetectedWithDefaultSettings)
{
  const scenes::EscalatorSpec spec;
  const auto world = scenes::escalator_entrance(spec);
  const auto settings = scenes::guardian_default_settings();
  // Much closer to an edge, or with more range noise, the beam spacing on the edge shrinks
  // below the noise and the neighbour-gap rule of the extractor starts to cut it into pieces.
  for (const double gap : {0.5, 0.7, 0.9}) {
    for (const std::uint32_t seed : kSeeds) {
      EXPECT_TRUE(detects(
        settings, world, scenes::beside_edge_pose(spec, gap), scenes::lidar_360(1440), seed))
        << "gap " << gap << " seed " << seed;
    }
  }
  // A 270 degree scanner cannot see the part of both edges behind the robot: too short.
  EXPECT_FALSE(
    detects(settings, world, scenes::beside_edge_pose(spec), scenes::lidar_270(), kSeeds[0]));
}

TEST(BrinkfinderScenes, OtherPlacesAreNotEscalators)
{
  const auto settings = scenes::guardian_default_settings();
  struct Case
  {
    std::string name;
    scenes::World world;
    scenes::Pose2D pose;
  };
  scenes::World cluttered_room = scenes::open_room();
  cluttered_room.add(scenes::clutter(11));
  const Case cases[] = {
    // Walls 3 m apart: too far apart, and seen longer than 11 m.
    {"corridor centre", scenes::corridor(), {0.0, 0.0, 0.0}},
    {"corridor near a wall", scenes::corridor(), {0.0, 1.0, 0.0}},
    {"corridor turned", scenes::corridor(), {0.0, 0.5, 1.2}},
    {"open room", scenes::open_room(), {0.0, 0.0, 0.3}},
    {"open room corner", scenes::open_room(), {5.0, 3.5, 2.0}},
    {"clutter", cluttered_room, {0.0, 0.0, 0.0}},
  };
  for (const Case & c : cases) {
    for (const auto & scanner : {scenes::lidar_360(1440), scenes::lidar_270()}) {
      for (const std::uint32_t seed : {kSeeds[0], kSeeds[1]}) {
        EXPECT_FALSE(detects(settings, c.world, c.pose, scanner, seed)) << c.name;
      }
    }
  }
}

// The detector knows geometry only: a passage whose walls have the feature's length and
// spacing is reported like an escalator.
TEST(BrinkfinderScenes, APassageShapedLikeTheFeatureIsReported)
{
  const auto settings = scenes::guardian_default_settings();
  const auto passage = scenes::corridor({1.4, 10.0, scenes::kSurfaceIntensity});
  EXPECT_TRUE(detects(settings, passage, {0.0, 0.2, 0.0}, scenes::lidar_360(1440), kSeeds[0]));
  // Walls so dark that the intensity window drops them leave nothing to detect.
  const auto dark = scenes::corridor({1.4, 10.0, 50.0F});
  EXPECT_FALSE(detects(settings, dark, {0.0, 0.2, 0.0}, scenes::lidar_360(1440), kSeeds[0]));
}

// The demonstration setup: a 270 degree scanner driving into a 3 m escalator. Far away the
// edge centres are out of reach; about half a metre before the entrance the warning comes.
TEST(BrinkfinderScenes, ApproachWithDemoSettingsWarnsBeforeTheEntrance)
{
  const auto spec = scenes::demo_escalator();
  const auto world = scenes::escalator_entrance(spec);
  const auto settings = scenes::demo_settings();
  const auto poses = scenes::approach(spec, -4.0, 0.0, 41);
  double first_warning = 1.0;
  for (const auto & pose : poses) {
    if (detects(settings, world, pose, scenes::lidar_270(), kSeeds[0])) {
      first_warning = pose.x;
      break;
    }
  }
  EXPECT_GT(first_warning, -1.0);
  EXPECT_LT(first_warning, 0.0);
  for (const auto & pose : scenes::approach(spec, -0.3, 0.0, 4)) {
    for (const std::uint32_t seed : kSeeds) {
      EXPECT_TRUE(detects(settings, world, pose, scenes::lidar_270(), seed)) << pose.x;
    }
  }
  for (const auto & pose : scenes::approach(spec, -4.0, -1.0, 4)) {
    EXPECT_FALSE(detects(settings, world, pose, scenes::lidar_270(), kSeeds[0])) << pose.x;
  }
}

}  // namespace
