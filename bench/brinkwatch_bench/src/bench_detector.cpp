// SPDX-License-Identifier: Apache-2.0
// Cost of one scan in the detector: the whole run() and the line extractor alone, on synthetic
// full-circle scans in which every beam returns a point, so the point count equals the beam
// count. Two scenes: the escalator entrance with the robot beside an edge (two long segments,
// the case the detector exists for) and a room full of clutter (many short segments).
// BM_DetectorWorstCase sets the most expensive scan we know how to craft next to those two scenes
// at the same point count: the cost of one scan must stay a small multiple of a normal one.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "brinkfinder/brinkfinder.hpp"
#include "brinkwatch_scenes/brinkwatch_scenes.hpp"
#include "brinkwatch_scenes/crafted_scans.hpp"
#include "tuw_geometry/linesegment2d_detector.hpp"

namespace
{

namespace scenes = brinkwatch_scenes;

enum class Scene : std::int64_t {
  kEscalator,
  kClutter,
  /// scenes::peeling_spiral: every split peels off a single point.
  kPeelingSpiral,
  /// Runs of four points that all start on one point and fan out from it: every segment's end
  /// lies among points that no block test can skip, and its support reaches back to the first
  /// point, so the refit would grow with the square of the points.
  kSharedStartFan,
};

std::vector<tuw::Point2D> shared_start_fan(std::uint32_t points)
{
  std::vector<tuw::Point2D> fan;
  fan.reserve(points);
  // Gaps of 3, 2 and 0.5 cm and then the jump back to the start: only that jump ends a run.
  const double steps[] = {0.0, 0.03, 0.05, 0.055};
  // Directions a golden angle apart: the few runs of any block of points spread all around the
  // start, so every block's box reaches every segment's end.
  for (std::uint32_t k = 0; fan.size() < points; ++k) {
    const double angle = 2.39996322972865332 * static_cast<double>(k);
    for (std::size_t i = 0; i < 4 && fan.size() < points; ++i) {
      fan.emplace_back(1.0 + steps[i] * std::cos(angle), steps[i] * std::sin(angle));
    }
  }
  return fan;
}

std::vector<tuw::Point2D> scan_points(Scene scene, std::uint32_t beams)
{
  if (scene == Scene::kPeelingSpiral) {
    return scenes::to_points(scenes::peeling_spiral(beams));
  }
  if (scene == Scene::kSharedStartFan) {
    return shared_start_fan(beams);
  }
  scenes::World world;
  scenes::Pose2D pose{0.0, 0.0, 0.0};
  if (scene == Scene::kEscalator) {
    const scenes::EscalatorSpec spec;
    pose = scenes::beside_edge_pose(spec);
    // A hall around the escalator, close enough that the beams leaving between the edges
    // return within the 10 m range window.
    world = scenes::open_room(14.0, 10.0).translate(pose.x, pose.y);
    world.add(scenes::escalator_entrance(spec));
  } else {
    world = scenes::open_room(14.0, 10.0);
    world.add(scenes::clutter(7, 40, 1.0, 4.5));
  }
  return scenes::to_points(scenes::cast_scan(world, pose, scenes::lidar_360(beams)));
}

std::shared_ptr<method::BrinkfinderParam> guardian_defaults()
{
  return scenes::make_record<method::BrinkfinderParam>(scenes::guardian_default_settings());
}

void set_counters(benchmark::State & state, const std::vector<tuw::Point2D> & points)
{
  state.counters["points"] = static_cast<double>(points.size());
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}

/// Arguments: scene, beam count. As the guardian runs it: no markers wanted.
void BM_DetectorRun(benchmark::State & state)
{
  const auto points =
    scan_points(static_cast<Scene>(state.range(0)), static_cast<std::uint32_t>(state.range(1)));
  method::Brinkfinder detector(guardian_defaults());
  bool found = false;
  for (auto _ : state) {
    found = detector.run(points, nullptr);
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = found ? 1.0 : 0.0;
  // Lets the figures tell crafted scans from scans of real-looking surroundings.
  state.counters["crafted"] = state.range(0) >= static_cast<std::int64_t>(Scene::kPeelingSpiral);
  set_counters(state, points);
}

void BM_LineExtractor(benchmark::State & state)
{
  const auto points =
    scan_points(static_cast<Scene>(state.range(0)), static_cast<std::uint32_t>(state.range(1)));
  tuw::LineSegment2DDetector extractor;
  const auto param = guardian_defaults();
  extractor.config_ = {
    param->threshold_split_neighbor,
    param->threshold_split,
    param->min_length,
    param->min_points_per_line,
    param->min_points_per_unit};
  std::vector<tuw::LineSegment2D> segments;
  for (auto _ : state) {
    segments.clear();
    extractor.start(points, segments);
    benchmark::DoNotOptimize(segments.data());
  }
  state.counters["segments"] = static_cast<double>(segments.size());
  set_counters(state, points);
}

void scan_sizes(benchmark::internal::Benchmark * bench)
{
  bench->ArgNames({"scene", "points"});
  for (const Scene scene : {Scene::kEscalator, Scene::kClutter}) {
    for (const std::int64_t beams : {360, 1081, 2000, 4000}) {
      bench->Args({static_cast<std::int64_t>(scene), beams});
    }
  }
  bench->Unit(benchmark::kMicrosecond);
}

void worst_case_sizes(benchmark::internal::Benchmark * bench)
{
  bench->ArgNames({"scene", "points"});
  for (const std::int64_t beams : {1081, 20000}) {
    for (const Scene scene :
         {Scene::kEscalator, Scene::kClutter, Scene::kPeelingSpiral, Scene::kSharedStartFan}) {
      bench->Args({static_cast<std::int64_t>(scene), beams});
    }
  }
  bench->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_DetectorRun)->Apply(scan_sizes);
BENCHMARK(BM_DetectorRun)->Name("BM_DetectorWorstCase")->Apply(worst_case_sizes);
BENCHMARK(BM_LineExtractor)->Apply(scan_sizes);

}  // namespace

BENCHMARK_MAIN();
