// SPDX-License-Identifier: Apache-2.0

#include "probe.hpp"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace brinkwatch_test
{

using namespace std::chrono_literals;

namespace
{
// A test-side ROS node that publishes scans to the guardian, records every report, marker and
// diagnostics message it receives, and calls the guardian's lifecycle and parameter services. All
// of it runs on one single-threaded executor that is spun only from the calling thread, inside
// spin_until, spin_for and the service calls, so the recorded vectors grow only during those
// calls. Each service call waits at most this long for the service to appear and this long again
// for the answer, and gives up with an empty result.
constexpr auto kServiceTimeout = 5s;
}  // namespace

Probe::Probe(
  const std::string & guardian, const std::string & scan_topic, const std::string & marker_topic)
: node_(std::make_shared<rclcpp::Node>("brinkwatch_probe"))
{
  scan_publisher_ =
    node_->create_publisher<sensor_msgs::msg::LaserScan>(scan_topic, rclcpp::QoS(10));
  report_subscription_ = node_->create_subscription<quorvane_protocol::msg::ExceptionHandle>(
    "/exception_handle",
    rclcpp::QoS(10),
    [this](const quorvane_protocol::msg::ExceptionHandle & report) {
      // reports and report_times grow together, so index i of one belongs to index i of the other.
      reports.push_back(report);
      report_times.push_back(std::chrono::steady_clock::now());
    });
  marker_subscription_ = node_->create_subscription<visualization_msgs::msg::Marker>(
    marker_topic, rclcpp::QoS(10), [this](const visualization_msgs::msg::Marker & marker) {
      markers.push_back(marker);
    });
  diagnostics_subscription_ = node_->create_subscription<diagnostic_msgs::msg::DiagnosticArray>(
    "/diagnostics", rclcpp::QoS(10), [this](const diagnostic_msgs::msg::DiagnosticArray & array) {
      diagnostics.push_back(array);
    });
  get_state_ = node_->create_client<lifecycle_msgs::srv::GetState>(guardian + "/get_state");
  change_state_ =
    node_->create_client<lifecycle_msgs::srv::ChangeState>(guardian + "/change_state");
  set_parameters_ =
    node_->create_client<rcl_interfaces::srv::SetParameters>(guardian + "/set_parameters");
  executor_.add_node(node_);
}

void Probe::publish_scan(const sensor_msgs::msg::LaserScan & scan)
{
  scan_publisher_->publish(scan);
}

bool Probe::spin_until(const std::function<bool()> & done, std::chrono::milliseconds timeout)
{
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // done is tested before any spinning, so a condition that already holds returns true at once.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    // spin_some handles only the work that is ready, and the 5 ms sleep keeps the loop from
    // busy-waiting while the deadline is checked each round.
    executor_.spin_some();
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

void Probe::spin_for(std::chrono::milliseconds duration)
{
  // A condition that never holds makes spin_until run to its timeout; its false result is the
  // expected outcome and is dropped.
  spin_until([] { return false; }, duration);
}

bool Probe::wait_for_scan_subscribers(size_t count, std::chrono::milliseconds timeout)
{
  // Compares with ==, so count 0 waits until the guardian has stopped listening.
  return spin_until([this, count] { return scan_subscribers() == count; }, timeout);
}

size_t Probe::scan_subscribers() const
{
  return scan_publisher_->get_subscription_count();
}

size_t Probe::report_publishers() const
{
  return report_subscription_->get_publisher_count();
}

size_t Probe::marker_publishers() const
{
  return marker_subscription_->get_publisher_count();
}

template<typename ServiceT>
std::shared_ptr<typename ServiceT::Response> Probe::call(
  const typename rclcpp::Client<ServiceT>::SharedPtr & client,
  std::shared_ptr<typename ServiceT::Request> request)
{
  // The two waits are bounded separately, so one call can take up to twice kServiceTimeout.
  if (!client->wait_for_service(kServiceTimeout)) {
    return nullptr;
  }
  auto future = client->async_send_request(request);
  if (
    executor_.spin_until_future_complete(future, kServiceTimeout) !=
    rclcpp::FutureReturnCode::SUCCESS) {
    return nullptr;
  }
  // The future is complete here, so get returns without blocking.
  return future.get();
}

std::optional<uint8_t> Probe::state()
{
  auto response = call<lifecycle_msgs::srv::GetState>(
    get_state_, std::make_shared<lifecycle_msgs::srv::GetState::Request>());
  if (!response) {
    return std::nullopt;
  }
  return response->current_state.id;
}

std::optional<bool> Probe::change_state(uint8_t transition)
{
  auto request = std::make_shared<lifecycle_msgs::srv::ChangeState::Request>();
  request->transition.id = transition;
  auto response = call<lifecycle_msgs::srv::ChangeState>(change_state_, request);
  if (!response) {
    return std::nullopt;
  }
  return response->success;
}

std::optional<rcl_interfaces::msg::SetParametersResult> Probe::set_parameter(
  const rclcpp::Parameter & parameter)
{
  auto request = std::make_shared<rcl_interfaces::srv::SetParameters::Request>();
  request->parameters.push_back(parameter.to_parameter_msg());
  auto response = call<rcl_interfaces::srv::SetParameters>(set_parameters_, request);
  // Exactly one parameter was sent, so any other number of results counts as no answer.
  if (!response || response->results.size() != 1) {
    return std::nullopt;
  }
  return response->results.front();
}

}  // namespace brinkwatch_test
