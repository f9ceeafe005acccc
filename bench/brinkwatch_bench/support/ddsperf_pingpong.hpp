// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef BRINKWATCH_BENCH__SUPPORT__DDSPERF_PINGPONG_HPP_
#define BRINKWATCH_BENCH__SUPPORT__DDSPERF_PINGPONG_HPP_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench_support
{

struct DdsperfRun
{
  std::uint32_t domain_id = 0;
  bool localhost_only = true;
  /// Sample size on the wire including the 4-byte encapsulation header.
  std::size_t sample_bytes = 0;
  unsigned seconds = 6;
  /// Have ping and pong take samples from a waitset on their own thread instead of in
  /// Cyclone's receive thread (ddsperf's default), which is how an executor receives.
  bool waitset = false;
};

/// A run for samples of `sample_bytes` on the domain and network that ROS_DOMAIN_ID and
/// ROS_LOCALHOST_ONLY give a node started in this environment.
DdsperfRun ddsperf_run_from_environment(std::size_t sample_bytes);

/// Runs `ddsperf pong` and `ddsperf ping size S` against each other, with the domain and loopback
/// settings a ROS 2 node with the same environment would use, and returns the round-trip medians
/// of every reporting second but the first (discovery and warm-up), in microseconds.
/// Throws std::runtime_error if ddsperf reports nothing.
std::vector<double> run_ddsperf_pingpong(const DdsperfRun & run);

/// Round-trip medians in microseconds from ddsperf ping output for samples of `payload_size`.
/// ddsperf prints half the round trip (its one-way estimate); the values returned are doubled.
std::vector<double> parse_ddsperf_round_trips(const std::string & output, std::size_t payload_size);

/// The ddsperf "size" of a KS sample (sequence number, key, octet sequence) whose serialized
/// form, encapsulation header included, is `sample_bytes` long.
std::size_t ddsperf_size_for(std::size_t sample_bytes);

}  // namespace bench_support

#endif  // BRINKWATCH_BENCH__SUPPORT__DDSPERF_PINGPONG_HPP_
