// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__LOGGING_HPP_
#define RCLCPP__LOGGING_HPP_

#include <chrono>
#include <sstream>

#include "rclcpp/logger.hpp"

// The place of the logging statement, as rcutils' macros pass it on.
#define RCLCPP_LOG_LOCATION_ ::rclcpp::detail::LogLocation(__func__, __FILE__, __LINE__)

// One expansion per call site. The logger expression is evaluated once and bound to a reference.
// The format and its arguments sit inside the `if`, so on a disabled level they are never
// evaluated and nothing is formatted. The `do { } while (0)` makes the expansion a single
// statement that needs a trailing semicolon, so it works as the body of an unbraced `if` before an
// `else`.
#define RCLCPP_LOG_AT_LEVEL_(level, logger, ...)                                              \
  do {                                                                                        \
    const ::rclcpp::Logger & rclcpp_logger_ = (logger);                                       \
    if (rclcpp_logger_.is_enabled_for(level)) {                                               \
      ::rclcpp::detail::log_format(rclcpp_logger_, level, RCLCPP_LOG_LOCATION_, __VA_ARGS__); \
    }                                                                                         \
  } while (0)

// The stream argument is a chain of << operands: parentheses around it would break the chain.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define RCLCPP_LOG_STREAM_AT_LEVEL_(level, logger, stream_arg)              \
  do {                                                                      \
    const ::rclcpp::Logger & rclcpp_logger_ = (logger);                     \
    if (rclcpp_logger_.is_enabled_for(level)) {                             \
      std::stringstream rclcpp_stream_;                                     \
      rclcpp_stream_ << stream_arg;                                         \
      ::rclcpp::detail::log_message(                                        \
        rclcpp_logger_, level, rclcpp_stream_.str(), RCLCPP_LOG_LOCATION_); \
    }                                                                       \
  } while (0)

// Throttled forms, as rclcpp has them: `clock` is an rclcpp::Clock, `duration` in milliseconds.
// Each call site prints at most once per duration; the line after held-back ones says how many
// were left out.
#define RCLCPP_LOG_THROTTLE_AT_LEVEL_(level, logger, clock, duration, ...) \
  do {                                                                     \
    static ::rclcpp::detail::LogThrottle rclcpp_throttle_;                 \
    ::rclcpp::detail::log_format_throttled(                                \
      rclcpp_throttle_,                                                    \
      (logger),                                                            \
      level,                                                               \
      (clock).now().nanoseconds(),                                         \
      std::chrono::milliseconds(duration),                                 \
      RCLCPP_LOG_LOCATION_,                                                \
      __VA_ARGS__);                                                        \
  } while (0)

// The throttle state is a function-local static, so there is one per expansion, shared by every
// thread and every logger that passes through it. Inside a function template, each instantiation
// gets its own. Unlike the format form above, this macro checks the level itself. On a disabled
// level it reads neither the clock nor the stream operands, and it does not touch the throttle.
#define RCLCPP_LOG_STREAM_THROTTLE_AT_LEVEL_(level, logger, clock, duration, stream_arg) \
  do {                                                                                   \
    static ::rclcpp::detail::LogThrottle rclcpp_throttle_;                               \
    const ::rclcpp::Logger & rclcpp_logger_ = (logger);                                  \
    if (rclcpp_logger_.is_enabled_for(level)) {                                          \
      std::stringstream rclcpp_stream_;                                                  \
      rclcpp_stream_ << stream_arg;                                                      \
      ::rclcpp::detail::log_throttled(                                                   \
        rclcpp_throttle_,                                                                \
        rclcpp_logger_,                                                                  \
        level,                                                                           \
        (clock).now().nanoseconds(),                                                     \
        std::chrono::milliseconds(duration),                                             \
        rclcpp_stream_.str(),                                                            \
        RCLCPP_LOG_LOCATION_);                                                           \
    }                                                                                    \
  } while (0)
// NOLINTEND(bugprone-macro-parentheses)

#define RCLCPP_DEBUG(logger, ...) \
  RCLCPP_LOG_AT_LEVEL_(::rclcpp::Logger::Level::Debug, logger, __VA_ARGS__)
// Differs from RCLCPP_DEBUG only in the level it passes; whether anything prints is decided by the
// logger's is_enabled_for.
#define RCLCPP_INFO(logger, ...) \
  RCLCPP_LOG_AT_LEVEL_(::rclcpp::Logger::Level::Info, logger, __VA_ARGS__)
#define RCLCPP_WARN(logger, ...) \
  RCLCPP_LOG_AT_LEVEL_(::rclcpp::Logger::Level::Warn, logger, __VA_ARGS__)
// The logger argument may be any expression yielding an rclcpp::Logger, e.g. node->get_logger();
// the temporary lives until the end of the statement because a const reference is bound to it.
#define RCLCPP_ERROR(logger, ...) \
  RCLCPP_LOG_AT_LEVEL_(::rclcpp::Logger::Level::Error, logger, __VA_ARGS__)
// Only logs: nothing in this expansion ends or aborts the program.
#define RCLCPP_FATAL(logger, ...) \
  RCLCPP_LOG_AT_LEVEL_(::rclcpp::Logger::Level::Fatal, logger, __VA_ARGS__)

// `stream_arg` is a bare chain such as "x=" << x << " y=" << y. It is written into a fresh
// std::stringstream only when Debug is enabled, so side effects in the operands happen only then.
#define RCLCPP_DEBUG_STREAM(logger, stream_arg) \
  RCLCPP_LOG_STREAM_AT_LEVEL_(::rclcpp::Logger::Level::Debug, logger, stream_arg)
#define RCLCPP_INFO_STREAM(logger, stream_arg) \
  RCLCPP_LOG_STREAM_AT_LEVEL_(::rclcpp::Logger::Level::Info, logger, stream_arg)
#define RCLCPP_WARN_STREAM(logger, stream_arg) \
  RCLCPP_LOG_STREAM_AT_LEVEL_(::rclcpp::Logger::Level::Warn, logger, stream_arg)
// Any type with an operator<< for std::ostream can appear in the chain; the finished string goes
// to log_message as one message.
#define RCLCPP_ERROR_STREAM(logger, stream_arg) \
  RCLCPP_LOG_STREAM_AT_LEVEL_(::rclcpp::Logger::Level::Error, logger, stream_arg)
#define RCLCPP_FATAL_STREAM(logger, stream_arg) \
  RCLCPP_LOG_STREAM_AT_LEVEL_(::rclcpp::Logger::Level::Fatal, logger, stream_arg)

// `duration` is a count of milliseconds, so 1000 lets this site print at most once a second. This
// form does no level check of its own: `clock.now()` is read and log_format_throttled is called on
// every pass, even when Debug is off.
#define RCLCPP_DEBUG_THROTTLE(logger, clock, duration, ...) \
  RCLCPP_LOG_THROTTLE_AT_LEVEL_(                            \
    ::rclcpp::Logger::Level::Debug, logger, clock, duration, __VA_ARGS__)
#define RCLCPP_INFO_THROTTLE(logger, clock, duration, ...) \
  RCLCPP_LOG_THROTTLE_AT_LEVEL_(::rclcpp::Logger::Level::Info, logger, clock, duration, __VA_ARGS__)
#define RCLCPP_WARN_THROTTLE(logger, clock, duration, ...) \
  RCLCPP_LOG_THROTTLE_AT_LEVEL_(::rclcpp::Logger::Level::Warn, logger, clock, duration, __VA_ARGS__)
// `clock` is taken by reference syntax (`(clock).now()`), so pass the Clock object itself, e.g.
// *node->get_clock(), not the shared pointer.
#define RCLCPP_ERROR_THROTTLE(logger, clock, duration, ...) \
  RCLCPP_LOG_THROTTLE_AT_LEVEL_(                            \
    ::rclcpp::Logger::Level::Error, logger, clock, duration, __VA_ARGS__)
#define RCLCPP_FATAL_THROTTLE(logger, clock, duration, ...) \
  RCLCPP_LOG_THROTTLE_AT_LEVEL_(                            \
    ::rclcpp::Logger::Level::Fatal, logger, clock, duration, __VA_ARGS__)

// When the level is enabled, the message string is built on every pass, including the passes the
// throttle then holds back. Keep costly operands out of hot loops, or use a cheaper message.
#define RCLCPP_DEBUG_STREAM_THROTTLE(logger, clock, duration, stream_arg) \
  RCLCPP_LOG_STREAM_THROTTLE_AT_LEVEL_(                                   \
    ::rclcpp::Logger::Level::Debug, logger, clock, duration, stream_arg)
#define RCLCPP_INFO_STREAM_THROTTLE(logger, clock, duration, stream_arg) \
  RCLCPP_LOG_STREAM_THROTTLE_AT_LEVEL_(                                  \
    ::rclcpp::Logger::Level::Info, logger, clock, duration, stream_arg)
#define RCLCPP_WARN_STREAM_THROTTLE(logger, clock, duration, stream_arg) \
  RCLCPP_LOG_STREAM_THROTTLE_AT_LEVEL_(                                  \
    ::rclcpp::Logger::Level::Warn, logger, clock, duration, stream_arg)
#define RCLCPP_ERROR_STREAM_THROTTLE(logger, clock, duration, stream_arg) \
  RCLCPP_LOG_STREAM_THROTTLE_AT_LEVEL_(                                   \
    ::rclcpp::Logger::Level::Error, logger, clock, duration, stream_arg)
// As with the other throttled forms, the static throttle is keyed by where the macro is written,
// not by the logger, so one site logging to two loggers shares one budget.
#define RCLCPP_FATAL_STREAM_THROTTLE(logger, clock, duration, stream_arg) \
  RCLCPP_LOG_STREAM_THROTTLE_AT_LEVEL_(                                   \
    ::rclcpp::Logger::Level::Fatal, logger, clock, duration, stream_arg)

#endif  // RCLCPP__LOGGING_HPP_
