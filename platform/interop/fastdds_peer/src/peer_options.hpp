// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef FASTDDS_PEER__PEER_OPTIONS_HPP_
#define FASTDDS_PEER__PEER_OPTIONS_HPP_

#include <cstdint>
#include <string>

#include "laser_scan_cdr.hpp"

namespace fastdds_peer
{

enum class Mode { kPublish, kSubscribe };

struct PeerOptions
{
  Mode mode = Mode::kSubscribe;
  std::string topic = "scan";
  /// pub: samples to send once a subscription matched.
  std::uint32_t count = 20;
  std::uint32_t period_ms = 100;
  /// pub: wait this long for a subscription; sub: wait this long for a valid scan.
  std::uint32_t wait_s = 20;
  ByteOrder byte_order = ByteOrder::kLittleEndian;
  /// Reliable like rclcpp's default profile, or best effort like its sensor-data profile.
  bool reliable = true;
};

/// Parses `pub|sub [--topic T] [--count N] [--period-ms P] [--wait-s S] [--big-endian]
/// [--best-effort]`.
/// Throws std::invalid_argument with a usage hint on anything else.
PeerOptions parse_peer_options(int argc, const char * const * argv);

extern const char * const kPeerUsage;

}  // namespace fastdds_peer

#endif  // FASTDDS_PEER__PEER_OPTIONS_HPP_
