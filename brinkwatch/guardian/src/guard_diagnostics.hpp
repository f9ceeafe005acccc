// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH__SRC__GUARD_DIAGNOSTICS_HPP_
#define BRINKWATCH__SRC__GUARD_DIAGNOSTICS_HPP_

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "diagnostic_msgs/msg/diagnostic_status.hpp"

namespace safe_guardian
{

/// What the guard made of one scan.
struct ScanOutcome
{
  std::size_t beams{0};
  std::size_t points_kept{0};
  std::size_t segments{0};
  std::size_t pairs{0};
  bool nearby_feature{false};
  /// Why the guard is blind to this scan; empty when it sees it whole.
  std::vector<std::string> blind_causes;
};

/// The two statuses the guard publishes on /diagnostics, as diagnostic_updater's tasks would.
/**
 * Collects what the scan path tells it and turns it into statuses when asked, once per period:
 * the scan rate is the number of scans since the last update over the time since then, as
 * diagnostic_updater's frequency status counts. Times come from the caller.
 */
class GuardDiagnostics
{
public:
  using Clock = std::chrono::steady_clock;

  /// \param[in] prefix the node name, which prefixes each status name as diagnostic_updater does
  /// \param[in] hardware_id names the scanner: the scan topic
  GuardDiagnostics(
    const std::string & prefix, std::string hardware_id, double scan_timeout, bool reporting);

  /// Starts counting from \p now, as at activation.
  void start(Clock::time_point now);
  void scan_arrived(Clock::time_point now);
  void scan_handled(ScanOutcome outcome);
  void report_sent();
  /// The one-shot stop: the guard stopped watching on purpose.
  void stopped();

  /// "scan input" then "detector", as of \p now; \p silent tells that the scan watchdog alarms.
  std::vector<diagnostic_msgs::msg::DiagnosticStatus> update(Clock::time_point now, bool silent);

private:
  diagnostic_msgs::msg::DiagnosticStatus scan_input(Clock::time_point now, bool silent) const;
  diagnostic_msgs::msg::DiagnosticStatus detector() const;
  diagnostic_msgs::msg::DiagnosticStatus status(const std::string & task) const;

  std::string prefix_;
  std::string hardware_id_;
  double scan_timeout_;
  bool reporting_;

  Clock::time_point since_{};
  Clock::time_point window_start_{};
  std::uint64_t scans_in_window_{0};
  double scan_rate_{0.0};
  std::uint64_t scans_{0};
  std::optional<Clock::time_point> last_scan_;
  std::optional<ScanOutcome> last_outcome_;
  std::uint64_t reports_{0};
  bool stopped_{false};
};

}  // namespace safe_guardian

#endif  // BRINKWATCH__SRC__GUARD_DIAGNOSTICS_HPP_
