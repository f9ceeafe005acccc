// SPDX-License-Identifier: Apache-2.0
// Detection quality of parameter profiles on realistic escalator entrances and on recorded
// scans without escalators, through the detector library itself.
//
//   bench_quality --logs DIR --profile NAME=FILE [--profile NAME=FILE ...] [--full]
//
// Prints "name value" lines (the figures of bench-results.json) on standard output and a table
// on standard error. Each profile is measured with the scanner class it is named after (or the
// 270 degree class), at range noise sigma0 = 1, 2 and 3 cm:
//   approach_recall        share of drives into an entrance reported at least 0.5 m before the
//                          first step
//   first_report_margin_m  distance left to the first step at the first report, worst drive
//                          (0 if a drive is never reported)
//   scan_recall            share of scans within unsafe_distance of an edge that are reported
//   passing_report_rate    share of scans of drives past the entrance that are reported
//   false_alarm_rate       share of the recorded scans reported (none shows an escalator)
//   false_alarms_per_hour  reports per hour of recording at the logs' own scan rates
//   us_per_scan            CPU time of one run() on 1081-beam scans of the entrances (fastest
//                          of 7 passes per block of 100 scans)
// --full measures four times the entrances and adds the hard set (more people, one on the
// landing, three times the dropouts, noise doubling by 4 m) as hard_approach_recall.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "brinkfinder/brinkfinder.hpp"
#include "brinkfinder/scan_confirmation.hpp"
#include "brinkwatch_scenes/brinkwatch_scenes.hpp"
#include "quality/profile.hpp"

namespace
{

namespace scenes = brinkwatch_scenes;

constexpr double kRequiredMargin = 0.5;
constexpr double kNoiseLevels[] = {0.01, 0.02, 0.03};

struct Options
{
  std::string logs;
  std::vector<quality::Profile> profiles;
  bool full{false};
};

/// One drive as scanned: the scans and what each pose means.
struct ScannedDrive
{
  bool toward_hazard;
  std::vector<scenes::SimulatedScan> scans;
  std::vector<double> distance_left;
  std::vector<double> distance_to_edges;
};

/// Every drive of \p scenes_count entrances, seen by \p model.
std::vector<ScannedDrive> scan_drives(
  const scenes::SensorModel & model,
  std::uint32_t first_seed,
  std::uint32_t scenes_count,
  bool hard)
{
  std::vector<ScannedDrive> drives;
  for (std::uint32_t k = 0; k < scenes_count; ++k) {
    const std::uint32_t seed = first_seed + k;
    const auto spec = scenes::random_entrance(seed, hard);
    const auto world = scenes::entrance_world(spec);
    for (const auto & drive : scenes::entrance_drives(spec, seed)) {
      ScannedDrive scanned{drive.toward_hazard, {}, drive.distance_left, {}};
      for (std::size_t i = 0; i < drive.poses.size(); ++i) {
        scanned.scans.push_back(scenes::sense(
          world, drive.poses[i], model, seed * 7919U + static_cast<std::uint32_t>(i)));
        scanned.distance_to_edges.push_back(scenes::distance_to_edges(spec, drive.poses[i]));
      }
      drives.push_back(std::move(scanned));
    }
  }
  return drives;
}

struct DriveFigures
{
  std::size_t approaches{0};
  std::size_t caught{0};
  double worst_margin{std::numeric_limits<double>::infinity()};
  std::size_t near_scans{0};
  std::size_t near_reported{0};
  std::size_t passing_scans{0};
  std::size_t passing_reported{0};
};

void measure_drives(
  const quality::Profile & profile, const std::vector<ScannedDrive> & drives, DriveFigures & out)
{
  method::Brinkfinder detector(std::make_shared<method::BrinkfinderParam>(profile.param));
  for (const ScannedDrive & drive : drives) {
    method::ScanConfirmation confirmation(profile.confirm_scans, profile.confirm_window);
    double first_report = -1.0;
    for (std::size_t i = 0; i < drive.scans.size(); ++i) {
      const bool found = detector.run(scenes::to_points(drive.scans[i], profile.window), nullptr);
      const bool reported = confirmation.add(found);
      if (!drive.toward_hazard) {
        ++out.passing_scans;
        out.passing_reported += reported ? 1U : 0U;
        continue;
      }
      if (reported && first_report < 0.0) {
        first_report = drive.distance_left[i];
      }
      if (drive.distance_to_edges[i] <= profile.param.unsafe_distance) {
        ++out.near_scans;
        out.near_reported += reported ? 1U : 0U;
      }
    }
    if (drive.toward_hazard) {
      ++out.approaches;
      out.caught += first_report >= kRequiredMargin ? 1U : 0U;
      out.worst_margin = std::min(out.worst_margin, std::max(first_report, 0.0));
    }
  }
}

struct LogFigures
{
  std::size_t scans{0};
  std::size_t reported{0};
  double hours{0.0};
  /// "name:reported" of every log with a report, for the table.
  std::string where;
};

LogFigures measure_logs(const quality::Profile & profile, const std::vector<scenes::ScanLog> & logs)
{
  LogFigures figures;
  method::Brinkfinder detector(std::make_shared<method::BrinkfinderParam>(profile.param));
  for (const scenes::ScanLog & log : logs) {
    method::ScanConfirmation confirmation(profile.confirm_scans, profile.confirm_window);
    std::size_t reported = 0;
    for (const auto & scan : log.scans) {
      const bool found = detector.run(scenes::to_points(scan, profile.window), nullptr);
      reported += confirmation.add(found) ? 1U : 0U;
    }
    figures.reported += reported;
    if (reported > 0) {
      figures.where +=
        " " + log.name.substr(0, log.name.find('.')) + ":" + std::to_string(reported);
    }
    figures.scans += log.scans.size();
    if (log.rate_hz() > 0.0) {
      figures.hours += static_cast<double>(log.scans.size()) / log.rate_hz() / 3600.0;
    }
  }
  return figures;
}

double cpu_seconds()
{
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

/// CPU time of one run() over \p points: each block of 100 scans is timed in several passes and
/// its fastest pass counts. Other processes on a shared machine only ever slow a block down, and
/// short blocks often run undisturbed.
double us_per_scan(
  const quality::Profile & profile, const std::vector<std::vector<tuw::Point2D>> & points)
{
  constexpr std::size_t kBlock = 100;
  constexpr int kPasses = 7;
  method::Brinkfinder detector(std::make_shared<method::BrinkfinderParam>(profile.param));
  std::vector<double> fastest((points.size() + kBlock - 1) / kBlock, 1e300);
  std::size_t found = 0;
  for (int pass = 0; pass < kPasses; ++pass) {
    for (std::size_t block = 0; block < fastest.size(); ++block) {
      const double start = cpu_seconds();
      const std::size_t end = std::min(points.size(), (block + 1) * kBlock);
      for (std::size_t i = block * kBlock; i < end; ++i) {
        found += detector.run(points[i], nullptr) ? 1U : 0U;
      }
      fastest[block] = std::min(fastest[block], cpu_seconds() - start);
    }
  }
  // Keeps the runs from being optimised away.
  if (found == std::numeric_limits<std::size_t>::max()) {
    std::cerr << found;
  }
  double total = 0.0;
  for (const double seconds : fastest) {
    total += seconds;
  }
  return total * 1e6 / static_cast<double>(points.size());
}

std::string class_of(const quality::Profile & profile)
{
  // Variants for tuning may carry a suffix: lidar_360_720_wide is measured as lidar_360_720.
  for (const auto & model : scenes::scanner_classes()) {
    if (profile.name.rfind(model.name, 0) == 0) {
      return model.name;
    }
  }
  return scenes::scanner_270_1081().name;
}

scenes::SensorModel model_named(const std::string & name, double sigma)
{
  for (auto model : scenes::scanner_classes(sigma)) {
    if (model.name == name) {
      return model;
    }
  }
  throw std::runtime_error("no scanner class " + name);
}

Options parse(int argc, char ** argv)
{
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--full") {
      options.full = true;
    } else if (arg == "--logs" && i + 1 < argc) {
      options.logs = argv[++i];
    } else if (arg == "--profile" && i + 1 < argc) {
      const std::string value = argv[++i];
      const auto equals = value.find('=');
      if (equals == std::string::npos || equals == 0) {
        throw std::runtime_error("--profile wants NAME=FILE, got " + value);
      }
      options.profiles.push_back(
        quality::load_profile(value.substr(0, equals), value.substr(equals + 1)));
    } else {
      throw std::runtime_error("unknown argument " + arg);
    }
  }
  if (options.profiles.empty()) {
    throw std::runtime_error("no --profile given");
  }
  return options;
}

void print(const std::string & profile, const char * figure, double value)
{
  std::printf("quality_%s_%s %.6g\n", profile.c_str(), figure, value);
}

double share(std::size_t part, std::size_t whole)
{
  return whole == 0 ? 0.0 : static_cast<double>(part) / static_cast<double>(whole);
}

}  // namespace

int main(int argc, char ** argv)
{
  Options options;
  try {
    options = parse(argc, argv);
  } catch (const std::exception & error) {
    std::cerr << "bench_quality: " << error.what() << "\n";
    return 2;
  }
  const std::uint32_t scene_count = options.full ? 40 : 10;

  std::vector<scenes::ScanLog> logs;
  for (const auto & path : scenes::find_scan_logs(options.logs)) {
    logs.push_back(scenes::read_scan_log(path));
    for (const auto & error : logs.back().errors) {
      std::cerr << logs.back().name << ": " << error << "\n";
    }
  }
  std::size_t log_scans = 0;
  for (const auto & log : logs) {
    log_scans += log.scans.size();
  }
  std::cerr << "recorded scans: " << log_scans << " in " << logs.size()
            << " logs; entrances: " << scene_count << " per noise level\n";

  // The cost is measured on one set for every profile: 1081 beams, sigma0 2 cm.
  std::vector<std::vector<tuw::Point2D>> timing_points;
  for (const auto & drive : scan_drives(scenes::scanner_270_1081(0.02), 1, 4, false)) {
    for (const auto & scan : drive.scans) {
      timing_points.push_back(scenes::to_points(scan));
    }
  }

  for (const auto & model_template : scenes::scanner_classes()) {
    std::vector<const quality::Profile *> measured;
    for (const auto & profile : options.profiles) {
      if (class_of(profile) == model_template.name) {
        measured.push_back(&profile);
      }
    }
    if (measured.empty()) {
      continue;
    }
    std::vector<DriveFigures> figures(measured.size());
    std::vector<DriveFigures> hard(measured.size());
    for (const double sigma : kNoiseLevels) {
      const auto drives =
        scan_drives(model_named(model_template.name, sigma), 1000, scene_count, false);
      for (std::size_t p = 0; p < measured.size(); ++p) {
        measure_drives(*measured[p], drives, figures[p]);
      }
      if (options.full) {
        auto model = model_named(model_template.name, sigma);
        model.dropout *= 3.0;
        model.grazing_dropout = std::min(1.0, model.grazing_dropout * 3.0);
        model.sigma_doubling_range = 4.0;
        const auto hard_drives = scan_drives(model, 5000, scene_count / 2, true);
        for (std::size_t p = 0; p < measured.size(); ++p) {
          measure_drives(*measured[p], hard_drives, hard[p]);
        }
      }
    }
    for (std::size_t p = 0; p < measured.size(); ++p) {
      const quality::Profile & profile = *measured[p];
      const DriveFigures & f = figures[p];
      const LogFigures logs_figures = measure_logs(profile, logs);
      const double cost = us_per_scan(profile, timing_points);
      print(profile.name, "approach_recall", share(f.caught, f.approaches));
      print(profile.name, "first_report_margin_m", f.worst_margin);
      print(profile.name, "scan_recall", share(f.near_reported, f.near_scans));
      print(profile.name, "passing_report_rate", share(f.passing_reported, f.passing_scans));
      print(profile.name, "false_alarm_rate", share(logs_figures.reported, logs_figures.scans));
      print(
        profile.name,
        "false_alarms_per_hour",
        logs_figures.hours > 0.0 ? static_cast<double>(logs_figures.reported) / logs_figures.hours :
                                   0.0);
      print(profile.name, "us_per_scan", cost);
      if (options.full) {
        print(profile.name, "hard_approach_recall", share(hard[p].caught, hard[p].approaches));
      }
      std::fprintf(
        stderr,
        "%-16s %-15s approaches %zu/%zu (worst first report %.2f m before the step), near scans "
        "%zu/%zu, passing %zu/%zu, real-log alarms %zu/%zu (%s), %.1f us/scan",
        profile.name.c_str(),
        model_template.name.c_str(),
        f.caught,
        f.approaches,
        f.worst_margin,
        f.near_reported,
        f.near_scans,
        f.passing_reported,
        f.passing_scans,
        logs_figures.reported,
        logs_figures.scans,
        logs_figures.where.c_str(),
        cost);
      if (options.full) {
        std::fprintf(stderr, ", hard %zu/%zu", hard[p].caught, hard[p].approaches);
      }
      std::fprintf(stderr, "\n");
    }
  }
  return 0;
}
