// SPDX-License-Identifier: Apache-2.0
// brinkwatch_replay on real scans (a recorded log converted with scan_log_to_bag) runs to the
// end with its figures; a progress bar only on a terminal; bags it cannot read get a clear
// error naming what is wrong.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "process_testing/child_process.hpp"

namespace
{

namespace fs = std::filesystem;
using std::chrono::seconds;

std::size_t count_lines(const fs::path & path)
{
  std::ifstream file(path);
  std::size_t lines = 0;
  std::string line;
  while (std::getline(file, line)) {
    ++lines;
  }
  return lines;
}

process_testing::Options quiet(process_testing::Output output = process_testing::Output::kCapture)
{
  process_testing::Options options;
  options.output = output;
  options.errors = process_testing::Errors::kWithOutput;
  options.environment = {
    {"SPDLOG_STDOUT", "true"}, {"SPDLOG_SYSTEMD", "false"}, {"SPDLOG_LEVEL", "info"}};
  return options;
}

class ReplayRealLog : public ::testing::Test
{
protected:
  void SetUp() override
  {
    std::string pattern = (fs::temp_directory_path() / "replay_log_XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
  }
  void TearDown() override
  {
    std::error_code error;
    fs::remove_all(dir_, error);
  }
  /// The log as a bag of LaserScans on /scan; returns the bag's path.
  std::string convert(const std::string & log)
  {
    const std::string bag = (dir_ / log).string();
    process_testing::ChildProcess converter(
      {SCAN_LOG_TO_BAG_EXECUTABLE,
       std::string(LASER_LOGS_DIR) + "/" + log + ".scans.txt",
       bag,
       "--intensity",
       "500"},
      quiet());
    EXPECT_EQ(converter.wait_for_exit(seconds(120)), std::optional<int>(0)) << converter.output();
    return bag;
  }
  fs::path dir_;
};

TEST_F(ReplayRealLog, RunsToTheEndWithItsFigures)
{
  const std::string bag = convert("radish_intel");
  const fs::path out = dir_ / "out";
  process_testing::ChildProcess replay(
    {BRINKWATCH_REPLAY_EXECUTABLE, bag, "--out", out.string(), "--draw", "0,500"}, quiet());
  ASSERT_EQ(replay.wait_for_exit(seconds(300)), std::optional<int>(0)) << replay.output();
  const std::string output = replay.output();
  // The guardian's defaults: real rooms and corridors hold no escalator.
  for (const char * line :
       {"scans: 910 (910 checked, 0 not decodable, 0 dropped by the guardian)\n",
        "scans with a nearby feature: 0\n",
        "first nearby feature: none\n",
        "per scan (mean / max): points kept ",
        "time per scan (guardian): mean ",
        "replay: 910 scans in "}) {
    EXPECT_NE(output.find(line), std::string::npos) << line << " missing in:\n" << output;
  }
  // The converted samples carry an intensity inside the window: the guardian sees the rooms.
  EXPECT_EQ(output.find("points kept 0.0 / 0,"), std::string::npos) << output;
  // No progress bar when the output is not a terminal.
  EXPECT_EQ(output.find('\r'), std::string::npos);
  EXPECT_EQ(count_lines(out / "scans.csv"), 911U);
  for (const char * file :
       {"timeline.png", "timeline.svg", "scan_000000.png", "scan_000000.svg", "scan_000500.png"}) {
    EXPECT_TRUE(fs::is_regular_file(out / file)) << file;
  }
  EXPECT_FALSE(fs::exists(out / "scan_000001.png"));
}

TEST_F(ReplayRealLog, ShowsProgressOnATerminal)
{
  const std::string bag = convert("scan_tools_matcher_demo");
  process_testing::ChildProcess replay(
    {BRINKWATCH_REPLAY_EXECUTABLE, bag, "--out", (dir_ / "out").string()},
    quiet(process_testing::Output::kTerminal));
  ASSERT_EQ(replay.wait_for_exit(seconds(300)), std::optional<int>(0)) << replay.output();
  // The terminal's carriage returns are taken out on the way here; the bars remain.
  EXPECT_NE(replay.output().find("[#"), std::string::npos) << replay.output();
  EXPECT_NE(replay.output().find("/360 scans"), std::string::npos) << replay.output();
}

TEST_F(ReplayRealLog, BagsItCannotReplayAreNamed)
{
  const std::string bag = convert("scan_tools_matcher_demo");
  fs::create_directories(dir_ / "empty");
  struct Case
  {
    std::vector<std::string> arguments;
    int exit_code;
    std::string message;
  };
  const std::vector<Case> cases{
    {{(dir_ / "missing").string()}, 1, (dir_ / "missing").string()},
    {{(dir_ / "empty").string()}, 1, "metadata.yaml"},
    {{bag, "--topic", "/front"}, 1, "no topic /front (its scan topics: /scan)"},
    {{bag, "-p", "unsafe_distance:=near"}, 1, "unsafe_distance"},
    {{bag, "--params-file", (dir_ / "none.yaml").string()}, 1, "none.yaml"},
    {{bag, "--draw", "x"}, 2, "--draw takes"},
    {{bag, "--out", (dir_ / "empty" / "metadata.yaml" / "x").string()}, 1, "metadata.yaml"},
  };
  std::ofstream(dir_ / "empty" / "metadata.yaml") << "not: [yaml";
  for (const auto & c : cases) {
    std::vector<std::string> command{BRINKWATCH_REPLAY_EXECUTABLE};
    command.insert(command.end(), c.arguments.begin(), c.arguments.end());
    process_testing::ChildProcess replay(command, quiet());
    EXPECT_EQ(replay.wait_for_exit(seconds(60)), std::optional<int>(c.exit_code))
      << c.message << "\n"
      << replay.output();
    EXPECT_NE(replay.output().find(c.message), std::string::npos) << c.message << " missing in:\n"
                                                                  << replay.output();
  }
}

}  // namespace
