// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef BRINKWATCH_BENCH__SUPPORT__BENCH_SCAN_HPP_
#define BRINKWATCH_BENCH__SUPPORT__BENCH_SCAN_HPP_

#include <cstddef>

#include "quorvane_protocol/msg/exception_handle.hpp"
#include "sensor_msgs/msg/laser_scan.hpp"

namespace bench_support
{

/// Beams of the scanner the guard runs with (270 degrees at 0.25 degree steps).
constexpr std::size_t kBeamCount = 1081;

/// A full-size scan with plausible values.
sensor_msgs::msg::LaserScan make_bench_scan();

/// Bytes the message occupies on the wire as ROS 2 sends it: 4-byte encapsulation header plus
/// classic CDR, so ddsperf can be given a sample of exactly the same size.
std::size_t serialized_size(const sensor_msgs::msg::LaserScan & scan);
std::size_t serialized_size(const quorvane_protocol::msg::ExceptionHandle & report);

}  // namespace bench_support

#endif  // BRINKWATCH_BENCH__SUPPORT__BENCH_SCAN_HPP_
