// SPDX-License-Identifier: Apache-2.0
// Replays scans recorded on real robots (offices, corridors, small rooms; no escalator) through
// the detector with the guardian's defaults and counts how often it would raise an alarm.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "brinkfinder/brinkfinder.hpp"
#include "brinkwatch_scenes/brinkwatch_scenes.hpp"
#include "brinkwatch_scenes/scan_log.hpp"

#ifndef BRINKWATCH_LASER_LOGS_DIR
#error "BRINKWATCH_LASER_LOGS_DIR must name the folder of recorded *.scans.txt files"
#endif

namespace
{

namespace scenes = brinkwatch_scenes;
namespace fs = std::filesystem;

/// The recordings carry no intensities: every sample gets one well inside the guardian's window.
constexpr float kReplayIntensity = 500.0F;

struct FileExpectation
{
  std::size_t scans;
  std::size_t detections;
};

// Scan counts as recorded, so a truncated copy of the data shows up here.
const std::map<std::string, FileExpectation> kExpectations = {
  {"dpslam_duke_loop5.scans.txt", {551, 0}},
  {"leg_tracker_negative_2_left_scan.scans.txt", {435, 0}},
  {"radish_intel.scans.txt", {910, 0}},
  {"scan_tools_matcher_demo.scans.txt", {360, 0}},
};

struct FileResult
{
  std::size_t scans{0};
  std::size_t detections{0};
  std::size_t segments{0};
};

/// Feeds every scan of \p path, in recording order, to one detector as the guardian would.
FileResult replay(const fs::path & path, const std::shared_ptr<method::BrinkfinderParam> & param)
{
  FileResult result;
  std::ifstream file(path);
  if (!file) {
    ADD_FAILURE() << "cannot open " << path;
    return result;
  }
  method::Brinkfinder detector(param);
  std::size_t line_number = 0;
  for (std::string line; std::getline(file, line);) {
    ++line_number;
    std::string error;
    auto logged = scenes::parse_scan_log_line(line, error);
    if (!logged) {
      ADD_FAILURE() << path.filename().string() << ":" << line_number << ": " << error;
      continue;
    }
    logged->scan.intensities.assign(logged->scan.ranges.size(), kReplayIntensity);
    ++result.scans;
    auto markers = std::make_shared<std::vector<visualization_msgs::msg::Marker>>();
    if (detector.run(scenes::to_points(logged->scan), markers)) {
      ++result.detections;
    }
    // The first marker lists every extracted segment, two points each.
    if (!markers->empty()) {
      result.segments += markers->front().points.size() / 2;
    }
  }
  return result;
}

class BrinkfinderRealScans : public ::testing::Test
{
protected:
  void SetUp() override
  {
    if (fs::is_directory(directory)) {
      return;
    }
    // A developer without the recordings may skip them; a CI run that lost them must not pass.
    const char * ci = std::getenv("CI");
    if (ci != nullptr && std::string(ci) == "true") {
      FAIL() << "no recorded scans at " << directory << " (CI=true: they are required)";
    }
    GTEST_SKIP() << "no recorded scans at " << directory;
  }

  const fs::path directory{BRINKWATCH_LASER_LOGS_DIR};
};

// None of the recordings shows an escalator, so every report would be a false alarm. The
// corridors (Duke loop, Intel lab) are the hard case: two long parallel walls.
TEST_F(BrinkfinderRealScans, DefaultSettingsRaiseNoFalseAlarms)
{
  std::vector<fs::path> files;
  for (const auto & entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    const std::string suffix = ".scans.txt";
    if (
      entry.is_regular_file() && name.size() > suffix.size() &&
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());

  const auto param =
    scenes::make_record<method::BrinkfinderParam>(scenes::guardian_default_settings());
  std::size_t known_files_seen = 0;
  for (const auto & path : files) {
    const std::string name = path.filename().string();
    const FileResult result = replay(path, param);
    std::cout << name << ": " << result.scans << " scans, " << result.detections << " detections, "
              << result.segments << " segments\n";
    RecordProperty(name + ":scans", std::to_string(result.scans));
    RecordProperty(name + ":detections", std::to_string(result.detections));

    // Without segments the detector saw nothing, and no alarm would prove nothing.
    EXPECT_GT(result.segments, result.scans) << name;
    const auto expected = kExpectations.find(name);
    if (expected == kExpectations.end()) {
      EXPECT_EQ(result.detections, 0U) << name;
      continue;
    }
    ++known_files_seen;
    EXPECT_EQ(result.scans, expected->second.scans) << name;
    EXPECT_EQ(result.detections, expected->second.detections) << name;
  }
  EXPECT_EQ(known_files_seen, kExpectations.size()) << "recordings missing from " << directory;
}

// Zero alarms above means something only if the replayed corridors can reach the feature matcher:
// asked for short edges (1 to 3 m) with a centre within 3 m, the corridor walls do match.
TEST_F(BrinkfinderRealScans, CorridorsMatchShortFeatureSettings)
{
  auto settings = scenes::demo_settings();
  settings.line_feature_length = 2.0;
  settings.line_feature_err_precent = 0.5;
  settings.unsafe_distance = 3.0;
  const auto param = scenes::make_record<method::BrinkfinderParam>(settings);
  for (const char * corridor : {"dpslam_duke_loop5.scans.txt", "radish_intel.scans.txt"}) {
    const FileResult result = replay(directory / corridor, param);
    std::cout << corridor << " with short feature settings: " << result.scans << " scans, "
              << result.detections << " detections\n";
    EXPECT_GT(result.detections, 0U) << corridor;
  }
}

}  // namespace
