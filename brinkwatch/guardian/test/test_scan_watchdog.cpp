// SPDX-License-Identifier: Apache-2.0
// The scan watchdog on a made-up timeline: when it alarms, which alarm reports, how scans that
// come back re-arm it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scan_watchdog.hpp"

namespace
{

using namespace std::chrono_literals;
using safe_guardian::ScanWatchdog;

/// One step of a timeline: a scan arrives, or the watchdog is checked, at `at` after start.
struct Step
{
  std::chrono::milliseconds at;
  bool scan;
  /// For a check: whether an alarm comes and whether it is the reporting one.
  bool alarm = false;
  bool first = false;
};

struct Timeline
{
  const char * name;
  std::vector<Step> steps;
};

TEST(ScanWatchdog, AlarmsOnlyAfterTheTimeoutAndReportsOncePerOutage)
{
  // Timeout 100 ms, log interval 1 s.
  const std::vector<Timeline> timelines{
    {"no scan ever: the timeout counts from the start",
     {{50ms, false}, {99ms, false}, {100ms, false, true, true}, {150ms, false}}},
    {"steady scans never alarm",
     {{60ms, true}, {120ms, true}, {180ms, true, false}, {220ms, false}, {270ms, false}}},
    {"an outage reports once, its log line repeats after the interval",
     {{10ms, true},
      {110ms, false, true, true},
      {500ms, false},
      {1109ms, false},
      {1110ms, false, true, false},
      {1200ms, false}}},
    {"a scan ends the outage and re-arms the report",
     {{0ms, true},
      {100ms, false, true, true},
      {150ms, true},
      {200ms, false},
      {250ms, false, true, true}}},
  };
  for (const auto & timeline : timelines) {
    SCOPED_TRACE(timeline.name);
    ScanWatchdog watchdog(100ms, 1s);
    const auto start = ScanWatchdog::Clock::time_point{} + 1h;
    watchdog.start(start);
    for (const auto & step : timeline.steps) {
      SCOPED_TRACE(step.at.count());
      if (step.scan) {
        watchdog.scan_arrived(start + step.at);
        continue;
      }
      const auto alarm = watchdog.check(start + step.at);
      ASSERT_EQ(alarm.has_value(), step.alarm);
      if (alarm) {
        EXPECT_EQ(alarm->first, step.first);
      }
    }
  }
}

TEST(ScanWatchdog, NamesTheSilenceAndTheChecksHeldBack)
{
  ScanWatchdog watchdog(100ms, 1s);
  const auto start = ScanWatchdog::Clock::time_point{} + 1h;
  watchdog.start(start);
  watchdog.scan_arrived(start + 20ms);
  EXPECT_EQ(watchdog.last_scan(), start + 20ms);
  auto alarm = watchdog.check(start + 130ms);
  ASSERT_TRUE(alarm);
  EXPECT_EQ(alarm->silence, 110ms);
  EXPECT_EQ(alarm->suppressed, 0U);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_FALSE(watchdog.check(start + 130ms + i * 100ms));
  }
  alarm = watchdog.check(start + 1130ms);
  ASSERT_TRUE(alarm);
  EXPECT_EQ(alarm->suppressed, 5U);
  EXPECT_TRUE(watchdog.silent(start + 1130ms));

  // The scan that ends the outage tells how long it lasted; one within the timeout tells nothing.
  EXPECT_EQ(
    watchdog.scan_arrived(start + 1500ms), std::optional<ScanWatchdog::Clock::duration>(1480ms));
  EXPECT_EQ(watchdog.scan_arrived(start + 1550ms), std::nullopt);
  EXPECT_FALSE(watchdog.silent(start + 1600ms));

  // A restart (reactivation) forgets the last scan.
  watchdog.start(start + 5s);
  EXPECT_FALSE(watchdog.last_scan());
  EXPECT_FALSE(watchdog.check(start + 5s + 50ms));
}

}  // namespace
