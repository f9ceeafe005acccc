// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH_SCENES__LASER_LOG_HPP_
#define BRINKWATCH_SCENES__LASER_LOG_HPP_

#include <filesystem>
#include <string>
#include <vector>

#include "brinkwatch_scenes/scanner.hpp"
#include "brinkwatch_scenes/visibility_control.hpp"

namespace brinkwatch_scenes
{

/// The recordings carry no intensities: a scan read without them gets one well inside the
/// guardian's window on every beam.
constexpr float kReplayIntensity = 500.0F;

/// Every scan of one recorded log, in recording order.
struct BRINKWATCH_SCENES_PUBLIC ScanLog
{
  std::string name;
  std::vector<SimulatedScan> scans;
  std::vector<double> stamps;
  /// "line N: reason" for every line that was not a scan.
  std::vector<std::string> errors;

  /// Scans per second from the first to the last stamp; 0 if that cannot be told.
  double rate_hz() const;
};

/// Reads \p path line by line with parse_scan_log_line(); a file that cannot be opened gives a log with one error and no scans.
BRINKWATCH_SCENES_PUBLIC ScanLog read_scan_log(const std::filesystem::path & path);

/// The *.scans.txt files in \p directory, sorted by name; empty if there is no such directory.
BRINKWATCH_SCENES_PUBLIC std::vector<std::filesystem::path> find_scan_logs(
  const std::filesystem::path & directory);

}  // namespace brinkwatch_scenes

#endif  // BRINKWATCH_SCENES__LASER_LOG_HPP_
