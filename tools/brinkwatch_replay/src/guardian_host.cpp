// SPDX-License-Identifier: Apache-2.0

#include "guardian_host.hpp"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "rclcpp/node_options.hpp"

namespace brinkwatch_replay
{

namespace
{

// "--ros-args" comes first so that the node reads the given words as ROS arguments; global
// arguments are off so the process's own command line never reaches the guardian, and rosout,
// parameter services and parameter events are switched off.
rclcpp::NodeOptions host_options(const std::vector<std::string> & parameter_arguments)
{
  std::vector<std::string> arguments{"--ros-args"};
  arguments.insert(arguments.end(), parameter_arguments.begin(), parameter_arguments.end());
  rclcpp::NodeOptions options;
  options.arguments(arguments)
    .use_global_arguments(false)
    .enable_rosout(false)
    .start_parameter_services(false)
    .start_parameter_event_publisher(false);
  return options;
}

}  // namespace

GuardianHost::GuardianHost(const std::vector<std::string> & parameter_arguments)
{
  try {
    // The node is named safe_guardian so that parameter files written for that node name apply as
    // they are.
    node_ = std::make_shared<rclcpp::Node>("safe_guardian", host_options(parameter_arguments));
    guardian_ = std::make_unique<safe_guardian::Brinkwatch>(node_);
    // A false from on_configure becomes an exception, and every exception here is rethrown with a
    // "parameters: " prefix.
    if (!guardian_->on_configure()) {
      throw std::runtime_error("the guardian refused its parameters (see the line above)");
    }
  } catch (const std::exception & error) {
    throw std::runtime_error(std::string("parameters: ") + error.what());
  }
}

bool GuardianHost::check(
  std::shared_ptr<sensor_msgs::msg::LaserScan> scan, safe_guardian::ScanTrace & trace)
{
  // The scan is moved into the guardian, which fills trace; main records the result as whether a
  // nearby feature was found.
  return guardian_->check_scan(std::move(scan), &trace);
}

}  // namespace brinkwatch_replay
