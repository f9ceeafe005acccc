// SPDX-License-Identifier: Apache-2.0

#include "guard_diagnostics.hpp"

#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

namespace safe_guardian
{

namespace
{
using diagnostic_msgs::msg::DiagnosticStatus;

// Converts a steady-clock span to seconds as a double; for example, 1500 ms gives 1.5.
double seconds(GuardDiagnostics::Clock::duration duration)
{
  return std::chrono::duration<double>(duration).count();
}

// Appends one pair to status.values, so the keys appear in the order of the add calls.
void add(DiagnosticStatus & status, const char * key, std::string value)
{
  diagnostic_msgs::msg::KeyValue pair;
  pair.key = key;
  pair.value = std::move(value);
  status.values.push_back(std::move(pair));
}

// Puts "; " between entries and none before the first: {"a", "b"} gives "a; b", and an empty list
// gives "".
std::string joined(const std::vector<std::string> & texts)
{
  std::string all;
  for (const auto & text : texts) {
    all += all.empty() ? text : "; " + text;
  }
  return all;
}
}  // namespace

// The ": " is appended once here, so a node named guard with the task detector yields the status
// name "guard: detector".
GuardDiagnostics::GuardDiagnostics(
  const std::string & prefix, std::string hardware_id, double scan_timeout, bool reporting)
: prefix_(prefix + ": "),
  hardware_id_(std::move(hardware_id)),
  scan_timeout_(scan_timeout),
  reporting_(reporting)
{
}

// Resets the rate window and the last scan, so an activation after a pause starts from "no scan
// yet"; the totals scans_ and reports_ and the last outcome are kept across restarts.
void GuardDiagnostics::start(Clock::time_point now)
{
  since_ = now;
  window_start_ = now;
  scans_in_window_ = 0;
  scan_rate_ = 0.0;
  last_scan_.reset();
  stopped_ = false;
}

// scans_ counts every scan since construction, while scans_in_window_ counts only those since the
// last update and feeds the rate.
void GuardDiagnostics::scan_arrived(Clock::time_point now)
{
  ++scans_;
  ++scans_in_window_;
  last_scan_ = now;
}

void GuardDiagnostics::scan_handled(ScanOutcome outcome)
{
  last_outcome_ = std::move(outcome);
}

void GuardDiagnostics::report_sent()
{
  ++reports_;
}

void GuardDiagnostics::stopped()
{
  stopped_ = true;
}

std::vector<DiagnosticStatus> GuardDiagnostics::update(Clock::time_point now, bool silent)
{
  const double window = seconds(now - window_start_);
  const bool scans_since_update = scans_in_window_ != 0;
  // The rate is the scans in the window over its length: 20 scans over 2.0 s give 10 Hz, and a
  // window of zero length gives 0 rather than dividing by zero.
  scan_rate_ = window > 0.0 ? static_cast<double>(scans_in_window_) / window : 0.0;
  // The order is fixed, scan input first and detector second, and the STALE override below relies
  // on index 0.
  std::vector<DiagnosticStatus> statuses{scan_input(now, silent), detector()};
  // Turns to STALE only when an earlier scan was seen but none came since the last update, and
  // neither the one-shot stop nor the watchdog's alarm already explains the quiet.
  if (!scans_since_update && !stopped_ && !silent && last_scan_) {
    statuses[0].level = DiagnosticStatus::STALE;
    statuses[0].message = "no scan since the last update";
  }
  // The window restarts at every update, so each rate covers exactly one period.
  window_start_ = now;
  scans_in_window_ = 0;
  return statuses;
}

DiagnosticStatus GuardDiagnostics::status(const std::string & task) const
{
  DiagnosticStatus status;
  status.name = prefix_ + task;
  status.hardware_id = hardware_id_;
  return status;
}

DiagnosticStatus GuardDiagnostics::scan_input(Clock::time_point now, bool silent) const
{
  DiagnosticStatus input = status("scan input");
  // Silence counts from the last scan, or from start() when none has come yet.
  const auto silence = now - last_scan_.value_or(since_);
  // The cases are tried in order: a deliberate stop outranks the watchdog's alarm, which outranks
  // "no scan yet", which outranks a blind last scan.
  if (stopped_) {
    input.level = DiagnosticStatus::OK;
    input.message = "watching stopped after a report (only_pub_once)";
  } else if (silent) {
    input.level = DiagnosticStatus::ERROR;
    input.message = fmt::format("no scan for {:.1f} s: the guard is blind", seconds(silence));
  } else if (!last_scan_) {
    input.level = DiagnosticStatus::STALE;
    input.message = "no scan received yet";
  } else if (last_outcome_ && !last_outcome_->blind_causes.empty()) {
    input.level = DiagnosticStatus::WARN;
    input.message = "the last scan leaves the guard blind";
  } else {
    input.level = DiagnosticStatus::OK;
    input.message = "scans arriving";
  }
  // Every key is added on every update, empty when there is nothing to show, so the set of keys
  // stays the same between updates.
  add(input, "scan rate (Hz)", fmt::format("{:.2f}", scan_rate_));
  add(
    input,
    "age of the last scan (s)",
    last_scan_ ? fmt::format("{:.3f}", seconds(now - *last_scan_)) : "no scan yet");
  add(input, "scans received", std::to_string(scans_));
  add(input, "beams in the last scan", last_outcome_ ? std::to_string(last_outcome_->beams) : "");
  add(
    input,
    "blind because",
    last_outcome_ && !last_outcome_->blind_causes.empty() ? joined(last_outcome_->blind_causes) :
                                                            "");
  // A timeout of zero or below is shown as "off", matching the watchdog being created only for a
  // positive timeout.
  add(input, "scan timeout (s)", scan_timeout_ > 0.0 ? fmt::format("{}", scan_timeout_) : "off");
  return input;
}

DiagnosticStatus GuardDiagnostics::detector() const
{
  DiagnosticStatus detector = status("detector");
  if (!last_outcome_) {
    detector.level = DiagnosticStatus::STALE;
    detector.message = "no scan handled yet";
  } else if (last_outcome_->beams != 0 && last_outcome_->points_kept == 0) {
    detector.level = DiagnosticStatus::WARN;
    detector.message = "no sample of the last scan passed the range and intensity windows";
  } else {
    detector.level = DiagnosticStatus::OK;
    detector.message = last_outcome_->nearby_feature ? "escalator entrance near" : "clear";
  }
  // Reads one count from the last outcome through a pointer to member, or gives an empty string
  // before the first handled scan.
  const auto count = [this](std::size_t ScanOutcome::*field) {
    return last_outcome_ ? std::to_string((*last_outcome_).*field) : std::string();
  };
  add(detector, "points kept", count(&ScanOutcome::points_kept));
  add(detector, "segments", count(&ScanOutcome::segments));
  add(detector, "pairs", count(&ScanOutcome::pairs));
  add(detector, "reports", std::to_string(reports_));
  add(detector, "reporting", reporting_ ? "on" : "off");
  return detector;
}

}  // namespace safe_guardian
