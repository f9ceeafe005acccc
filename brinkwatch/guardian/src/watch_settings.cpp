// SPDX-License-Identifier: Apache-2.0

#include <cmath>
#include <cstdint>
#include <string>

#include "brinkwatch_impl.hpp"
#include "declare_and_get.hpp"
#include "quorvane/logger.hpp"

namespace safe_guardian
{

namespace
{
// An hour is far beyond any scanner's silence worth waiting for; above it the setting is a typo.
constexpr double kMaxWatchSeconds = 3600.0;
// Highest TCP port number, the upper bound given for live_view_port.
constexpr std::int64_t kMaxPort = 65535;

/// A duration in seconds where 0 is off: not finite, negative or above an hour falls back to off.
double checked_seconds(const char * name, double value)
{
  // NaN and infinities fail isfinite, so -1, NaN or 7200 all become 0 (off) with a warning rather
  // than failing the read.
  if (std::isfinite(value) && value >= 0.0 && value <= kMaxWatchSeconds) {
    return value;
  }
  LOG_WARN(
    "SafeGuardianNode {} {} is illegal (must be 0 to {} s), set to default 0 (off).",
    name,
    value,
    kMaxWatchSeconds);
  return 0.0;
}
}  // namespace

bool BrinkwatchImpl::read_watch_settings()
{
  WatchSettings settings;
  settings.scan_timeout = checked_seconds(
    "scan_timeout",
    declare_and_get<double>(
      node_parameters, "scan_timeout", 0.0, rcl_interfaces::msg::ParameterDescriptor()));
  // Unlike the durations, an integer that cannot be read fails the whole read: false is returned
  // and watch_settings keeps its previous value.
  const auto code = declare_and_get_int("scan_timeout_code", 0);
  if (!code) {
    return false;
  }
  settings.scan_timeout_code = *code;
  settings.diagnostics_period = checked_seconds(
    "diagnostics_period",
    declare_and_get<double>(
      node_parameters, "diagnostics_period", 0.0, rcl_interfaces::msg::ParameterDescriptor()));
  // The port is read with the bounds 0 and kMaxPort; an empty result fails the read just as the
  // code does.
  const auto port = declare_and_get_int("live_view_port", 0, 0, kMaxPort);
  if (!port) {
    return false;
  }
  settings.live_view_port = *port;
  // The default is the address WatchSettings starts with, so an unset parameter keeps 127.0.0.1.
  settings.live_view_address = declare_and_get<std::string>(
    node_parameters,
    "live_view_address",
    settings.live_view_address,
    rcl_interfaces::msg::ParameterDescriptor());

  // Every watch needs timers and a clock from the host, so without them all three options are
  // switched off together and the read still succeeds.
  if (settings.any() && !watch_host.has_timers()) {
    LOG_WARN(
      "SafeGuardianNode scan_timeout, diagnostics_period and live_view_port need a host with "
      "timers (a node, not its interfaces), set to default 0 (off).");
    settings = WatchSettings();
  }
  watch_settings = settings;
  return true;
}

bool BrinkwatchImpl::publish_watch_report(
  std::int32_t code, const rclcpp::Time & stamp, const std::string & frame_id)
{
  // Without a publisher nothing is sent and the watch is not told, so the watch only counts
  // reports that really went out.
  if (!exception_publisher) {
    return false;
  }
  quorvane_protocol::msg::ExceptionHandle report;
  report.header.stamp = stamp;
  report.header.frame_id = frame_id;
  report.code = code;
  exception_publisher->publish(report);
  // The watch hears of a report only after it was published, and only once a watch exists.
  if (watch) {
    watch->report_sent(report);
  }
  return true;
}

}  // namespace safe_guardian
