// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "ros2cli/bag_verbs.hpp"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "ros2cli/bag_info_format.hpp"
#include "ros2cli/bag_player.hpp"
#include "ros2cli/bag_recorder.hpp"
#include "rosbag2_cpp/info.hpp"

namespace ros2cli
{
namespace
{

// Passes when --storage is absent; the only accepted value is sqlite3.
void require_sqlite3(const Invocation & invocation)
{
  const auto storage = invocation.value("--storage");
  if (storage && *storage != "sqlite3") {
    throw UsageError(
      "argument -s/--storage: invalid choice: '" + *storage + "' (choose from 'sqlite3')",
      usage_text(invocation.command, invocation.verb));
  }
}

/// Seconds that may be zero ("--start-offset 0"), unlike Invocation::seconds.
std::chrono::nanoseconds non_negative_seconds(
  const Invocation & invocation, const std::string & option)
{
  // Absent means zero. For example, "0" gives 0 ns and "1.5" gives 1500000000 ns, while "", "abc",
  // "-1", "inf" and anything above 1e9 s are rejected.
  const auto text = invocation.value(option);
  if (!text) {
    return std::chrono::nanoseconds(0);
  }
  char * end = nullptr;
  const double seconds = std::strtod(text->c_str(), &end);
  if (text->empty() || *end != '\0' || !std::isfinite(seconds) || seconds < 0.0 || seconds > 1e9) {
    throw UsageError(
      "argument " + option + ": expected a number of seconds >= 0, got '" + *text + "'",
      usage_text(invocation.command, invocation.verb));
  }
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
    std::chrono::duration<double>(seconds));
}

/// rosbag2's default bag name: rosbag2_YYYY_MM_DD-HH_MM_SS.
std::string default_bag_name()
{
  // Uses local time via localtime_r, and the 64-byte buffer easily holds the fixed-width name.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char name[64];
  std::strftime(name, sizeof(name), "rosbag2_%Y_%m_%d-%H_%M_%S", &local);
  return name;
}

int play(const Invocation & invocation, RosSession & session, std::ostream & err)
{
  require_sqlite3(invocation);
  PlayOptions options;
  // Rejects empty, trailing text, non-finite values and rates ≤ 0. For example, "0" fails, while
  // "2" plays twice as fast.
  if (const auto rate = invocation.value("--rate")) {
    char * end = nullptr;
    options.rate = std::strtod(rate->c_str(), &end);
    if (rate->empty() || *end != '\0' || !std::isfinite(options.rate) || options.rate <= 0.0) {
      throw UsageError(
        "argument -r/--rate: rate must be a number > 0.0, got '" + *rate + "'",
        usage_text(invocation.command, invocation.verb));
    }
  }
  options.loop = invocation.has("--loop");
  for (const std::string & topic : invocation.list("--topics")) {
    options.topics.push_back(absolute_name(topic));
  }
  for (const std::string & rule : invocation.list("--remap")) {
    // Splits at the first ":=". For example, "a:=b" has separator 1, while ":=b" (separator 0) and
    // "a:=" (separator + 2 == size) are rejected. A repeated old topic keeps its last mapping,
    // because map assignment overwrites.
    const size_t separator = rule.find(":=");
    if (separator == std::string::npos || separator == 0 || separator + 2 == rule.size()) {
      throw UsageError(
        "argument -m/--remap: expected 'old_topic:=new_topic', got '" + rule + "'",
        usage_text(invocation.command, invocation.verb));
    }
    options.remaps[absolute_name(rule.substr(0, separator))] =
      absolute_name(rule.substr(separator + 2));
  }
  options.start_offset = non_negative_seconds(invocation, "--start-offset");
  options.delay = non_negative_seconds(invocation, "--delay");
  if (const auto size = invocation.count("--read-ahead-queue-size")) {
    options.read_ahead_queue_size = *size;
  }
  if (invocation.has("--clock")) {
    // A bare --clock means 40 Hz. An empty value such as --clock= parses to 0 and is rejected, and
    // accepted rates lie in (0, 10000].
    const auto hz = invocation.value("--clock").value_or("40");
    char * end = nullptr;
    options.clock_hz = std::strtod(hz.c_str(), &end);
    if (
      *end != '\0' || !std::isfinite(options.clock_hz) || options.clock_hz <= 0.0 ||
      options.clock_hz > 10000.0) {
      throw UsageError(
        "argument --clock: expected a frequency in Hz > 0, got '" + hz + "'",
        usage_text(invocation.command, invocation.verb));
    }
  }
  return play_bag(*invocation.positional("bag_path"), options, session, err);
}

int record(
  const Invocation & invocation, RosSession & session, std::ostream & out, std::ostream & err)
{
  require_sqlite3(invocation);
  RecordOptions options;
  options.all = invocation.has("--all");
  for (const std::string & topic : invocation.list("topics")) {
    options.topics.push_back(absolute_name(topic));
  }
  // Exactly one of --all and topics is required: giving both yields the first message, giving
  // neither the second.
  if (options.all == !options.topics.empty()) {
    throw UsageError(
      options.all ? "Can not specify topics and -a at the same time." :
                    "Need to specify one option out of --all and topics",
      usage_text(invocation.command, invocation.verb));
  }
  options.output = invocation.value("--output").value_or(default_bag_name());
  options.include_hidden_topics = invocation.has("--include-hidden-topics");
  options.max_bag_size = invocation.count("--max-bag-size").value_or(0);
  options.max_bag_duration_s = invocation.count("--max-bag-duration").value_or(0);
  options.max_cache_size = invocation.count("--max-cache-size").value_or(options.max_cache_size);
  if (const auto interval = invocation.count("--polling-interval")) {
    // A polling interval of 0 becomes 1 ms.
    options.polling_interval = std::chrono::milliseconds(std::max<size_t>(*interval, 1));
  }
  const std::string mode = invocation.value("--compression-mode").value_or("none");
  const std::string format = invocation.value("--compression-format").value_or("");
  if (mode != "none" && mode != "message") {
    throw UsageError(
      "argument --compression-mode: invalid choice: '" + mode + "' (choose from 'none', 'message')",
      usage_text(invocation.command, invocation.verb));
  }
  if (!format.empty() && format != "zstd") {
    throw UsageError(
      "argument --compression-format: invalid choice: '" + format + "' (choose from 'zstd')",
      usage_text(invocation.command, invocation.verb));
  }
  // Mode and format must be set together. For example, "message" without a format fails, and so
  // does "zstd" with mode none.
  if ((mode == "none") != format.empty()) {
    throw UsageError(
      "Invalid compression options: --compression-mode and --compression-format go together",
      usage_text(invocation.command, invocation.verb));
  }
  // The mode is passed on in upper case. With mode none, both fields stay empty, so open_writer
  // builds no compressing writer.
  if (mode == "message") {
    options.compression_mode = "MESSAGE";
    options.compression_format = format;
  }
  return record_bag(options, session, out, err);
}

}  // namespace

int run_bag_info(const Invocation & invocation, std::ostream & out)
{
  require_sqlite3(invocation);
  // Only runtime_error from reading the metadata is turned into CommandError.
  try {
    out << format_bag_info(rosbag2_cpp::Info().read_metadata(*invocation.positional("bag_path")));
  } catch (const std::runtime_error & error) {
    throw CommandError(error.what());
  }
  return 0;
}

int run_bag_verb(
  const Invocation & invocation, RosSession & session, std::ostream & out, std::ostream & err)
{
  // Any verb other than "play" runs record.
  if (invocation.verb == "play") {
    return play(invocation, session, err);
  }
  return record(invocation, session, out, err);
}

}  // namespace ros2cli
