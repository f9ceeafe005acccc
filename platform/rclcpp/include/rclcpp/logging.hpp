// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__LOGGING_HPP_
#define RCLCPP__LOGGING_HPP_

#include <sstream>

#include "rclcpp/logger.hpp"

#define RCLCPP_LOG_AT_LEVEL_(level, logger, ...)                        \
  do {                                                                  \
    const ::rclcpp::Logger & rclcpp_logger_ = (logger);                 \
    if (rclcpp_logger_.is_enabled_for(level)) {                         \
      ::rclcpp::detail::log_format(rclcpp_logger_, level, __VA_ARGS__); \
    }                                                                   \
  } while (0)

#define RCLCPP_LOG_STREAM_AT_LEVEL_(level, logger, stream_arg)                    \
  do {                                                                            \
    const ::rclcpp::Logger & rclcpp_logger_ = (logger);                           \
    if (rclcpp_logger_.is_enabled_for(level)) {                                   \
      std::stringstream rclcpp_stream_;                                           \
      rclcpp_stream_ << stream_arg;                                               \
      ::rclcpp::detail::log_message(rclcpp_logger_, level, rclcpp_stream_.str()); \
    }                                                                             \
  } while (0)

#define RCLCPP_DEBUG(logger, ...) \
  RCLCPP_LOG_AT_LEVEL_(::rclcpp::Logger::Level::Debug, logger, __VA_ARGS__)
#define RCLCPP_INFO(logger, ...) \
  RCLCPP_LOG_AT_LEVEL_(::rclcpp::Logger::Level::Info, logger, __VA_ARGS__)
#define RCLCPP_WARN(logger, ...) \
  RCLCPP_LOG_AT_LEVEL_(::rclcpp::Logger::Level::Warn, logger, __VA_ARGS__)
#define RCLCPP_ERROR(logger, ...) \
  RCLCPP_LOG_AT_LEVEL_(::rclcpp::Logger::Level::Error, logger, __VA_ARGS__)
#define RCLCPP_FATAL(logger, ...) \
  RCLCPP_LOG_AT_LEVEL_(::rclcpp::Logger::Level::Fatal, logger, __VA_ARGS__)

#define RCLCPP_DEBUG_STREAM(logger, stream_arg) \
  RCLCPP_LOG_STREAM_AT_LEVEL_(::rclcpp::Logger::Level::Debug, logger, stream_arg)
#define RCLCPP_INFO_STREAM(logger, stream_arg) \
  RCLCPP_LOG_STREAM_AT_LEVEL_(::rclcpp::Logger::Level::Info, logger, stream_arg)
#define RCLCPP_WARN_STREAM(logger, stream_arg) \
  RCLCPP_LOG_STREAM_AT_LEVEL_(::rclcpp::Logger::Level::Warn, logger, stream_arg)
#define RCLCPP_ERROR_STREAM(logger, stream_arg) \
  RCLCPP_LOG_STREAM_AT_LEVEL_(::rclcpp::Logger::Level::Error, logger, stream_arg)
#define RCLCPP_FATAL_STREAM(logger, stream_arg) \
  RCLCPP_LOG_STREAM_AT_LEVEL_(::rclcpp::Logger::Level::Fatal, logger, stream_arg)

#endif  // RCLCPP__LOGGING_HPP_
