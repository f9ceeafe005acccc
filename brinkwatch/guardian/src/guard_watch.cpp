// SPDX-License-Identifier: Apache-2.0

#include "guard_watch.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "brinkwatch_live_view/page.hpp"
#include "brinkwatch_live_view/ros_channels.hpp"
#include "quorvane/logger.hpp"
#include "rclcpp/create_publisher.hpp"
#include "rclcpp/create_timer.hpp"
#include "rclcpp/qos.hpp"

namespace safe_guardian
{

namespace
{
using std::chrono::duration_cast;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

/// The live view's channels, in the order they are advertised.
enum LiveChannel : std::size_t { kScan, kMarkers, kDiagnostics, kReports, kVerdict };

/// One scan's verdict as the live view's JSON channel sends it.
struct Verdict
{
  std::string frame_id;
  std::int32_t sec{0};
  std::uint32_t nanosec{0};
  std::size_t beams{0};
  std::size_t points_kept{0};
  /// Every segment, those of the expected edge length first.
  std::vector<std::array<double, 4>> segments;
  std::size_t suitable_count{0};
  std::vector<std::array<double, 8>> pairs;
  bool nearby_feature{false};
  std::vector<std::string> blind_causes;
  ViewGeometry geometry;
};

// Advertised as the verdict channel's schema; its property names must match the keys that
// encode_verdict writes.
constexpr const char * kVerdictSchema =
  R"({"type":"object","properties":{"frame_id":{"type":"string"},"stamp":{"type":"object"},)"
  R"("beams":{"type":"integer"},"points_kept":{"type":"integer"},"segments":{"type":"array"},)"
  R"("suitable_count":{"type":"integer"},"pairs":{"type":"array"},"nearby_feature":{"type":"boolean"},)"
  R"("blind_causes":{"type":"array"},"unsafe_distance":{"type":"number"},)"
  R"("line_feature_length":{"type":"number"},"line_feature_err_precent":{"type":"number"},)"
  R"("max_range":{"type":"number"}}})";

// The live view's encoder for the verdict channel: the pointer is cast to Verdict without a check,
// so only Verdict objects may be offered on kVerdict, and each call appends one JSON text as one
// wire buffer.
void encode_verdict(const void * message, std::vector<std::vector<std::uint8_t>> & wire)
{
  const auto & verdict = *static_cast<const Verdict *>(message);
  const nlohmann::json json{
    {"frame_id", verdict.frame_id},
    {"stamp", {{"sec", verdict.sec}, {"nanosec", verdict.nanosec}}},
    {"beams", verdict.beams},
    {"points_kept", verdict.points_kept},
    {"segments", verdict.segments},
    {"suitable_count", verdict.suitable_count},
    {"pairs", verdict.pairs},
    {"nearby_feature", verdict.nearby_feature},
    {"blind_causes", verdict.blind_causes},
    {"unsafe_distance", verdict.geometry.unsafe_distance},
    {"line_feature_length", verdict.geometry.line_feature_length},
    {"line_feature_err_precent", verdict.geometry.line_feature_err_precent},
    {"max_range", verdict.geometry.max_range},
  };
  // A frame id of invalid UTF-8 comes from the wire: replaced, not thrown on.
  const std::string text = json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  wire.emplace_back(text.begin(), text.end());
}

// Flattens a segment to x0, y0, x1, y1.
std::array<double, 4> ends(const tuw::LineSegment2D & segment)
{
  return {segment.p0().x(), segment.p0().y(), segment.p1().x(), segment.p1().y()};
}

// Wall-clock nanoseconds since the epoch, used as the live view's receive time; the watchdog and
// diagnostics time themselves on the steady clock instead.
std::uint64_t system_now_ns()
{
  return static_cast<std::uint64_t>(
    duration_cast<nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

double seconds(ScanWatchdog::Clock::duration duration)
{
  return std::chrono::duration<double>(duration).count();
}

// For example, 0.5 s gives 500000000 ns.
nanoseconds to_duration(double seconds)
{
  return duration_cast<nanoseconds>(std::chrono::duration<double>(seconds));
}

// A tenth of the timeout keeps the alarm within 10 % of it; the bounds keep a tiny timeout from
// spinning the executor and a long one from noticing late.
nanoseconds check_period(double timeout_seconds)
{
  // A timeout of 0.5 s checks every 50 ms; 0.05 s would give 5 ms and is raised to 10 ms; 5 s
  // would give 500 ms and is cut to 100 ms.
  return std::clamp<nanoseconds>(
    to_duration(timeout_seconds / 10), milliseconds(10), milliseconds(100));
}
}  // namespace

GuardWatch::GuardWatch(
  WatchSettings settings,
  WatchHost host,
  const std::shared_ptr<rclcpp::node_interfaces::NodeTopicsInterface> & node_topics,
  const std::string & scan_topic,
  ViewGeometry geometry,
  bool reporting,
  Reporter reporter)
: settings_(std::move(settings)),
  host_(std::move(host)),
  scan_topic_(scan_topic),
  geometry_(geometry),
  reporter_(std::move(reporter))
{
  // Diagnostics exist only for a positive period; the resolved scan topic becomes the hardware id.
  if (settings_.diagnostics_period > 0.0) {
    diagnostics_.emplace(
      host_.node_base->get_name(),
      node_topics->resolve_topic_name(scan_topic),
      settings_.scan_timeout,
      reporting);
    // As diagnostic_updater publishes: depth 1, the default reliable profile.
    diagnostics_publisher_ = rclcpp::create_publisher<diagnostic_msgs::msg::DiagnosticArray>(
      node_topics, "/diagnostics", rclcpp::QoS(1));
  }
  // A port of 0 leaves the live view off, and every later offer is skipped.
  if (settings_.live_view_port != 0) {
    live_view::ServerOptions options;
    options.address = settings_.live_view_address;
    options.port = static_cast<std::uint16_t>(settings_.live_view_port);
    options.name = "brinkwatch " + std::string(host_.node_base->get_fully_qualified_name());
    options.page = live_view::page_html();
    // The order of this list must match LiveChannel, because offer() selects a channel by that
    // index.
    std::vector<live_view::ChannelSpec> channels{
      live_view::ros_channel<sensor_msgs::msg::LaserScan>(
        node_topics->resolve_topic_name(scan_topic)),
      live_view::ros_batch_channel<visualization_msgs::msg::Marker>(
        node_topics->resolve_topic_name("safe_guardian_marker")),
      live_view::ros_channel<diagnostic_msgs::msg::DiagnosticArray>("/diagnostics"),
      live_view::ros_channel<quorvane_protocol::msg::ExceptionHandle>("/exception_handle"),
      live_view::ChannelSpec{
        std::string(host_.node_base->get_fully_qualified_name()) + "/verdict",
        "json",
        "brinkwatch/ScanVerdict",
        "jsonschema",
        kVerdictSchema,
        encode_verdict},
    };
    // The guard goes on without its view when the view cannot listen.
    try {
      // If the server's constructor throws, live_view_ stays null, and the rest of the watch runs
      // as if the view were off.
      live_view_ = std::make_unique<live_view::Server>(options, std::move(channels));
      LOG_INFO(
        "SafeGuardianNode live view on http://{}:{}/ (Foxglove WebSocket on the same port).",
        settings_.live_view_address,
        live_view_->port());
    } catch (const std::exception & error) {
      LOG_ERROR("SafeGuardianNode {}, live view off.", error.what());
    }
  }
}

GuardWatch::~GuardWatch() = default;

void GuardWatch::start()
{
  // One reading of now serves both, so the watchdog and the diagnostics start from the same
  // instant.
  const auto now = ScanWatchdog::Clock::now();
  if (settings_.scan_timeout > 0.0) {
    watchdog_.emplace(duration_cast<ScanWatchdog::Clock::duration>(
      std::chrono::duration<double>(settings_.scan_timeout)));
    watchdog_->start(now);
    // The callback captures this, so the timer must not outlive the watch; stop() releases it.
    watchdog_timer_ = rclcpp::create_wall_timer(
      check_period(settings_.scan_timeout),
      [this]() { check_scans(); },
      nullptr,
      host_.node_base.get(),
      host_.node_timers.get());
  }
  if (diagnostics_) {
    diagnostics_->start(now);
    // This timer is not released by stop(), so the statuses keep being published and show the
    // one-shot stop.
    diagnostics_timer_ = rclcpp::create_wall_timer(
      to_duration(settings_.diagnostics_period),
      [this]() { publish_diagnostics(); },
      nullptr,
      host_.node_base.get(),
      host_.node_timers.get());
  }
}

void GuardWatch::stop()
{
  // The timer goes first, so check_scans cannot run against an emptied watchdog_.
  watchdog_timer_.reset();
  watchdog_.reset();
  if (diagnostics_) {
    diagnostics_->stopped();
  }
}

void GuardWatch::scan_arrived(const std::string & frame_id)
{
  const auto now = ScanWatchdog::Clock::now();
  // Kept for the frame id of a later scan-timeout report.
  last_frame_id_ = frame_id;
  if (live_view_) {
    // Taken only when the view exists; the offers in scan_handled reuse it, so the scan, its
    // markers and its verdict share one receive time.
    last_receive_ns_ = system_now_ns();
  }
  if (diagnostics_) {
    diagnostics_->scan_arrived(now);
  }
  if (!watchdog_) {
    return;
  }
  // A returned duration marks scans resuming after a silence, and it is logged once here.
  if (const auto silence = watchdog_->scan_arrived(now)) {
    LOG_INFO(
      "SafeGuardianNode scans on {} again after {:.3f} s without.", scan_topic_, seconds(*silence));
  }
}

bool GuardWatch::wants_markers() const
{
  // The live view serves them; everything else the watch needs comes with the scan's trace.
  return live_view_ != nullptr;
}

void GuardWatch::scan_handled(
  const std::shared_ptr<sensor_msgs::msg::LaserScan> & scan,
  const ScanTrace & trace,
  const std::shared_ptr<std::vector<visualization_msgs::msg::Marker>> & markers,
  bool nearby_feature,
  const std::vector<std::string> & blind_causes)
{
  auto verdict = std::make_shared<Verdict>();
  verdict->frame_id = scan->header.frame_id;
  verdict->sec = scan->header.stamp.sec;
  verdict->nanosec = scan->header.stamp.nanosec;
  verdict->beams = scan->ranges.size();
  verdict->points_kept = trace.points.size();
  verdict->segments.reserve(trace.segments.size());
  for (const auto & segment : trace.segments) {
    verdict->segments.push_back(ends(segment));
  }
  // A negative count from the trace becomes 0.
  verdict->suitable_count = static_cast<std::size_t>(std::max(trace.suitable_count, 0));
  for (const auto & [first, second] : trace.pairs) {
    const auto a = ends(first);
    const auto b = ends(second);
    // Each pair becomes eight numbers: the first segment's ends, then the second's.
    verdict->pairs.push_back({a[0], a[1], a[2], a[3], b[0], b[1], b[2], b[3]});
  }
  verdict->nearby_feature = nearby_feature;
  verdict->blind_causes = blind_causes;
  verdict->geometry = geometry_;
  if (diagnostics_) {
    diagnostics_->scan_handled(ScanOutcome{
      verdict->beams,
      verdict->points_kept,
      verdict->segments.size(),
      verdict->pairs.size(),
      nearby_feature,
      blind_causes});
  }
  if (live_view_) {
    // The scan is only read from here on: the subscription takes a new message for the next one
    // while this one is shared.
    live_view_->offer(kScan, scan, last_receive_ns_);
    if (markers) {
      live_view_->offer(kMarkers, markers, last_receive_ns_);
    }
    live_view_->offer(kVerdict, verdict, last_receive_ns_);
  }
}

void GuardWatch::report_sent(const quorvane_protocol::msg::ExceptionHandle & report)
{
  if (diagnostics_) {
    diagnostics_->report_sent();
  }
  if (live_view_) {
    live_view_->offer(
      kReports, std::make_shared<quorvane_protocol::msg::ExceptionHandle>(report), system_now_ns());
  }
}

void GuardWatch::check_scans()
{
  // Runs only from the watchdog timer, which is created together with watchdog_ and released
  // before it.
  const auto alarm = watchdog_->check(ScanWatchdog::Clock::now());
  if (!alarm) {
    return;
  }
  // Notes lines held back since the last one; for example, 4 gives " (4 checks since the last
  // line)".
  const std::string held_back =
    alarm->suppressed == 0 ? "" :
                             fmt::format(" ({} checks since the last line)", alarm->suppressed);
  LOG_ERROR(
    "SafeGuardianNode no scan on {} for {:.3f} s (scan_timeout {} s): the guard is blind{}.",
    scan_topic_,
    seconds(alarm->silence),
    settings_.scan_timeout,
    held_back);
  // Reports once per silence, on its first alarm, and only when a code is set; a reporter that
  // returns false means no report publisher exists.
  if (alarm->first && settings_.scan_timeout_code != 0) {
    if (!reporter_(settings_.scan_timeout_code, host_.clock->now(), last_frame_id_)) {
      LOG_WARN("SafeGuardianNode scan timeout not reported: no report publisher.");
    }
  }
}

void GuardWatch::publish_diagnostics()
{
  const auto now = ScanWatchdog::Clock::now();
  auto array = std::make_shared<diagnostic_msgs::msg::DiagnosticArray>();
  array->header.stamp = host_.clock->now();
  // Counts as silent only when a watchdog exists and alarms at this same instant.
  array->status = diagnostics_->update(now, watchdog_ && watchdog_->silent(now));
  diagnostics_publisher_->publish(*array);
  // The view gets the array that was just published, so both show the same statuses.
  if (live_view_) {
    live_view_->offer(kDiagnostics, array, system_now_ns());
  }
}

}  // namespace safe_guardian
