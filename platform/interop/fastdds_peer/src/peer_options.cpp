// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "peer_options.hpp"

#include <stdexcept>

namespace fastdds_peer
{

// main prints this after the parse error message and before exiting with 64.
const char * const kPeerUsage =
  "usage: fastdds_peer pub|sub [--topic T] [--count N] [--period-ms P] [--wait-s S] "
  "[--big-endian] [--best-effort]\n"
  "  pub  once a subscription matched, publish N pattern scans on T, one every P ms\n"
  "  sub  receive one scan on T and check it against the pattern\n"
  "  --big-endian   publish big-endian CDR; --best-effort  best-effort instead of reliable\n"
  "  exit status: 0 ok, 1 scan differs from the pattern, 2 nothing matched or arrived in S s\n"
  "  domain and loopback restriction come from ROS_DOMAIN_ID and ROS_LOCALHOST_ONLY\n";

namespace
{

// Turns an option value into a uint32_t; any failure throws std::invalid_argument naming the
// option.
std::uint32_t parse_count(const std::string & option, const std::string & text)
{
  std::size_t used = 0;
  unsigned long value = 0;  // NOLINT(runtime/int)
  try {
    value = std::stoul(text, &used);
  } catch (const std::exception &) {
    // std::stoul throws when there are no digits or the value is too large; both are treated like
    // "no digits used", so the same message below reports every failure.
    used = 0;
  }
  // The checks reject trailing text and values above 32 bits: "10ms" stops after 2 of 4
  // characters, and "4294967296" is UINT32_MAX + 1.
  if (used == 0 || used != text.size() || value > UINT32_MAX) {
    throw std::invalid_argument(option + " needs a non-negative number, got '" + text + "'");
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace

// argv[1] must be the mode; after it, flags and option-value pairs may come in any order, and a
// repeated option overwrites the earlier value.
PeerOptions parse_peer_options(int argc, const char * const * argv)
{
  if (argc < 2) {
    throw std::invalid_argument("missing mode");
  }
  PeerOptions options;
  const std::string mode = argv[1];
  if (mode == "pub") {
    options.mode = Mode::kPublish;
  } else if (mode == "sub") {
    options.mode = Mode::kSubscribe;
  } else {
    throw std::invalid_argument("unknown mode '" + mode + "'");
  }
  // The two flags take no value, so they are matched before a value is consumed.
  for (int i = 2; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--big-endian") {
      options.byte_order = ByteOrder::kBigEndian;
      continue;
    }
    if (option == "--best-effort") {
      options.reliable = false;
      continue;
    }
    // Any other word needs a value after it, so an unknown flag at the end of the line is reported
    // here as well.
    if (i + 1 >= argc) {
      throw std::invalid_argument("unknown option or missing value: '" + option + "'");
    }
    // The pre-increment consumes the value, so the loop resumes at the next option.
    const std::string value = argv[++i];
    if (option == "--topic") {
      options.topic = value;
    } else if (option == "--count") {
      options.count = parse_count(option, value);
    } else if (option == "--period-ms") {
      options.period_ms = parse_count(option, value);
    } else if (option == "--wait-s") {
      options.wait_s = parse_count(option, value);
    } else {
      throw std::invalid_argument("unknown option '" + option + "'");
    }
  }
  return options;
}

}  // namespace fastdds_peer
