// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "rclcpp/logger.hpp"
#include "rclcpp/logging.hpp"
#include "rosout.hpp"

namespace rclcpp
{

namespace
{

// Holds the per-logger levels, keyed by the dotted logger name, and the fallback level for loggers
// with no level set on themselves or any ancestor. The mutex guards both the map and the default.
struct LevelRegistry
{
  std::mutex mutex;
  std::map<std::string, Logger::Level> levels;
  Logger::Level default_level = Logger::Level::Info;
};

// These are process-wide output switches that log_message reads on every call. They are atomic, so
// set_log_outputs can flip them without taking the registry lock.
std::atomic_bool stdout_logs{true};
std::atomic_bool rosout_logs{true};

LevelRegistry & registry()
{
  // A function-local static is built once, on the first call, and every logger then shares this
  // one registry.
  static LevelRegistry instance;
  return instance;
}

const char * level_name(Logger::Level level)
{
  switch (level) {
    case Logger::Level::Debug:
      return "DEBUG";
    case Logger::Level::Info:
      return "INFO";
    case Logger::Level::Warn:
      return "WARN";
    case Logger::Level::Error:
      return "ERROR";
    case Logger::Level::Fatal:
      return "FATAL";
    // Any value outside the five named levels, such as Unset, prints as "UNSET".
    default:
      return "UNSET";
  }
}

}  // namespace

Logger::Logger(const std::string & name) : name_(std::make_shared<const std::string>(name))
{
}

Logger get_logger(const std::string & name)
{
  return Logger(name);
}

Logger Logger::get_child(const std::string & suffix) const
{
  // With suffix "c", the logger "a.b" gives "a.b.c". The child then inherits any level set on
  // "a.b" or "a" through get_effective_level.
  return Logger(*name_ + "." + suffix);
}

void Logger::set_level(Level level)
{
  LevelRegistry & r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  // The level is stored under the exact name only. Storing Unset makes lookups skip this entry and
  // fall through to the parent.
  r.levels[*name_] = level;
}

Logger::Level Logger::get_effective_level() const
{
  LevelRegistry & r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  std::string name = *name_;
  // Walks from the full name toward the root by cutting off the last dotted segment. Example: with
  // only "robot" set to Warn, "robot.nav.planner" tries itself, then "robot.nav", then "robot",
  // and returns Warn. A name with no set ancestor ends at default_level.
  while (true) {
    auto found = r.levels.find(name);
    if (found != r.levels.end() && found->second != Level::Unset) {
      return found->second;
    }
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
      return r.default_level;
    }
    name.resize(dot);
  }
}

bool Logger::is_enabled_for(Level level) const
{
  // A message passes when its level compares at or above the effective level. Every log call takes
  // the registry lock here.
  return level >= get_effective_level();
}

namespace detail
{

namespace
{

std::string format_text(const char * format, va_list args)
{
  va_list copy;
  va_copy(copy, args);
  // The first pass only measures the length, using a copy of args because a va_list consumed by
  // one vsnprintf call cannot be reused. The buffer adds one byte for the terminator. A length of
  // zero or less leaves the text empty.
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text;
  if (length > 0) {
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    text.assign(buffer.data(), static_cast<size_t>(length));
  }
  return text;
}

/// Whether a throttled line is to be printed; `suppressed` then counts the ones held back.
bool admit(
  LogThrottle & throttle,
  const Logger & logger,
  Logger::Level level,
  int64_t now_ns,
  std::chrono::nanoseconds period,
  uint64_t & suppressed)
{
  // The level check comes first and short-circuits. A disabled line therefore neither starts a new
  // period nor counts as suppressed.
  return logger.is_enabled_for(level) && throttle.pass(now_ns, period.count(), suppressed);
}

void log_with_suppressed(
  const Logger & logger,
  Logger::Level level,
  const std::string & text,
  uint64_t suppressed,
  const LogLocation & location)
{
  if (suppressed == 0) {
    log_message(logger, level, text, location);
    return;
  }
  // With suppressed = 3 the line ends in " (3 similar lines suppressed)". With 1 it reads "line".
  log_message(
    logger,
    level,
    text + " (" + std::to_string(suppressed) + " similar line" + (suppressed == 1 ? "" : "s") +
      " suppressed)",
    location);
}

void write_to_console(
  Logger::Level level, int64_t stamp_ns, const char * name, const std::string & text)
{
  char prefix[128];
  // For stamp_ns = 1234567890123 the prefix is "[INFO] [1234.567890123] [". The %09lld keeps the
  // leading zeros of the fraction.
  std::snprintf(
    prefix,
    sizeof(prefix),
    "[%s] [%lld.%09lld] [",
    level_name(level),
    static_cast<long long>(stamp_ns / 1000000000LL),
    static_cast<long long>(stamp_ns % 1000000000LL));
  // One write per line so that lines of concurrent threads and processes do not interleave.
  const std::string line = prefix + std::string(name) + "]: " + text + "\n";
  // The byte count returned by write is discarded, so a short or failed write goes unreported.
  ssize_t ignored = ::write(STDERR_FILENO, line.data(), line.size());
  (void)ignored;
}

}  // namespace

void log_message(
  const Logger & logger,
  Logger::Level level,
  const std::string & text,
  const LogLocation & location)
{
  // The level is checked before the clock is read. Both outputs then get the same stamp.
  if (!logger.is_enabled_for(level)) {
    return;
  }
  // Like rcutils, both outputs carry the system time, also for nodes on simulated time.
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const int64_t stamp_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
  if (stdout_logs) {
    write_to_console(level, stamp_ns, logger.get_name(), text);
  }
  if (rosout_logs) {
    publish_to_rosout(logger.get_name(), static_cast<uint8_t>(level), stamp_ns, text, location);
  }
}

void log_format(
  const Logger & logger,
  Logger::Level level,
  const LogLocation & location,
  const char * format,
  ...)
{
  va_list args;
  va_start(args, format);
  const std::string text = format_text(format, args);
  va_end(args);
  log_message(logger, level, text, location);
}

bool LogThrottle::pass(int64_t now_ns, int64_t period_ns, uint64_t & suppressed)
{
  std::lock_guard<std::mutex> lock(mutex_);
  // A clock that went back (ROS time reset) starts a new period rather than muting the line.
  if (passed_before_ && now_ns >= last_pass_ns_ && now_ns - last_pass_ns_ < period_ns) {
    ++suppressed_;
    return false;
  }
  passed_before_ = true;
  last_pass_ns_ = now_ns;
  suppressed = suppressed_;
  suppressed_ = 0;
  return true;
}

void log_throttled(
  LogThrottle & throttle,
  const Logger & logger,
  Logger::Level level,
  int64_t now_ns,
  std::chrono::nanoseconds period,
  const std::string & text,
  const LogLocation & location)
{
  uint64_t suppressed = 0;
  if (admit(throttle, logger, level, now_ns, period, suppressed)) {
    log_with_suppressed(logger, level, text, suppressed, location);
  }
}

void log_format_throttled(
  LogThrottle & throttle,
  const Logger & logger,
  Logger::Level level,
  int64_t now_ns,
  std::chrono::nanoseconds period,
  const LogLocation & location,
  const char * format,
  ...)
{
  uint64_t suppressed = 0;
  // Admission happens before formatting, so throttled-away lines skip the vsnprintf cost.
  if (!admit(throttle, logger, level, now_ns, period, suppressed)) {
    return;
  }
  va_list args;
  va_start(args, format);
  const std::string text = format_text(format, args);
  va_end(args);
  log_with_suppressed(logger, level, text, suppressed, location);
}

void warn_throttled(LogThrottle & throttle, const std::string & text, const LogLocation & location)
{
  // The steady clock is used so that wall-clock or ROS-time jumps do not change the throttling.
  // The warning always goes to the "rclcpp" logger.
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  log_throttled(
    throttle,
    get_logger("rclcpp"),
    Logger::Level::Warn,
    std::chrono::duration_cast<std::chrono::nanoseconds>(now).count(),
    kRuntimeWarningPeriod,
    text,
    location);
}

void set_default_log_level(Logger::Level level)
{
  LevelRegistry & r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  // This takes effect on the next log call of every logger whose chain of names has no level set.
  r.default_level = level;
}

void set_log_outputs(bool stdout_enabled, bool rosout_enabled)
{
  stdout_logs = stdout_enabled;
  rosout_logs = rosout_enabled;
}

bool rosout_logs_enabled()
{
  // The Node constructor reads this to decide whether to create a /rosout publisher.
  return rosout_logs;
}

}  // namespace detail
}  // namespace rclcpp
