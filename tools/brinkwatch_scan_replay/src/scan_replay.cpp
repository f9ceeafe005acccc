// SPDX-License-Identifier: Apache-2.0
// Publishes a robot's drive into an escalator entrance, one simulated 270 degree scan per frame.
//
// Parameters: topic ("filter_scan"), frame_id ("laser"), rate_hz (15.0), start_x (-4.0) and
// end_x (1.0): where the drive starts and ends along the edges (the entrance is at x = 0),
// frames (75), wait_for_subscriber_s (10.0): how long to wait for a reader before the first scan,
// subscribers (1): how many readers to wait for (a recorder and a viewer, say).

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "brinkwatch_scenes/brinkwatch_scenes.hpp"
#include "brinkwatch_scenes/laser_scan.hpp"
#include "rclcpp/rclcpp.hpp"
#include "sensor_msgs/msg/laser_scan.hpp"

namespace
{

builtin_interfaces::msg::Time wall_time_now()
{
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count();
  builtin_interfaces::msg::Time stamp;
  stamp.sec = static_cast<int32_t>(ns / 1000000000);
  stamp.nanosec = static_cast<uint32_t>(ns % 1000000000);
  return stamp;
}

bool wait_for_subscribers(
  const rclcpp::Publisher<sensor_msgs::msg::LaserScan> & publisher,
  size_t subscribers,
  std::chrono::duration<double> limit)
{
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (rclcpp::ok() && publisher.get_subscription_count() < subscribers) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return rclcpp::ok();
}

}  // namespace

int main(int argc, char ** argv)
{
  rclcpp::init(argc, argv);
  auto node = std::make_shared<rclcpp::Node>("scan_replay");
  const auto topic = node->declare_parameter<std::string>("topic", "filter_scan");
  const auto frame_id = node->declare_parameter<std::string>("frame_id", "laser");
  const auto rate_hz = node->declare_parameter<double>("rate_hz", 15.0);
  const auto start_x = node->declare_parameter<double>("start_x", -4.0);
  const auto end_x = node->declare_parameter<double>("end_x", 1.0);
  const auto frames = node->declare_parameter<int64_t>("frames", 75);
  const auto wait_s = node->declare_parameter<double>("wait_for_subscriber_s", 10.0);
  const auto subscribers = node->declare_parameter<int64_t>("subscribers", 1);
  if (rate_hz <= 0.0 || frames < 2) {
    RCLCPP_ERROR(node->get_logger(), "rate_hz must be positive and frames at least 2");
    rclcpp::shutdown();
    return 1;
  }

  auto publisher = node->create_publisher<sensor_msgs::msg::LaserScan>(topic, rclcpp::QoS(1));
  if (!wait_for_subscribers(
        *publisher,
        static_cast<size_t>(std::max<int64_t>(subscribers, 0)),
        std::chrono::duration<double>(wait_s))) {
    RCLCPP_WARN(node->get_logger(), "no subscriber on '%s', publishing anyway", topic.c_str());
  }

  namespace scenes = brinkwatch_scenes;
  const auto escalator = scenes::demo_escalator();
  const auto world = scenes::escalator_entrance(escalator);
  const auto scanner = scenes::lidar_270();
  const auto poses = scenes::approach(escalator, start_x, end_x, static_cast<std::size_t>(frames));
  RCLCPP_INFO(
    node->get_logger(),
    "replaying %zu scans on '%s' at %.1f Hz",
    poses.size(),
    topic.c_str(),
    rate_hz);

  const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
    std::chrono::duration<double>(1.0 / rate_hz));
  auto next = std::chrono::steady_clock::now();
  scenes::NoiseModel noise;
  for (const auto & pose : poses) {
    if (!rclcpp::ok()) {
      break;
    }
    sensor_msgs::msg::LaserScan scan;
    scenes::fill_laser_scan(scenes::cast_scan(world, pose, scanner, noise), scan);
    ++noise.seed;
    scan.header.stamp = wall_time_now();
    scan.header.frame_id = frame_id;
    scan.scan_time = static_cast<float>(1.0 / rate_hz);
    publisher->publish(scan);
    next += period;
    std::this_thread::sleep_until(next);
  }
  rclcpp::shutdown();
  return 0;
}
