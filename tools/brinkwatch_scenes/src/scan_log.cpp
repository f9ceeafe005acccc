// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "brinkwatch_scenes/scan_log.hpp"

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace brinkwatch_scenes
{
namespace
{

/// Whole-token conversions: trailing characters, empty tokens and overflow are rejected.
bool to_double(const std::string & token, double & value)
{
  // strtod would consume nothing on an empty token and still leave end at the token's end, so the
  // emptiness check is what rejects it. strtod also accepts "inf" and "nan"; only the header later
  // demands finite values.
  if (token.empty()) {
    return false;
  }
  // strtod sets errno only when it fails, so errno is cleared first. ERANGE then rejects values
  // too large or too small for a double.
  errno = 0;
  char * end = nullptr;
  value = std::strtod(token.c_str(), &end);
  return errno != ERANGE && end == token.c_str() + token.size();
}

// Only plain decimal digits are allowed: a sign, a space or "0x" is rejected before parsing.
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
  // A digit string beyond unsigned long long sets ERANGE and is rejected.
  return errno != ERANGE && end == token.c_str() + token.size();
}

}  // namespace

// The line is split on whitespace and read as five header numbers, a range count N, N ranges, an
// intensity count M and M intensities. For "0.5 -1.57 0.01 0.05 30 2 1.0 2.0 0" there are 9
// tokens: N = 2, the intensity count sits at index 8, and M = 0 matches the 0 tokens after it.
std::optional<LoggedScan> parse_scan_log_line(const std::string & line, std::string & error)
{
  std::vector<std::string> tokens;
  std::istringstream stream(line);
  for (std::string token; stream >> token;) {
    tokens.push_back(token);
  }
  constexpr std::size_t kHeaderFields = 5;
  // Seven fields is the least a valid line can have: the header and both counts, with no ranges or
  // intensities. It also keeps the unsigned subtraction at the range-count check from wrapping.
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
  // At least one token must remain after the ranges for the intensity count.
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
  // The intensity count must match the remaining tokens exactly, so trailing extra tokens are
  // rejected.
  if (intensity_count != tokens.size() - intensity_count_field - 1) {
    error = "intensity count " + std::to_string(intensity_count) + " but " +
            std::to_string(tokens.size() - intensity_count_field - 1) + " fields follow it";
    return std::nullopt;
  }

  LoggedScan logged;
  logged.stamp = header[0];
  SimulatedScan & scan = logged.scan;
  scan.config.angle_min = static_cast<float>(header[1]);
  scan.config.angle_increment = static_cast<float>(header[2]);
  // The beam count comes from the number of ranges given on the line.
  scan.config.beam_count = static_cast<std::uint32_t>(range_count);
  scan.config.range_min = static_cast<float>(header[3]);
  scan.config.range_max = static_cast<float>(header[4]);
  scan.ranges.reserve(range_count);
  scan.intensities.reserve(intensity_count);
  // Every value after the range count is read once, skipping the intensity count. Values before
  // that count go to ranges and values after it to intensities. Unlike the header, these may be
  // infinite or NaN.
  for (std::size_t k = first_range; k < tokens.size(); ++k) {
    if (k == intensity_count_field) {
      continue;
    }
    double value = 0.0;
    if (!to_double(tokens[k], value)) {
      // Field numbers in the message are 1-based, like the line numbers of read_scan_log.
      error = "field " + std::to_string(k + 1) + " is not a number: '" + tokens[k] + "'";
      return std::nullopt;
    }
    (k < intensity_count_field ? scan.ranges : scan.intensities)
      .push_back(static_cast<float>(value));
  }
  return logged;
}

}  // namespace brinkwatch_scenes
