// SPDX-License-Identifier: Apache-2.0

#ifndef QUORVANE__LOG_THROTTLE_HPP_
#define QUORVANE__LOG_THROTTLE_HPP_

#include <chrono>
#include <cstdint>
#include <optional>

namespace quorvane
{

/// Lets the first of a repeated log line through and then at most one per period, counting the
/// ones it holds back, as rclcpp's throttled logging macros do.
/**
 * A line that every bad input can trigger must not flood the log, yet the first one must show at
 * once and the count of the held-back ones tells how often it happened. The clock is read only
 * when the line is due, never on the good path.
 */
class LogThrottle
{
public:
  using Clock = std::chrono::steady_clock;

  explicit LogThrottle(Clock::duration period = std::chrono::seconds(10)) : period_(period)
  {
  }

  /// Whether the line may be written at \p now; if so, \p suppressed is set to the number of
  /// lines held back since the last one written.
  bool admit(Clock::time_point now, std::uint64_t & suppressed)
  {
    if (last_ && now - *last_ < period_) {
      ++held_back_;
      return false;
    }
    last_ = now;
    suppressed = held_back_;
    held_back_ = 0;
    return true;
  }

private:
  Clock::duration period_;
  std::optional<Clock::time_point> last_;
  std::uint64_t held_back_{0};
};

}  // namespace quorvane

#endif  // QUORVANE__LOG_THROTTLE_HPP_
