// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH__SRC__SCAN_WATCHDOG_HPP_
#define BRINKWATCH__SRC__SCAN_WATCHDOG_HPP_

#include <chrono>
#include <cstdint>
#include <optional>

#include "quorvane/log_throttle.hpp"

namespace safe_guardian
{

/// Notices that scans stopped arriving: a guard whose scanner died is otherwise silent.
/**
 * Fed with the arrival of every scan and checked periodically. Once no scan came for the
 * timeout, each check raises an alarm at most once per log interval (counting the checks held
 * back), and only the first alarm of an outage asks for a report; the next scan ends the outage
 * and re-arms it. Times come from the caller, so the watchdog reads no clock.
 */
class ScanWatchdog
{
public:
  using Clock = std::chrono::steady_clock;

  struct Alarm
  {
    /// Time since the last scan (or since the watchdog was started, before the first one).
    Clock::duration silence;
    /// Alarms held back since the last one raised.
    std::uint64_t suppressed;
    /// The first alarm of this outage: the one that reports.
    bool first;
  };

  ScanWatchdog(Clock::duration timeout, Clock::duration log_interval = std::chrono::seconds(10));

  /// Starts counting from \p now, as at activation, with no outage.
  void start(Clock::time_point now);
  /// A scan arrived at \p now; if it ends an outage, how long that outage's silence lasted.
  std::optional<Clock::duration> scan_arrived(Clock::time_point now);
  /// The alarm due at \p now, if any.
  std::optional<Alarm> check(Clock::time_point now);
  /// Whether no scan came for the timeout up to \p now.
  bool silent(Clock::time_point now) const;
  /// When the last scan arrived; empty before the first one since start().
  std::optional<Clock::time_point> last_scan() const;

private:
  Clock::duration timeout_;
  Clock::duration log_interval_;
  Clock::time_point since_{};
  std::optional<Clock::time_point> last_scan_;
  bool in_outage_{false};
  quorvane::LogThrottle throttle_;
};

}  // namespace safe_guardian

#endif  // BRINKWATCH__SRC__SCAN_WATCHDOG_HPP_
