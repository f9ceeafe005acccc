// SPDX-License-Identifier: Apache-2.0

#include "brinkwatch_scenes/laser_log.hpp"

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <system_error>

#include "brinkwatch_scenes/scan_log.hpp"

namespace brinkwatch_scenes
{

// The rate is the count of intervals over the time from the first stamp to the last: stamps 0.0,
// 0.1 and 0.2 give 2 / 0.2 = 10 Hz.
double ScanLog::rate_hz() const
{
  // With fewer than two stamps there is no interval to measure, so the result is 0.
  if (stamps.size() < 2) {
    return 0.0;
  }
  const double span = stamps.back() - stamps.front();
  // A span that is zero or negative also gives 0 instead of a division by zero or a negative rate.
  return span > 0.0 ? static_cast<double>(stamps.size() - 1) / span : 0.0;
}

// A file that cannot be opened gives an empty log with one error.
ScanLog read_scan_log(const std::filesystem::path & path)
{
  ScanLog log;
  log.name = path.filename().string();
  std::ifstream file(path);
  if (!file) {
    log.errors.push_back("cannot open " + path.string());
    return log;
  }
  std::size_t line_number = 0;
  for (std::string line; std::getline(file, line);) {
    ++line_number;
    std::string error;
    auto logged = parse_scan_log_line(line, error);
    // A bad line is recorded under its 1-based number and skipped, and reading goes on. Scans and
    // stamps are pushed together only for good lines, so they stay paired by index.
    if (!logged) {
      log.errors.push_back("line " + std::to_string(line_number) + ": " + error);
      continue;
    }
    // Replayed scans that logged no intensities get one kReplayIntensity per range, so both
    // vectors have the same length.
    if (logged->scan.intensities.empty()) {
      logged->scan.intensities.assign(logged->scan.ranges.size(), kReplayIntensity);
    }
    log.scans.push_back(std::move(logged->scan));
    log.stamps.push_back(logged->stamp);
  }
  return log;
}

std::vector<std::filesystem::path> find_scan_logs(const std::filesystem::path & directory)
{
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // A missing path or a path that is not a directory gives an empty list, not an error.
  if (!std::filesystem::is_directory(directory, error)) {
    return files;
  }
  const std::string suffix = ".scans.txt";
  for (const auto & entry : std::filesystem::directory_iterator(directory, error)) {
    const std::string name = entry.path().filename().string();
    if (
      entry.is_regular_file() && name.size() > suffix.size() &&
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      files.push_back(entry.path());
    }
  }
  // Directory iteration order is unspecified, so sorting keeps the order of the logs the same from
  // run to run.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace brinkwatch_scenes
