// SPDX-License-Identifier: Apache-2.0
// The live view of brinkwatch_node from outside: Foxglove's own client libraries (Node.js), the
// page in chromium, and a client that stops reading while the guard works.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <limits>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "node_process.hpp"
#include "probe.hpp"
#include "process_testing/child_process.hpp"
#include "scans.hpp"

namespace
{

using namespace std::chrono_literals;
using brinkwatch_test::Probe;
using process_testing::ChildProcess;

constexpr auto kStartup = 10s;
constexpr auto kDelivery = 5s;
const std::string kJsDir = JS_TEST_DIR;

/// A port free on loopback now; the node binds it right after.
int free_port()
{
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  const bool bound = fd >= 0 &&
                     bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0 &&
                     getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0;
  if (fd >= 0) {
    close(fd);
  }
  return bound ? ntohs(address.sin_port) : 0;
}

std::string json_floats(const std::vector<float> & values)
{
  std::ostringstream out;
  out << std::setprecision(9) << "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    out << (i == 0 ? "" : ",");
    // JSON has no infinities and no NaN: they go as strings.
    if (std::isnan(values[i])) {
      out << "\"nan\"";
    } else if (std::isinf(values[i])) {
      out << (values[i] > 0 ? "\"inf\"" : "\"-inf\"");
    } else {
      out << values[i];
    }
  }
  out << "]";
  return out.str();
}

/// The scans as the Node.js client compares them (floats printed to round-trip exactly).
void write_expected(
  const std::string & path, const std::vector<sensor_msgs::msg::LaserScan> & scans)
{
  std::ofstream out(path);
  out << std::setprecision(9) << "[";
  for (std::size_t i = 0; i < scans.size(); ++i) {
    const auto & s = scans[i];
    out << (i == 0 ? "" : ",") << "{\"sec\":" << s.header.stamp.sec
        << ",\"nanosec\":" << s.header.stamp.nanosec << ",\"frame_id\":\"" << s.header.frame_id
        << "\",\"angle_min\":" << s.angle_min << ",\"angle_max\":" << s.angle_max
        << ",\"angle_increment\":" << s.angle_increment
        << ",\"time_increment\":" << s.time_increment << ",\"scan_time\":" << s.scan_time
        << ",\"range_min\":" << s.range_min << ",\"range_max\":" << s.range_max
        << ",\"ranges\":" << json_floats(s.ranges)
        << ",\"intensities\":" << json_floats(s.intensities) << "}";
  }
  out << "]";
}

/// Resident memory of a process in KiB.
long rss_kib(pid_t pid)
{
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) {
      return std::stol(line.substr(6));
    }
  }
  return -1;
}

class LiveView : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    rclcpp::init(0, nullptr);
  }
  void SetUp() override
  {
    if (!std::filesystem::exists(kJsDir + "/node_modules/@foxglove/ws-protocol")) {
      GTEST_SKIP() << "the test clients' npm packages are not installed in " << kJsDir
                   << " (npm ci failed at build time, see the build log)";
    }
  }
  static void TearDownTestSuite()
  {
    rclcpp::shutdown();
  }

  void start(std::vector<std::string> parameters)
  {
    port = free_port();
    ASSERT_NE(port, 0);
    parameters.push_back("live_view_port:=" + std::to_string(port));
    // Freed memory is given back at once, so that resident memory shows what the node holds.
    node = brinkwatch_test::start_node(
      parameters, {{"ASAN_OPTIONS", "detect_leaks=1:abort_on_error=0:quarantine_size_mb=1"}});
    ASSERT_TRUE(probe.wait_for_scan_subscribers(1, kStartup)) << node->output();
    ASSERT_TRUE(node->wait_for_output(
      "live view on http://127.0.0.1:" + std::to_string(port) + "/", kDelivery))
      << node->output();
  }

  std::unique_ptr<ChildProcess> client(const std::vector<std::string> & arguments)
  {
    std::vector<std::string> argv{NODE_EXECUTABLE};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return std::make_unique<ChildProcess>(argv);
  }

  Probe probe{"/safe_guardian"};
  std::unique_ptr<ChildProcess> node;
  int port{0};
};

TEST_F(LiveView, FoxgloveClientDecodesEveryScanUnderBothSubprotocolNames)
{
  start({"debug:=true", "diagnostics_period:=0.2"});
  int32_t second = 100;
  for (const char * name : {"foxglove.websocket.v1", "foxglove.sdk.v1"}) {
    SCOPED_TRACE(name);
    std::vector<sensor_msgs::msg::LaserScan> scans;
    for (int i = 0; i < 10; ++i, ++second) {
      scans.push_back(
        i % 2 == 0 ? brinkwatch_test::nearby_feature_scan(second, "front_laser") :
                     brinkwatch_test::open_room_scan(second, "front_laser"));
    }
    const std::string expected = "live_view_expected_" + std::to_string(port) + ".json";
    write_expected(expected, scans);
    auto js = client({kJsDir + "/client_test.js", std::to_string(port), name, expected, "10"});
    ASSERT_TRUE(js->wait_for_output("subscribed", kStartup)) << js->output();
    probe.spin_for(100ms);
    for (const auto & scan : scans) {
      probe.publish_scan(scan);
      probe.spin_for(100ms);
    }
    EXPECT_EQ(js->wait_for_exit(20s), 0) << js->output();
    EXPECT_EQ(js->count("PASS 10 scans decoded equal"), 1U) << js->output();
    EXPECT_NE(
      js->output().find("schema of /diagnostics (diagnostic_msgs/msg/DiagnosticArray)"),
      std::string::npos)
      << js->output();
  }
}

TEST_F(LiveView, ThePageDrawsTheScanAndTheVerdictInChromium)
{
  start({"debug:=true"});
  auto page = client({kJsDir + "/page_test.js", std::to_string(port), "live_view_page.png"});
  ASSERT_TRUE(page->wait_for_output("loaded", 30s)) << page->output();
  int32_t second = 1;
  std::optional<int> exit;
  while (!(exit = page->wait_for_exit(0ms)) && second < 400) {
    probe.publish_scan(brinkwatch_test::nearby_feature_scan(second++, "front_laser"));
    probe.spin_for(66ms);
  }
  if (!exit) {
    exit = page->wait_for_exit(10s);
  }
  EXPECT_EQ(exit, 0) << page->output();
  EXPECT_NE(page->output().find("PASS verdict \"ESCALATOR ENTRANCE NEAR\""), std::string::npos)
    << page->output();
  std::cout << "screenshot: " << (std::filesystem::current_path() / "live_view_page.png").string()
            << std::endl;
}

TEST_F(LiveView, LiveBridgeServesTheTopicsItIsGiven)
{
  const int bridge_port = free_port();
  // The probe's scan publisher makes /filter_scan known to the graph; every node publishes
  // /parameter_events, of a type the bridge knows only by its name (the client parses its schema).
  ChildProcess bridge(
    {LIVE_BRIDGE_EXECUTABLE,
     "--port",
     std::to_string(bridge_port),
     "/filter_scan",
     "/parameter_events",
     "/nothing_here"});
  ASSERT_TRUE(bridge.wait_for_output("live view on http://127.0.0.1:", 20s)) << bridge.output();
  EXPECT_EQ(bridge.count("serving /filter_scan (sensor_msgs/msg/LaserScan)"), 1U)
    << bridge.output();
  EXPECT_EQ(bridge.count("serving /parameter_events (rcl_interfaces/msg/ParameterEvent)"), 1U)
    << bridge.output();
  EXPECT_EQ(bridge.count("/nothing_here: not in the graph, not served"), 1U) << bridge.output();
  std::vector<sensor_msgs::msg::LaserScan> scans;
  for (int32_t second = 500; second < 505; ++second) {
    scans.push_back(brinkwatch_test::nearby_feature_scan(second, "front_laser"));
  }
  const std::string expected = "live_bridge_expected_" + std::to_string(bridge_port) + ".json";
  write_expected(expected, scans);
  auto js = client(
    {kJsDir + "/client_test.js", std::to_string(bridge_port), "foxglove.sdk.v1", expected, "5"});
  ASSERT_TRUE(js->wait_for_output("subscribed", kStartup)) << js->output();
  probe.spin_for(200ms);
  for (const auto & scan : scans) {
    probe.publish_scan(scan);
    probe.spin_for(100ms);
  }
  EXPECT_EQ(js->wait_for_exit(20s), 0) << js->output() << bridge.output();

  // Bad command lines are refused with the usage.
  ChildProcess refused({LIVE_BRIDGE_EXECUTABLE, "--port", "99999", "/filter_scan"});
  EXPECT_EQ(refused.wait_for_exit(10s), 2) << refused.output();
}

/// Reports for `count` scans with a nearby feature sent every `period`; per scan, the time from
/// publishing it to its report (empty when none came).
std::vector<double> report_latencies_ms(
  Probe & probe, int32_t first, int count, std::chrono::milliseconds period, std::size_t beams)
{
  std::vector<std::chrono::steady_clock::time_point> sent;
  const std::size_t before = probe.reports.size();
  for (int i = 0; i < count; ++i) {
    auto scan = brinkwatch_test::nearby_feature_scan(first + i, "front_laser");
    // Beams without an echo (NaN ranges are dropped by the window) make the scan as large as a
    // dense scanner's without changing what the guard finds.
    scan.ranges.resize(beams, std::numeric_limits<float>::quiet_NaN());
    scan.intensities.resize(beams, 500.0F);
    sent.push_back(std::chrono::steady_clock::now());
    probe.publish_scan(scan);
    probe.spin_for(period);
  }
  probe.spin_until(
    [&] { return probe.reports.size() >= before + static_cast<std::size_t>(count); }, kDelivery);
  std::vector<double> latencies;
  for (std::size_t r = before; r < probe.reports.size(); ++r) {
    const int index = probe.reports[r].header.stamp.sec - first;
    if (index >= 0 && index < count) {
      latencies.push_back(std::chrono::duration<double, std::milli>(
                            probe.report_times[r] - sent[static_cast<std::size_t>(index)])
                            .count());
    }
  }
  return latencies;
}

std::string summary(std::vector<double> latencies, double seconds)
{
  if (latencies.empty()) {
    return "no reports";
  }
  std::sort(latencies.begin(), latencies.end());
  const auto count = static_cast<double>(latencies.size());
  std::ostringstream out;
  out << std::fixed << std::setprecision(2) << latencies.size() << " reports, " << count / seconds
      << " per s, latency mean " << std::accumulate(latencies.begin(), latencies.end(), 0.0) / count
      << " ms, p95 " << latencies[latencies.size() * 95 / 100] << " ms";
  return out.str();
}

TEST_F(LiveView, AClientThatStopsReadingChangesNeitherReportsNorMemoryBeyondABound)
{
  start(
    {"enable_pub_exception:=true",
     "only_pub_once:=false",
     "debug:=true",
     "diagnostics_period:=0.1",
     "max_scan_beams:=200000"});
  ASSERT_TRUE(probe.spin_until([&] { return probe.report_publishers() == 1; }, kDelivery));
  constexpr int kScans = 150;
  constexpr auto kPeriod = 25ms;
  constexpr std::size_t kBeams = 50000;  // 400 KB per scan: far beyond the socket buffers
  const double seconds = kScans * std::chrono::duration<double>(kPeriod).count();
  // Each client starts at its first message; a scan brings one.
  const auto connect = [&](const char * mode, const char * line) {
    auto viewer = client({kJsDir + "/slow_client.js", std::to_string(port), mode});
    probe.spin_for(300ms);
    probe.publish_scan(brinkwatch_test::open_room_scan(1, "front_laser"));
    EXPECT_TRUE(viewer->wait_for_output(line, kStartup)) << viewer->output();
    return viewer;
  };

  // The baseline is a viewer that keeps up: the live view then does all of its work.
  auto reading = connect("read", "reading");
  const auto keeping_up = report_latencies_ms(probe, 1000, kScans, kPeriod, kBeams);
  reading.reset();
  const long rss_before = rss_kib(node->pid());

  auto stalled_viewer = connect("stall", "stopped reading");
  const auto stalled = report_latencies_ms(probe, 2000, kScans, kPeriod, kBeams);
  const auto more = report_latencies_ms(probe, 3000, kScans, kPeriod, kBeams);
  const long rss_after = rss_kib(node->pid());

  // The scans are still all handled and reported. A report may be lost on a loaded machine
  // (its publisher keeps only the last one), never many.
  for (const auto * round : {&keeping_up, &stalled, &more}) {
    EXPECT_GE(round->size(), static_cast<std::size_t>(kScans) * 98 / 100);
  }
  // What the node holds for the stalled client is one message per channel, whatever the
  // number of scans: the second round adds nothing over the first.
  EXPECT_LT(rss_after - rss_before, 64L * 1024) << rss_before << " KiB before";
  std::cout << "with a viewer that keeps up: " << summary(keeping_up, seconds) << "\n"
            << "with a stalled viewer:       " << summary(stalled, seconds) << "\n"
            << "and again:                   " << summary(more, seconds) << "\n"
            << "node resident memory: " << rss_before << " KiB before, " << rss_after
            << " KiB after " << 2 * kScans << " scans of " << kBeams << " beams" << std::endl;
}

}  // namespace
