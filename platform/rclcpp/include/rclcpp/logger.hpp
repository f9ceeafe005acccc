// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__LOGGER_HPP_
#define RCLCPP__LOGGER_HPP_

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "rclcpp/visibility_control.hpp"

namespace rclcpp
{

/// A named logger. Output goes to the console in ROS 2's default format,
/// "[LEVEL] [<seconds>.<nanoseconds>] [<name>]: <message>".
class RCLCPP_PUBLIC Logger
{
public:
  enum class Level {
    Unset = 0,
    Debug = 10,
    Info = 20,
    Warn = 30,
    Error = 40,
    Fatal = 50,
  };

  const char * get_name() const
  {
    return name_->c_str();
  }
  Logger get_child(const std::string & suffix) const;
  /// Sets the lowest level this logger (and its children without a level of their own) prints.
  void set_level(Level level);
  /// Effective level: the logger's own, else its closest ancestor's, else the default (Info).
  Level get_effective_level() const;
  bool is_enabled_for(Level level) const;

  bool operator==(const Logger & other) const
  {
    return *name_ == *other.name_;
  }

private:
  friend Logger get_logger(const std::string & name);
  explicit Logger(const std::string & name);

  std::shared_ptr<const std::string> name_;
};

RCLCPP_PUBLIC Logger get_logger(const std::string & name);

namespace detail
{
/// Where a line was logged, as rcutils records it for /rosout: the function, the file as the
/// compiler named it, the line. Constructed without arguments, it holds the place of the call
/// that constructs it (GCC's and Clang's builtins in default arguments see the caller), so that
/// the runtime's own lines carry their origin without spelling it out.
struct LogLocation
{
  LogLocation(
    const char * function_name = __builtin_FUNCTION(),
    const char * file_name = __builtin_FILE(),
    int line_number = __builtin_LINE())
  : function(function_name), file(file_name), line(line_number)
  {
  }

  const char * function;
  const char * file;
  int line;
};

/// Logs one line if `level` is enabled for `logger`: to the console (unless
/// `--disable-stdout-logs`) and to /rosout through the node whose logger it is (see rosout.hpp).
RCLCPP_PUBLIC void log_message(
  const Logger & logger,
  Logger::Level level,
  const std::string & text,
  const LogLocation & location = LogLocation());
/// printf-style variant behind the RCLCPP_<LEVEL> macros.
RCLCPP_PUBLIC void log_format(
  const Logger & logger,
  Logger::Level level,
  const LogLocation & location,
  const char * format,
  ...) __attribute__((format(printf, 4, 5)));
/// Sets the level of loggers without one of their own (`--log-level` on the command line).
RCLCPP_PUBLIC void set_default_log_level(Logger::Level level);
/// Turns the console and the /rosout output on or off for the whole process, as
/// `--enable-`/`--disable-stdout-logs` and `--enable-`/`--disable-rosout-logs` do.
RCLCPP_PUBLIC void set_log_outputs(bool stdout_logs, bool rosout_logs);
/// Whether nodes created now publish their loggers' lines on /rosout.
RCLCPP_PUBLIC bool rosout_logs_enabled();

/// Holds back repeats of one line: lets it through at most once per period and counts what it
/// held back meanwhile, so that the next line can say how many were left out. Shared by the
/// threads that log through it.
class RCLCPP_PUBLIC LogThrottle
{
public:
  /// Whether a line at `now_ns` may be printed. If so, `suppressed` is set to the number of
  /// lines held back since the previous one; if not, this line is counted as held back.
  bool pass(int64_t now_ns, int64_t period_ns, uint64_t & suppressed);

private:
  std::mutex mutex_;
  bool passed_before_ = false;
  int64_t last_pass_ns_ = 0;
  uint64_t suppressed_ = 0;
};

/// Prints `text` if `throttle` lets it through at `now_ns`; a line that follows held-back ones
/// ends with "(N similar lines suppressed)".
RCLCPP_PUBLIC void log_throttled(
  LogThrottle & throttle,
  const Logger & logger,
  Logger::Level level,
  int64_t now_ns,
  std::chrono::nanoseconds period,
  const std::string & text,
  const LogLocation & location = LogLocation());
/// printf-style variant behind the RCLCPP_<LEVEL>_THROTTLE macros.
RCLCPP_PUBLIC void log_format_throttled(
  LogThrottle & throttle,
  const Logger & logger,
  Logger::Level level,
  int64_t now_ns,
  std::chrono::nanoseconds period,
  const LogLocation & location,
  const char * format,
  ...) __attribute__((format(printf, 7, 8)));

/// How often the runtime repeats one of its own warnings about hostile or broken peers
/// (malformed samples, undeliverable replies, oversized announcements).
constexpr std::chrono::seconds kRuntimeWarningPeriod{5};
/// Warns through `throttle` at most once per kRuntimeWarningPeriod of the steady clock.
RCLCPP_PUBLIC void warn_throttled(
  LogThrottle & throttle, const std::string & text, const LogLocation & location = LogLocation());
}  // namespace detail

}  // namespace rclcpp

#endif  // RCLCPP__LOGGER_HPP_
