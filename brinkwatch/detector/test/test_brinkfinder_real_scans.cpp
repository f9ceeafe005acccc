// SPDX-License-Identifier: Apache-2.0
// Replays scans recorded on real robots (offices, corridors, small rooms; no escalator) through
// the detector with the guardian's defaults and counts how often it would raise an alarm.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "brinkfinder/brinkfinder.hpp"
#include "brinkwatch_scenes/brinkwatch_scenes.hpp"

#ifndef BRINKWATCH_LASER_LOGS_DIR
#error "BRINKWATCH_LASER_LOGS_DIR must name the folder of recorded *.scans.txt files"
#endif

namespace
{

namespace scenes = brinkwatch_scenes;
namespace fs = std::filesystem;

/// The recordings carry no intensities: every sample gets one well inside the guardian's window.
constexpr float kReplayIntensity = 500.0F;

/// Whole-token conversions: trailing characters, empty tokens and overflow are rejected.
bool to_double(const std::string & token, double & value)
{
  if (token.empty()) {
    return false;
  }
  errno = 0;
  char * end = nullptr;
  value = std::strtod(token.c_str(), &end);
  return errno != ERANGE && end == token.c_str() + token.size();
}

bool to_count(const std::string & token, std::size_t & value)
{
  // strtoull would quietly wrap "-1" around to a huge count.
  if (token.empty() || token.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  errno = 0;
  char * end = nullptr;
  const unsigned long long parsed = std::strtoull(token.c_str(), &end, 10);
  value = static_cast<std::size_t>(parsed);
  return errno != ERANGE && end == token.c_str() + token.size();
}

/// One line `stamp angle_min angle_increment range_min range_max n r_0 .. r_(n-1) m i_0 ..
/// i_(m-1)` as a scan with the replay intensity on every beam; nullopt and \p error if malformed.
std::optional<scenes::SimulatedScan> parse_scan_line(const std::string & line, std::string & error)
{
  std::vector<std::string> tokens;
  std::istringstream stream(line);
  for (std::string token; stream >> token;) {
    tokens.push_back(token);
  }
  constexpr std::size_t kHeaderFields = 5;
  if (tokens.size() < kHeaderFields + 2) {
    error = "only " + std::to_string(tokens.size()) + " fields";
    return std::nullopt;
  }
  double header[kHeaderFields];
  const char * const header_names[kHeaderFields] = {
    "stamp", "angle_min", "angle_increment", "range_min", "range_max"};
  for (std::size_t k = 0; k < kHeaderFields; ++k) {
    if (!to_double(tokens[k], header[k]) || !std::isfinite(header[k])) {
      error = std::string(header_names[k]) + " is not a finite number: '" + tokens[k] + "'";
      return std::nullopt;
    }
  }
  std::size_t range_count = 0;
  if (!to_count(tokens[kHeaderFields], range_count)) {
    error = "range count is not a count: '" + tokens[kHeaderFields] + "'";
    return std::nullopt;
  }
  // The intensity count follows the ranges; compare before indexing so no count can reach past
  // the end of the fields.
  const std::size_t first_range = kHeaderFields + 1;
  if (range_count > tokens.size() - first_range - 1) {
    error = "range count " + std::to_string(range_count) + " exceeds the " +
            std::to_string(tokens.size() - first_range - 1) + " fields that follow it";
    return std::nullopt;
  }
  const std::size_t intensity_count_field = first_range + range_count;
  std::size_t intensity_count = 0;
  if (!to_count(tokens[intensity_count_field], intensity_count)) {
    error = "intensity count is not a count: '" + tokens[intensity_count_field] + "'";
    return std::nullopt;
  }
  if (intensity_count != tokens.size() - intensity_count_field - 1) {
    error = "intensity count " + std::to_string(intensity_count) + " but " +
            std::to_string(tokens.size() - intensity_count_field - 1) + " fields follow it";
    return std::nullopt;
  }

  scenes::SimulatedScan scan;
  scan.config.angle_min = static_cast<float>(header[1]);
  scan.config.angle_increment = static_cast<float>(header[2]);
  scan.config.beam_count = static_cast<std::uint32_t>(range_count);
  scan.config.range_min = static_cast<float>(header[3]);
  scan.config.range_max = static_cast<float>(header[4]);
  scan.ranges.reserve(range_count);
  // Every field after the header must be a number ("nan" included), intensities too.
  for (std::size_t k = first_range; k < tokens.size(); ++k) {
    double value = 0.0;
    if (k != intensity_count_field && !to_double(tokens[k], value)) {
      error = "field " + std::to_string(k + 1) + " is not a number: '" + tokens[k] + "'";
      return std::nullopt;
    }
    if (k < intensity_count_field) {
      scan.ranges.push_back(static_cast<float>(value));
    }
  }
  scan.intensities.assign(range_count, kReplayIntensity);
  return scan;
}

TEST(ScanLineParser, RejectsMalformedLines)
{
  const char * const kValid = "1.5 -1.5 0.5 0.0 8.0 3 1.0 nan 2.0 0";
  std::string error;
  const auto scan = parse_scan_line(kValid, error);
  ASSERT_TRUE(scan.has_value()) << error;
  ASSERT_EQ(scan->ranges.size(), 3U);
  EXPECT_FLOAT_EQ(scan->ranges[2], 2.0F);
  EXPECT_TRUE(std::isnan(scan->ranges[1]));
  EXPECT_EQ(scan->intensities.size(), 3U);

  const char * const kMalformed[] = {
    "",
    "1.5 -1.5 0.5 0.0 8.0",
    "1.5 -1.5 0.5 0.0 8.0 3 1.0 nan 2.0",         // intensity count missing
    "1.5 -1.5 0.5 0.0 8.0 4 1.0 nan 2.0 0",       // fewer ranges than counted
    "1.5 -1.5 0.5 0.0 8.0 99999999999 1.0 0",     // count far past the end
    "1.5 -1.5 0.5 0.0 8.0 -1 1.0 nan 2.0 0",      // negative count
    "1.5 -1.5 0.5 0.0 8.0 3 1.0 nan 2.0 1",       // intensity counted, none given
    "1.5 -1.5 0.5 0.0 8.0 3 1.0 nan 2.0 0 7",     // trailing field
    "1.5 -1.5 0.5 0.0 8.0 3 1.0 1.x 2.0 0",       // garbage range
    "1.5 nan 0.5 0.0 8.0 3 1.0 1.0 2.0 0",        // angle_min must be finite
    "1.5 -1.5 0.5 0.0 8.0 3 1.0 1.0 2.0 1 high",  // garbage intensity
    "1.5 -1.5 0.5 0.0 8.0 3 1.0 1.0 1e999 0",     // overflowing range
  };
  for (const char * line : kMalformed) {
    error.clear();
    EXPECT_FALSE(parse_scan_line(line, error).has_value()) << "accepted: '" << line << "'";
    EXPECT_FALSE(error.empty()) << "no reason given for: '" << line << "'";
  }
}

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
    const auto scan = parse_scan_line(line, error);
    if (!scan) {
      ADD_FAILURE() << path.filename().string() << ":" << line_number << ": " << error;
      continue;
    }
    ++result.scans;
    auto markers = std::make_shared<std::vector<visualization_msgs::msg::Marker>>();
    if (detector.run(scenes::to_points(*scan), markers)) {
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
