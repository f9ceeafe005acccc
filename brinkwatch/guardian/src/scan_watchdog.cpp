// SPDX-License-Identifier: Apache-2.0

#include "scan_watchdog.hpp"

namespace safe_guardian
{

// The log interval is kept apart from the throttle so start() and scan_arrived() can build a new
// throttle with it.
ScanWatchdog::ScanWatchdog(Clock::duration timeout, Clock::duration log_interval)
: timeout_(timeout), log_interval_(log_interval), throttle_(log_interval)
{
}

void ScanWatchdog::start(Clock::time_point now)
{
  since_ = now;
  last_scan_.reset();
  in_outage_ = false;
  // A new throttle means nothing admitted before this start holds back the first alarm after it.
  throttle_ = quorvane::LogThrottle(log_interval_);
}

std::optional<ScanWatchdog::Clock::duration> ScanWatchdog::scan_arrived(Clock::time_point now)
{
  std::optional<Clock::duration> ended;
  if (in_outage_) {
    // Before any scan since start(), silence counts from the start time: started at 0 s, a first
    // scan at 5 s ending an outage returns 5 s.
    ended = now - last_scan_.value_or(since_);
    in_outage_ = false;
    // The next outage is named at once, not held back by this one's throttle.
    throttle_ = quorvane::LogThrottle(log_interval_);
  }
  last_scan_ = now;
  return ended;
}

std::optional<ScanWatchdog::Alarm> ScanWatchdog::check(Clock::time_point now)
{
  if (!silent(now)) {
    return std::nullopt;
  }
  const bool first = !in_outage_;
  // The outage is marked before the throttle is asked, so even if the throttle holds this check
  // back, no later alarm of the outage has first set.
  in_outage_ = true;
  std::uint64_t suppressed = 0;
  if (!throttle_.admit(now, suppressed)) {
    return std::nullopt;
  }
  return Alarm{now - last_scan_.value_or(since_), suppressed, first};
}

bool ScanWatchdog::silent(Clock::time_point now) const
{
  // The test is >=, so a silence exactly equal to the timeout already counts as silent.
  return now - last_scan_.value_or(since_) >= timeout_;
}

std::optional<ScanWatchdog::Clock::time_point> ScanWatchdog::last_scan() const
{
  return last_scan_;
}

}  // namespace safe_guardian
