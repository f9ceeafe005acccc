// SPDX-License-Identifier: Apache-2.0
// Publishes a robot's drive into an escalator entrance, one simulated 270 degree scan per frame.
//
// Parameters: topic ("filter_scan"), frame_id ("laser"), rate_hz (15.0), start_x (-4.0) and
// end_x (1.0): where the drive starts and ends along the edges (the entrance is at x = 0),
// frames (75), wait_for_subscriber_s (10.0): how long to wait for a reader before the first scan,
// subscribers (1): how many readers to wait for (a recorder and a viewer, say),
// bag (""): when set, the scans go to this new rosbag2 bag directory instead, at once, stamped
// 1 / rate_hz apart from now, on the topic made absolute (the same scans the topic would get).

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "brinkwatch_scenes/brinkwatch_scenes.hpp"
#include "brinkwatch_scenes/laser_scan.hpp"
#include "rclcpp/rclcpp.hpp"
#include "rclcpp/serialization.hpp"
#include "rosbag2_cpp/writer.hpp"
#include "rosbag2_storage/ros_helper.hpp"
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

// How long the last scans may take to be acknowledged before the replay ends anyway.
constexpr std::chrono::seconds kAcknowledgementWait{5};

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

/// Writes scans to a new bag, each at its stamp, as `ros2 bag record` would store them.
class BagSink
{
public:
  BagSink(const std::string & uri, const std::string & topic)
  : topic_(topic.empty() || topic[0] != '/' ? "/" + topic : topic)
  {
    rosbag2_storage::StorageOptions storage;
    storage.uri = uri;
    writer_.open(storage);
    writer_.create_topic({topic_, "sensor_msgs/msg/LaserScan", "cdr", ""});
  }

  void write(const sensor_msgs::msg::LaserScan & scan)
  {
    serialization_.serialize_message(&scan, &serialized_);
    auto message = std::make_shared<rosbag2_storage::SerializedBagMessage>();
    message->topic_name = topic_;
    message->time_stamp =
      int64_t{scan.header.stamp.sec} * 1000000000 + int64_t{scan.header.stamp.nanosec};
    const auto & bytes = serialized_.get_rcl_serialized_message();
    message->serialized_data =
      rosbag2_storage::make_serialized_message(bytes.buffer, bytes.buffer_length);
    writer_.write(message);
  }

  const std::string & topic() const
  {
    return topic_;
  }

private:
  std::string topic_;
  rosbag2_cpp::Writer writer_;
  rclcpp::Serialization<sensor_msgs::msg::LaserScan> serialization_;
  rclcpp::SerializedMessage serialized_;
};

builtin_interfaces::msg::Time later(const builtin_interfaces::msg::Time & stamp, double seconds)
{
  const auto ns = int64_t{stamp.sec} * 1000000000 + int64_t{stamp.nanosec} +
                  static_cast<int64_t>(std::llround(seconds * 1e9));
  builtin_interfaces::msg::Time result;
  result.sec = static_cast<int32_t>(ns / 1000000000);
  result.nanosec = static_cast<uint32_t>(ns % 1000000000);
  return result;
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
  const auto bag = node->declare_parameter<std::string>("bag", "");
  if (rate_hz <= 0.0 || frames < 2) {
    RCLCPP_ERROR(node->get_logger(), "rate_hz must be positive and frames at least 2");
    rclcpp::shutdown();
    return 1;
  }

  namespace scenes = brinkwatch_scenes;
  const auto escalator = scenes::demo_escalator();
  const auto world = scenes::escalator_entrance(escalator);
  const auto scanner = scenes::lidar_270();
  const auto poses = scenes::approach(escalator, start_x, end_x, static_cast<std::size_t>(frames));
  auto make_scan = [&, noise = scenes::NoiseModel()](const scenes::Pose2D & pose) mutable {
    sensor_msgs::msg::LaserScan scan;
    scenes::fill_laser_scan(scenes::cast_scan(world, pose, scanner, noise), scan);
    ++noise.seed;
    scan.header.frame_id = frame_id;
    scan.scan_time = static_cast<float>(1.0 / rate_hz);
    return scan;
  };

  if (!bag.empty()) {
    try {
      BagSink sink(bag, topic);
      const auto start = wall_time_now();
      for (std::size_t i = 0; i < poses.size(); ++i) {
        auto scan = make_scan(poses[i]);
        scan.header.stamp = later(start, static_cast<double>(i) / rate_hz);
        sink.write(scan);
      }
      RCLCPP_INFO(
        node->get_logger(),
        "wrote %zu scans on '%s' to %s",
        poses.size(),
        sink.topic().c_str(),
        bag.c_str());
    } catch (const std::exception & error) {
      RCLCPP_ERROR(node->get_logger(), "%s", error.what());
      rclcpp::shutdown();
      return 1;
    }
    rclcpp::shutdown();
    return 0;
  }

  // Reliable, keep last 10 (rclcpp's default): a subscriber that falls a few scans behind, a busy
  // recorder say, still gets every one; keep last 1 would let the next scan replace one that is
  // not yet acknowledged.
  auto publisher = node->create_publisher<sensor_msgs::msg::LaserScan>(topic, rclcpp::QoS(10));
  if (!wait_for_subscribers(
        *publisher,
        static_cast<size_t>(std::max<int64_t>(subscribers, 0)),
        std::chrono::duration<double>(wait_s))) {
    RCLCPP_WARN(node->get_logger(), "no subscriber on '%s', publishing anyway", topic.c_str());
  }
  RCLCPP_INFO(
    node->get_logger(),
    "replaying %zu scans on '%s' at %.1f Hz",
    poses.size(),
    topic.c_str(),
    rate_hz);

  const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
    std::chrono::duration<double>(1.0 / rate_hz));
  auto next = std::chrono::steady_clock::now();
  for (const auto & pose : poses) {
    if (!rclcpp::ok()) {
      break;
    }
    auto scan = make_scan(pose);
    scan.header.stamp = wall_time_now();
    publisher->publish(scan);
    next += period;
    std::this_thread::sleep_until(next);
  }
  // Going now could take the last scans away from a subscriber that has not acknowledged them.
  if (!publisher->wait_for_all_acked(kAcknowledgementWait)) {
    RCLCPP_WARN(
      node->get_logger(), "a subscriber on '%s' did not acknowledge the last scans", topic.c_str());
  }
  rclcpp::shutdown();
  return 0;
}
