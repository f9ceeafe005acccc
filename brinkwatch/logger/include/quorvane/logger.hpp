// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
//
// Licensed under the Apache License, Version 2.0 (the "License");
// you may not use this file except in compliance with the License.
// You may obtain a copy of the License at
//
//     http://www.apache.org/licenses/LICENSE-2.0
//
// Unless required by applicable law or agreed to in writing, software
// distributed under the License is distributed on an "AS IS" BASIS,
// WITHOUT WARRANTIES OR CONDITIONS OF ANY KIND, either express or implied.
// See the License for the specific language governing permissions and
// limitations under the License.

#ifndef QUORVANE__LOGGER_HPP_
#define QUORVANE__LOGGER_HPP_

#include <fmt/format.h>
#include <spdlog/common.h>
#include <spdlog/details/console_globals.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/ansicolor_sink.h>
#include <spdlog/sinks/systemd_sink.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

// The journal sink pulls in <syslog.h>, whose LOG_DEBUG and LOG_INFO priority constants would
// collide with the logging macros below. The sink has already been preprocessed with them, so
// nothing else here needs the syslog names.
#undef LOG_DEBUG
#undef LOG_INFO

// Every library that includes this header carries its own copy of Logger::Instance() and of the
// function-local static inside it. Default visibility (even under -fvisibility=hidden) exports that
// static and its initialisation guard, so the dynamic linker binds all copies to one definition and
// the process ends up with a single logger, counter and level.
#define QUORVANE_LOGGER_SHARED_INSTANCE __attribute__((visibility("default")))

namespace quorvane
{

/// Process-wide logger, configured once from the environment at its first use.
/**
 * "SPDLOG_STDOUT" ("true"/"false", default true) attaches a console sink on standard output,
 * "SPDLOG_SYSTEMD" ("true"/"false", default false) a systemd journal sink, and "SPDLOG_LEVEL"
 * ("trace", "debug", "info", "warning", "error", "critical", default info) sets the level.
 * Missing or invalid values fall back to their default and say so once on standard output.
 * Not thread-safe after construction: all logging happens on one thread.
 */
class QUORVANE_LOGGER_SHARED_INSTANCE Logger
{
public:
  /// The process-wide instance, configured on the first call.
  static Logger & Instance()
  {
    static Logger instance("spdlog");
    return instance;
  }

  /// Configures the spdlog logger `name` from the environment; used only for the instance.
  explicit Logger(const std::string & name);

  Logger(const Logger &) = delete;
  Logger & operator=(const Logger &) = delete;

  /// Numbers one formatted message, puts the level tag in front of it and logs it.
  /**
   * \param[in] level spdlog level of the line
   * \param[in] prefix_format format of the tag; receives the line number (0 to 127)
   * \param[in] location caller's file, line and bare function name, for the journal
   * \param[in] message the caller's already formatted text
   */
  void write(
    spdlog::level::level_enum level,
    fmt::format_string<unsigned> prefix_format,
    const spdlog::source_loc & location,
    const std::string & message);

  /// The spdlog logger every line goes through; never empty once constructed.
  std::shared_ptr<spdlog::logger> logger_;
  /// Counts the lines at or above the level, wrapping at 256; lines show its low 7 bits.
  std::uint8_t count_ = 0;
  /// Configured spdlog level number, always equal to the spdlog logger's level.
  int level_ = spdlog::level::info;

private:
  static bool console_wanted();
  static bool journal_wanted();
  static int configured_level();
};

inline Logger::Logger(const std::string & name)
{
  try {
    std::vector<spdlog::sink_ptr> sinks;
    if (console_wanted()) {
      sinks.push_back(
        std::make_shared<spdlog::sinks::ansicolor_stdout_sink<spdlog::details::console_mutex>>());
    }
    if (journal_wanted()) {
      sinks.push_back(std::make_shared<spdlog::sinks::systemd_sink<std::mutex>>());
    }
    logger_ = std::make_shared<spdlog::logger>(name, sinks.begin(), sinks.end());
    level_ = configured_level();
    logger_->set_level(static_cast<spdlog::level::level_enum>(level_));
    logger_->set_pattern("%v");
  } catch (const spdlog::spdlog_ex &) {
    // A half-configured logger is better than none: keep what was set up so far.
  }
  if (!logger_) {
    // No sinks: lines are still numbered but go nowhere, and no log call can meet a null logger.
    logger_ = std::make_shared<spdlog::logger>(name);
    logger_->set_level(static_cast<spdlog::level::level_enum>(level_));
  }
}

inline void Logger::write(
  spdlog::level::level_enum level,
  fmt::format_string<unsigned> prefix_format,
  const spdlog::source_loc & location,
  const std::string & message)
{
  const std::shared_ptr<spdlog::logger> target = logger_;
  // Only lines the logger will pass take a number, so the numbers seen have no gaps.
  if (level_ <= level) {
    ++count_;
  }
  // Only the low 7 bits are shown. The number goes in as a prvalue so that it matches the
  // prefix's argument type exactly (C++20 checks format strings at compile time).
  const std::string line = fmt::format(prefix_format, count_ & 0x7Fu) + message;
  // As a string view the text is logged verbatim: braces inside it are not read as a format.
  target->log(location, level, spdlog::string_view_t(line));
}

inline bool Logger::console_wanted()
{
  const char * value = std::getenv("SPDLOG_STDOUT");
  if (value == nullptr) {
    std::cout << "environment variable SPDLOG_STDOUT is not set, and set true\n";
    return true;
  }
  const std::string setting(value);
  if (setting == "true") {
    return true;
  }
  if (setting == "false") {
    return false;
  }
  std::cout << "environment variable SPDLOG_STDOUT is invalid, and set true\n";
  return true;
}

inline bool Logger::journal_wanted()
{
  const char * value = std::getenv("SPDLOG_SYSTEMD");
  if (value == nullptr) {
    std::cout << "environment variable SPDLOG_SYSTEMD is not set, and set false\n";
    return false;
  }
  const std::string setting(value);
  if (setting == "true") {
    return true;
  }
  if (setting == "false") {
    return false;
  }
  std::cout << "environment variable SPDLOG_SYSTEMD is invalid, and set false\n";
  return false;
}

inline int Logger::configured_level()
{
  const char * value = std::getenv("SPDLOG_LEVEL");
  if (value == nullptr) {
    std::cout << "environment variable SPDLOG_LEVEL is not set, and set default level\n";
    return spdlog::level::info;
  }
  const std::map<std::string, int> levels{
    {"trace", spdlog::level::trace},
    {"debug", spdlog::level::debug},
    {"info", spdlog::level::info},
    {"warning", spdlog::level::warn},
    {"error", spdlog::level::err},
    {"critical", spdlog::level::critical}};
  try {
    return levels.at(value);
  } catch (const std::out_of_range &) {
    std::cout << "environment variable SPDLOG_LEVEL is invalid, and set default level\n";
    return spdlog::level::info;
  }
}

}  // namespace quorvane

// Logs one numbered line, e.g. LOG_WARN("SafeGuardianNode {} is illegal", name) writes
// "  1 [WARN] SafeGuardianNode x is illegal". The message is a fmt format string followed by its
// arguments; a literal brace is written doubled. The logger is constructed (and the environment
// read) before the arguments are formatted.
#define QUORVANE_LOG_LINE_(level, prefix_format, ...)   \
  ::quorvane::Logger::Instance().write(                 \
    level,                                              \
    prefix_format,                                      \
    ::spdlog::source_loc{__FILE__, __LINE__, __func__}, \
    ::fmt::format(__VA_ARGS__))

#define LOG_DEBUG(...) QUORVANE_LOG_LINE_(::spdlog::level::debug, "{0:3d} [DEBUG] ", __VA_ARGS__)
#define LOG_INFO(...) QUORVANE_LOG_LINE_(::spdlog::level::info, "{0:3d} [INFO] ", __VA_ARGS__)
#define LOG_WARN(...) QUORVANE_LOG_LINE_(::spdlog::level::warn, "{0:3d} [WARN] ", __VA_ARGS__)
#define LOG_ERROR(...) QUORVANE_LOG_LINE_(::spdlog::level::err, "{0:3d} [ERROR] ", __VA_ARGS__)

#endif  // QUORVANE__LOGGER_HPP_
