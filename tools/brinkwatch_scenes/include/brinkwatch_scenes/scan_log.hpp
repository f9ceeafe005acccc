// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef BRINKWATCH_SCENES__SCAN_LOG_HPP_
#define BRINKWATCH_SCENES__SCAN_LOG_HPP_

#include <optional>
#include <string>

#include "brinkwatch_scenes/scanner.hpp"
#include "brinkwatch_scenes/visibility_control.hpp"

namespace brinkwatch_scenes
{

/// One scan of a recorded scan log (`*.scans.txt`).
struct LoggedScan
{
  /// Seconds, as recorded.
  double stamp{0.0};
  /// Ranges and intensities as in the file (the logs here have no intensities: then empty).
  SimulatedScan scan;
};

/// One line `stamp angle_min angle_increment range_min range_max n r_0 .. r_(n-1) m i_0 ..
/// i_(m-1)` of a scan log. The line is hostile input: every field must be a number ("nan"
/// included for ranges and intensities), the header fields finite, the counts must match the
/// fields that follow. Returns nullopt and the reason in \p error when it is malformed.
BRINKWATCH_SCENES_PUBLIC std::optional<LoggedScan> parse_scan_log_line(
  const std::string & line, std::string & error);

}  // namespace brinkwatch_scenes

#endif  // BRINKWATCH_SCENES__SCAN_LOG_HPP_
