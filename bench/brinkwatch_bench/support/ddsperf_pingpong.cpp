// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "support/ddsperf_pingpong.hpp"

#include <chrono>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "process_testing/child_process.hpp"

namespace bench_support
{
namespace
{

// The configuration fragment a ROS 2 node puts in front of CYCLONEDDS_URI when
// ROS_LOCALHOST_ONLY=1, so ddsperf runs on exactly the network setup our runtime uses.
constexpr const char * kLocalhostFragment =
  "<CycloneDDS><Domain><General><Interfaces><NetworkInterface address=\"127.0.0.1\"/>"
  "</Interfaces></General></Domain></CycloneDDS>";

// Returns the user's CYCLONEDDS_URI unchanged when localhost_only is false; otherwise the loopback
// fragment alone if that variable is unset or empty, or the fragment, a comma and the user's
// value, so both configurations are given to Cyclone.
std::string cyclonedds_uri(bool localhost_only)
{
  const char * user = std::getenv("CYCLONEDDS_URI");
  const std::string user_uri = user == nullptr ? "" : user;
  if (!localhost_only) {
    return user_uri;
  }
  return user_uri.empty() ? kLocalhostFragment : std::string(kLocalhostFragment) + "," + user_uri;
}

}  // namespace

// The wire size is 4 + 4 + 4 + 4 + (size - 12) = size + 4, so the ddsperf size is four bytes less:
// a sample_bytes of 8708 gives size 8704. A sample_bytes below 4 would wrap around.
std::size_t ddsperf_size_for(std::size_t sample_bytes)
{
  // KS serializes as: encapsulation 4, seq 4, keyval 4, octet count 4, then size - 12 octets.
  return sample_bytes - 4;
}

std::vector<double> parse_ddsperf_round_trips(const std::string & output, std::size_t payload_size)
{
  // e.g. "[1234] 3.000  host:1235 size 8704 mean 5.684us min 4.995us 50% 5.194us 90% ..."
  const std::regex line("size ([0-9]+) mean ([0-9.]+)us min ([0-9.]+)us 50% ([0-9.]+)us");
  std::vector<double> medians;
  std::istringstream lines(output);
  std::string text;
  std::smatch match;
  while (std::getline(lines, text)) {
    // Lines for other sample sizes, and lines without this shape, are skipped.
    if (std::regex_search(text, match, line) && std::stoul(match[1].str()) == payload_size) {
      // For example, "50% 5.194us" becomes 10.388.
      medians.push_back(2.0 * std::stod(match[4].str()));
    }
  }
  return medians;
}

std::vector<double> run_ddsperf_pingpong(const DdsperfRun & run)
{
  process_testing::Options options;
  // Only CYCLONEDDS_URI is set here; any other variables come through unchanged, and ddsperf's
  // standard error shows in ours.
  options.environment = {{"CYCLONEDDS_URI", cyclonedds_uri(run.localhost_only)}};
  options.errors = process_testing::Errors::kInherit;
  const std::string domain = std::to_string(run.domain_id);
  const std::string size = std::to_string(ddsperf_size_for(run.sample_bytes));
  const std::string trigger = run.waitset ? "waitset" : "listener";

  options.output = process_testing::Output::kDiscard;
  // Pong starts first and gets five seconds more than ping, so it answers for the whole ping run;
  // its output is not needed.
  process_testing::ChildProcess pong(
    {"ddsperf", "-i", domain, "-D", std::to_string(run.seconds + 5), "pong", trigger}, options);
  // The same options are reused, and only the output mode changes, so ping's report can be parsed.
  options.output = process_testing::Output::kCapture;
  process_testing::ChildProcess ping(
    {"ddsperf", "-i", domain, "-D", std::to_string(run.seconds), "ping", "size", size, trigger},
    options);
  // Ping ends by itself after its -D seconds, but pong is still running at that point and has to
  // be stopped.
  ping.wait();
  const std::string output = ping.output();
  pong.stop(std::chrono::milliseconds(2000));

  std::vector<double> medians =
    parse_ddsperf_round_trips(output, ddsperf_size_for(run.sample_bytes));
  // The first second is dropped below, so at least two reports are needed to return anything.
  if (medians.size() < 2) {
    throw std::runtime_error("ddsperf ping reported no round trips:\n" + output);
  }
  medians.erase(medians.begin());
  return medians;
}

DdsperfRun ddsperf_run_from_environment(std::size_t sample_bytes)
{
  DdsperfRun run;
  const char * domain = std::getenv("ROS_DOMAIN_ID");
  // An unset or empty ROS_DOMAIN_ID means domain 0; base 0 also accepts "0x10" (16) or "010" (8),
  // and text that is not a number yields 0.
  run.domain_id = domain == nullptr || *domain == '\0' ?
                    0 :
                    static_cast<std::uint32_t>(std::strtoul(domain, nullptr, 0));
  const char * localhost = std::getenv("ROS_LOCALHOST_ONLY");
  // Only the exact text "1" turns loopback on; "true" or "yes" leave it off.
  run.localhost_only = localhost != nullptr && std::string(localhost) == "1";
  run.sample_bytes = sample_bytes;
  return run;
}

}  // namespace bench_support
