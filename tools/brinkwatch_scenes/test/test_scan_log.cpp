// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// The line parser of recorded scan logs (*.scans.txt).

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "brinkwatch_scenes/scan_log.hpp"

namespace
{

TEST(ScanLogLine, ReadsTheFieldsAndRejectsMalformedLines)
{
  std::string error;
  const auto logged =
    brinkwatch_scenes::parse_scan_log_line("1.5 -1.5 0.5 0.0 8.0 3 1.0 nan 2.0 0", error);
  ASSERT_TRUE(logged.has_value()) << error;
  EXPECT_DOUBLE_EQ(logged->stamp, 1.5);
  EXPECT_FLOAT_EQ(logged->scan.config.angle_min, -1.5F);
  EXPECT_FLOAT_EQ(logged->scan.config.range_max, 8.0F);
  ASSERT_EQ(logged->scan.ranges.size(), 3U);
  EXPECT_FLOAT_EQ(logged->scan.ranges[2], 2.0F);
  EXPECT_TRUE(std::isnan(logged->scan.ranges[1]));
  EXPECT_TRUE(logged->scan.intensities.empty());

  const auto with_intensities =
    brinkwatch_scenes::parse_scan_log_line("1.5 -1.5 0.5 0.0 8.0 2 1.0 2.0 2 40 nan", error);
  ASSERT_TRUE(with_intensities.has_value()) << error;
  ASSERT_EQ(with_intensities->scan.intensities.size(), 2U);
  EXPECT_FLOAT_EQ(with_intensities->scan.intensities[0], 40.0F);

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
    EXPECT_FALSE(brinkwatch_scenes::parse_scan_log_line(line, error).has_value())
      << "accepted: '" << line << "'";
    EXPECT_FALSE(error.empty()) << "no reason given for: '" << line << "'";
  }
}

}  // namespace
