// SPDX-License-Identifier: Apache-2.0
// brinkwatch_replay: the guardian's own scan path over every LaserScan of a rosbag2 bag, with a
// summary, scans.csv and pictures of what it saw. See replay_options.cpp for the command line.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "bag_scans.hpp"
#include "guardian_host.hpp"
#include "progress_bar.hpp"
#include "rclcpp/rclcpp.hpp"
#include "replay_options.hpp"
#include "replay_summary.hpp"
#include "scan_picture.hpp"
#include "scans_csv.hpp"
#include "timeline_picture.hpp"

namespace
{

namespace replay = brinkwatch_replay;

// A bag of undecodable scans would print one line each; the rest are only counted.
constexpr std::size_t kMostDecodeErrorsShown = 5;

// The index is zero-padded to six digits: index 42 gives <out_dir>/scan_000042; larger indices
// simply get more digits, and 32 bytes holds any size_t.
std::string picture_stem(const std::string & out_dir, std::size_t index)
{
  char name[32];
  std::snprintf(name, sizeof(name), "scan_%06zu", index);
  return (std::filesystem::path(out_dir) / name).string();
}

int replay_bag(const replay::ReplayOptions & options)
{
  // The bag is opened before the guardian is configured, so that a missing or mistyped topic is
  // reported before any parameter work; the output directory is created only after both succeed.
  replay::BagScans bag(options.bag, options.topic);
  replay::GuardianHost guardian(options.parameter_arguments);
  std::filesystem::create_directories(options.out_dir);
  const std::string csv_path = (std::filesystem::path(options.out_dir) / "scans.csv").string();
  replay::ScansCsv csv(csv_path);

  std::cout << "replaying " << options.bag << " (" << options.topic << ", " << bag.expected()
            << " scans listed)" << std::endl;
  replay::ReplaySummary summary;
  std::vector<std::string> drawn;
  double drawing_s = 0.0;
  const auto start = std::chrono::steady_clock::now();
  {
    replay::ProgressBar progress(stdout, bag.expected());
    std::shared_ptr<sensor_msgs::msg::LaserScan> scan;
    std::string error;
    std::size_t index = 0;
    std::size_t undecodable = 0;
    // index counts every message, undecodable ones included, so indices match positions in the bag
    // and the numbers given to --draw.
    for (; bag.next(scan, error); ++index) {
      progress.update(index);
      if (!scan) {
        summary.add_undecodable();
        if (++undecodable <= kMostDecodeErrorsShown) {
          // The bar is cleared before the error line so that the next redraw does not overwrite
          // it; past kMostDecodeErrorsShown failures, scans are only counted.
          progress.finish();
          std::cerr << options.bag << ": scan " << index << " does not decode (" << error
                    << "), skipped\n";
        }
        continue;
      }
      safe_guardian::ScanTrace trace;
      const auto before = std::chrono::steady_clock::now();
      const bool nearby_feature = guardian.check(scan, trace);
      const std::chrono::duration<double, std::micro> took =
        std::chrono::steady_clock::now() - before;
      // Queried before summary.add(row), so it reflects only the scans before this one.
      const bool first_hit = nearby_feature && !summary.first_hit();
      const auto row =
        replay::make_row(index, scan->header.stamp, trace, nearby_feature, took.count());
      summary.add(row);
      csv.write(row);
      if (options.draw.wants(index, nearby_feature, first_hit)) {
        const auto drawing_start = std::chrono::steady_clock::now();
        drawn.push_back(replay::write_scan_picture(
          picture_stem(options.out_dir, index),
          {index, scan->header.stamp, nearby_feature, *scan, trace}));
        drawing_s +=
          std::chrono::duration<double>(std::chrono::steady_clock::now() - drawing_start).count();
      }
    }
  }
  // Time spent drawing pictures is subtracted, so elapsed_s covers reading, checking and writing
  // rows.
  const double elapsed_s =
    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() - drawing_s;
  // The CSV is closed before the summary and timeline are written.
  csv.close();

  summary.print(std::cout, elapsed_s);
  const std::string title = std::filesystem::path(options.bag).filename().string() + ": " +
                            std::to_string(summary.scans()) + " scans on " + options.topic;
  const std::string timeline = replay::write_timeline_picture(
    (std::filesystem::path(options.out_dir) / "timeline").string(), title, summary.rows());
  std::cout << "wrote " << csv_path << " and " << timeline << " (and .svg)\n";
  for (const auto & picture : drawn) {
    std::cout << "drew " << picture << " (and .svg)\n";
  }
  // With the first-hit selection, an empty drawn list means no scan had a nearby feature.
  if (options.draw.kind == replay::DrawSelection::Kind::kFirstHit && drawn.empty()) {
    std::cout << "no scan with a nearby feature to draw\n";
  }
  return 0;
}

}  // namespace

int main(int argc, char ** argv)
{
  std::string error;
  const auto options =
    replay::parse_options(std::vector<std::string>(argv + 1, argv + argc), error);
  // Option errors exit with 2 and the usage text.
  if (!options) {
    std::cerr << "brinkwatch_replay: " << error << "\n" << replay::kUsage;
    return 2;
  }
  // The guardian's parameters come from the options alone, not from this command line.
  rclcpp::init(1, argv);
  // result stays 1 when replay_bag throws; rclcpp::shutdown runs in either case.
  int result = 1;
  try {
    result = replay_bag(*options);
  } catch (const std::exception & failure) {
    std::cerr << "brinkwatch_replay: " << failure.what() << "\n";
  }
  rclcpp::shutdown();
  return result;
}
