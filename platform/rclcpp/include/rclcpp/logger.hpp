// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__LOGGER_HPP_
#define RCLCPP__LOGGER_HPP_

#include <memory>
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
/// Prints one log line if `level` is enabled for `logger`.
RCLCPP_PUBLIC void log_message(
  const Logger & logger, Logger::Level level, const std::string & text);
/// printf-style variant behind the RCLCPP_<LEVEL> macros.
RCLCPP_PUBLIC void log_format(const Logger & logger, Logger::Level level, const char * format, ...)
  __attribute__((format(printf, 3, 4)));
/// Sets the level of loggers without one of their own (`--log-level` on the command line).
RCLCPP_PUBLIC void set_default_log_level(Logger::Level level);
}  // namespace detail

}  // namespace rclcpp

#endif  // RCLCPP__LOGGER_HPP_
