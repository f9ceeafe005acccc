// SPDX-License-Identifier: Apache-2.0
// Cost of one scan in the detector: the whole run() and the line extractor alone, on synthetic
// full-circle scans in which every beam returns a point, so the point count equals the beam
// count. Two scenes: the escalator entrance with the robot beside an edge (two long segments,
// the case the detector exists for) and a room full of clutter (many short segments).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "brinkfinder/brinkfinder.hpp"
#include "brinkwatch_scenes/brinkwatch_scenes.hpp"
#include "tuw_geometry/linesegment2d_detector.hpp"

namespace
{

namespace scenes = brinkwatch_scenes;

enum class Scene : std::int64_t {
  kEscalator,
  kClutter,
};

std::vector<tuw::Point2D> scan_points(Scene scene, std::uint32_t beams)
{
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

BENCHMARK(BM_DetectorRun)->Apply(scan_sizes);
BENCHMARK(BM_LineExtractor)->Apply(scan_sizes);

}  // namespace

BENCHMARK_MAIN();
