// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH_REPLAY__GUARDIAN_HOST_HPP_
#define BRINKWATCH_REPLAY__GUARDIAN_HOST_HPP_

#include <memory>
#include <string>
#include <vector>

#include "brinkwatch/brinkwatch.hpp"
#include "brinkwatch/scan_trace.hpp"
#include "rclcpp/node.hpp"
#include "sensor_msgs/msg/laser_scan.hpp"

namespace brinkwatch_replay
{

/// A configured guardian on a node named as brinkwatch_node's, so that its parameter files
/// apply unchanged and the guardian reads and corrects them exactly as it does there.
/**
 * The node offers no services and publishes nothing; the guardian is never activated, so it
 * subscribes to nothing: scans reach it only through check().
 * Needs rclcpp::init; throws std::runtime_error naming the cause when the parameters are refused.
 */
class GuardianHost
{
public:
  explicit GuardianHost(const std::vector<std::string> & parameter_arguments);

  bool check(std::shared_ptr<sensor_msgs::msg::LaserScan> scan, safe_guardian::ScanTrace & trace);

private:
  std::shared_ptr<rclcpp::Node> node_;
  std::unique_ptr<safe_guardian::Brinkwatch> guardian_;
};

}  // namespace brinkwatch_replay

#endif  // BRINKWATCH_REPLAY__GUARDIAN_HOST_HPP_
