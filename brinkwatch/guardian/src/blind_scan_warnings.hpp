// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH__SRC__BLIND_SCAN_WARNINGS_HPP_
#define BRINKWATCH__SRC__BLIND_SCAN_WARNINGS_HPP_

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "quorvane/log_throttle.hpp"
#include "sensor_msgs/msg/laser_scan.hpp"

namespace safe_guardian
{

/// Names what leaves the guardian blind to a scan that still reaches the detector.
/**
 * Such a scan is handled as any other and simply yields no feature, so without these lines a
 * scanner that sends no intensities, or a driver that leaves the angles undefined, would go
 * unnoticed. Each cause is named at its first scan, then at most once per interval, with the
 * number of scans that went unmentioned meanwhile; causes are throttled independently.
 */
class BlindScanWarnings
{
public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  /// \param[in] clock read only for a scan that has a cause, never for a whole one
  explicit BlindScanWarnings(
    std::chrono::steady_clock::duration interval = std::chrono::seconds(10),
    Clock clock = std::chrono::steady_clock::now);

  /// The warnings due for `scan`; empty for a scan the guardian sees whole.
  std::vector<std::string> due(const sensor_msgs::msg::LaserScan & scan);
  /// Every cause of the scan last given to due(), throttled or not.
  const std::vector<std::string> & causes() const
  {
    return causes_;
  }

private:
  enum Cause : std::size_t {
    kNoIntensities,
    kTooFewIntensities,
    kNanIntensities,
    kNoAngles,
    kCount
  };

  /// Appends `text` to `warnings` if `cause` is due, counts the scan as unmentioned otherwise.
  void name(Cause cause, std::string text, std::vector<std::string> & warnings);

  Clock clock_;
  /// One per cause, indexed by Cause.
  std::vector<quorvane::LogThrottle> throttles_;
  std::vector<std::string> causes_;
};

}  // namespace safe_guardian

#endif  // BRINKWATCH__SRC__BLIND_SCAN_WARNINGS_HPP_
