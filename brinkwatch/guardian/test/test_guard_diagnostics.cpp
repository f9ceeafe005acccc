// SPDX-License-Identifier: Apache-2.0
// The two /diagnostics statuses through a scanner's life: levels, messages and key-values.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "guard_diagnostics.hpp"

namespace
{

using namespace std::chrono_literals;
using diagnostic_msgs::msg::DiagnosticStatus;
using safe_guardian::GuardDiagnostics;
using safe_guardian::ScanOutcome;

std::map<std::string, std::string> values(const DiagnosticStatus & status)
{
  std::map<std::string, std::string> map;
  for (const auto & pair : status.values) {
    map[pair.key] = pair.value;
  }
  return map;
}

TEST(GuardDiagnostics, LevelsFollowTheScansAsTheyComeStopAndReturn)
{
  GuardDiagnostics diagnostics("safe_guardian", "/filter_scan", 0.5, true);
  const auto t0 = GuardDiagnostics::Clock::time_point{} + 1h;
  diagnostics.start(t0);

  auto statuses = diagnostics.update(t0 + 1s, false);
  ASSERT_EQ(statuses.size(), 2U);
  EXPECT_EQ(statuses[0].name, "safe_guardian: scan input");
  EXPECT_EQ(statuses[1].name, "safe_guardian: detector");
  EXPECT_EQ(statuses[0].hardware_id, "/filter_scan");
  EXPECT_EQ(statuses[0].level, DiagnosticStatus::STALE);
  EXPECT_EQ(statuses[1].level, DiagnosticStatus::STALE);

  // Ten scans in the next second: 10 Hz, the verdict and counts of the last one.
  for (int i = 1; i <= 10; ++i) {
    diagnostics.scan_arrived(t0 + 1s + i * 100ms);
    diagnostics.scan_handled(ScanOutcome{1081, 700, 12, i == 10 ? 1U : 0U, i == 10, {}});
  }
  diagnostics.report_sent();
  statuses = diagnostics.update(t0 + 2s, false);
  EXPECT_EQ(statuses[0].level, DiagnosticStatus::OK);
  EXPECT_EQ(values(statuses[0])["scan rate (Hz)"], "10.00");
  EXPECT_EQ(values(statuses[0])["age of the last scan (s)"], "0.000");
  EXPECT_EQ(values(statuses[0])["scan timeout (s)"], "0.5");
  EXPECT_EQ(statuses[1].level, DiagnosticStatus::OK);
  EXPECT_EQ(statuses[1].message, "escalator entrance near");
  const auto detector = values(statuses[1]);
  EXPECT_EQ(detector.at("points kept"), "700");
  EXPECT_EQ(detector.at("segments"), "12");
  EXPECT_EQ(detector.at("pairs"), "1");
  EXPECT_EQ(detector.at("reports"), "1");

  // Scans stop: stale at the next update, an error once the watchdog alarms.
  statuses = diagnostics.update(t0 + 3s, false);
  EXPECT_EQ(statuses[0].level, DiagnosticStatus::STALE);
  EXPECT_EQ(values(statuses[0])["scan rate (Hz)"], "0.00");
  statuses = diagnostics.update(t0 + 4s, true);
  EXPECT_EQ(statuses[0].level, DiagnosticStatus::ERROR);
  EXPECT_EQ(statuses[0].message, "no scan for 2.0 s: the guard is blind");

  // They come back, but blind: a warning that names the cause; the window drops every sample.
  diagnostics.scan_arrived(t0 + 4500ms);
  diagnostics.scan_handled(
    ScanOutcome{1081, 0, 0, 0, false, {"scan has 0 intensities for 1081 ranges"}});
  statuses = diagnostics.update(t0 + 5s, false);
  EXPECT_EQ(statuses[0].level, DiagnosticStatus::WARN);
  EXPECT_EQ(values(statuses[0])["blind because"], "scan has 0 intensities for 1081 ranges");
  EXPECT_EQ(statuses[1].level, DiagnosticStatus::WARN);

  // After the one-shot stop the silence is intended.
  diagnostics.stopped();
  statuses = diagnostics.update(t0 + 9s, false);
  EXPECT_EQ(statuses[0].level, DiagnosticStatus::OK);
}

}  // namespace
