// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "ros2cli/bag_player.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "rclcpp/detail/raw_endpoints.hpp"
#include "rclcpp/serialization.hpp"
#include "ros2cli/bag_qos.hpp"
#include "ros2cli/dynamic_message.hpp"
#include "ros2cli/type_support.hpp"
#include "rosbag2_cpp/reader.hpp"
#include "rosgraph_msgs/msg/clock.hpp"

namespace ros2cli
{
namespace
{

using Clock = std::chrono::steady_clock;
using Message = std::shared_ptr<rosbag2_storage::SerializedBagMessage>;

/// Reads the bag on a thread of its own, up to a bounded number of messages ahead, so that a
/// slow disk does not delay publishing. A read error ends the queue and is rethrown by pop().
class ReadAheadQueue
{
public:
  ReadAheadQueue(rosbag2_cpp::Reader & reader, size_t capacity)
  : reader_(reader), capacity_(std::max<size_t>(capacity, 1)), thread_([this]() { fill(); })
  {
  }
  ~ReadAheadQueue()
  {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  ReadAheadQueue(const ReadAheadQueue &) = delete;
  ReadAheadQueue & operator=(const ReadAheadQueue &) = delete;

  /// The next message, or nullptr at the end of the bag.
  Message pop()
  {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this]() { return !queue_.empty() || done_; });
    if (queue_.empty()) {
      if (error_) {
        std::rethrow_exception(error_);
      }
      return nullptr;
    }
    Message message = std::move(queue_.front());
    queue_.pop_front();
    changed_.notify_all();
    return message;
  }

private:
  void fill()
  {
    try {
      while (reader_.has_next()) {
        Message message = reader_.read_next();
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this]() { return queue_.size() < capacity_ || stopping_; });
        if (stopping_) {
          break;
        }
        queue_.push_back(std::move(message));
        changed_.notify_all();
      }
    } catch (const std::exception &) {
      std::lock_guard<std::mutex> lock(mutex_);
      error_ = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
    changed_.notify_all();
  }

  rosbag2_cpp::Reader & reader_;
  const size_t capacity_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Message> queue_;
  bool done_ = false;
  bool stopping_ = false;
  std::exception_ptr error_;
  std::thread thread_;
};

struct PlayedTopic
{
  std::string type;
  std::unique_ptr<rclcpp::detail::RawWriter> writer;
  /// Every message is decoded before it goes out: a broken one is skipped, not sent to nodes.
  std::unique_ptr<rclcpp::SerializationBase> serialization;
  std::unique_ptr<DynamicMessage> scratch;
};

/// Lines about messages that do not decode: the first few, then only how many there were.
constexpr size_t kReportedBrokenMessages = 10;

/// Publishes the bag time as played on /clock from a thread of its own: the bag time where play
/// starts, advancing at the rate once the messages begin.
class ClockPublisher
{
public:
  /// Publishes `bag_time` until start() says when it begins to advance.
  ClockPublisher(RosSession & session, double hz, double rate, int64_t bag_time)
  : session_(session),
    rate_(rate),
    period_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz))),
    publisher_(session.node().create_publisher<rosgraph_msgs::msg::Clock>(
      "/clock", rclcpp::QoS(1).best_effort())),
    // Set before the thread starts: it publishes at once, and a time of zero would send every
    // node that follows /clock back to the epoch.
    bag_time_(bag_time),
    thread_([this]() { run(); })
  {
  }
  ~ClockPublisher()
  {
    stopping_ = true;
    thread_.join();
  }
  ClockPublisher(const ClockPublisher &) = delete;
  ClockPublisher & operator=(const ClockPublisher &) = delete;

  /// From `wall_start` on, the bag time is `bag_time` plus the wall time since, times the rate.
  void start(int64_t bag_time, Clock::time_point wall_start)
  {
    std::lock_guard<std::mutex> lock(mutex_);
    bag_time_ = bag_time;
    wall_start_ = wall_start;
  }

private:
  void run()
  {
    auto next = Clock::now();
    while (!stopping_ && session_.ok()) {
      rosgraph_msgs::msg::Clock clock;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto now = Clock::now();
        const double elapsed =
          now > wall_start_ ? std::chrono::duration<double>(now - wall_start_).count() : 0.0;
        const int64_t ns = bag_time_ + static_cast<int64_t>(elapsed * rate_ * 1e9);
        clock.clock.sec = static_cast<int32_t>(ns / 1000000000);
        clock.clock.nanosec = static_cast<uint32_t>(ns % 1000000000);
      }
      publisher_->publish(clock);
      next += period_;
      std::this_thread::sleep_until(next);
    }
  }

  RosSession & session_;
  const double rate_;
  const Clock::duration period_;
  rclcpp::Publisher<rosgraph_msgs::msg::Clock>::SharedPtr publisher_;
  std::mutex mutex_;
  int64_t bag_time_;
  Clock::time_point wall_start_ = Clock::time_point::max();
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

/// Sleeps until `until` in short slices, so that Ctrl-C stops playing at once. False when
/// interrupted.
bool sleep_until(RosSession & session, Clock::time_point until)
{
  while (session.ok()) {
    const auto now = Clock::now();
    if (now >= until) {
      return true;
    }
    std::this_thread::sleep_for(
      std::min<Clock::duration>(until - now, std::chrono::milliseconds(50)));
  }
  return false;
}

/// Decodes the message as its topic's type; the reason when it does not decode.
std::optional<std::string> decode_error(PlayedTopic & topic, const rcutils_uint8_array_t & data)
{
  try {
    const rclcpp::SerializedMessage serialized(data);
    topic.serialization->deserialize_message(&serialized, topic.scratch->data());
  } catch (const std::runtime_error & error) {
    return std::string(error.what());
  }
  return std::nullopt;
}

}  // namespace

int play_bag(
  const std::string & uri, const PlayOptions & options, RosSession & session, std::ostream & err)
{
  rosbag2_cpp::Reader reader;
  std::map<std::string, PlayedTopic> played;
  int status = 0;
  try {
    reader.open(uri);
    const std::set<std::string> wanted(options.topics.begin(), options.topics.end());
    auto participant = session.node().get_node_base_interface()->get_participant();
    for (const auto & topic : reader.get_all_topics_and_types()) {
      const std::string name = absolute_name(topic.name);
      if (!wanted.empty() && wanted.count(name) == 0 && wanted.count(topic.name) == 0) {
        continue;
      }
      if (topic.serialization_format != "cdr") {
        err << "Refusing topic '" << topic.name << "': its messages are serialized as '"
            << topic.serialization_format << "', and only 'cdr' can be played\n";
        status = 1;
        continue;
      }
      const rosidl_message_type_support_t * type_support = nullptr;
      try {
        type_support = load_message_type_support(parse_ros_type_name(topic.type));
      } catch (const UnknownTypeError & error) {
        err << "Skipping topic '" << topic.name << "': type '" << topic.type
            << "' is not installed (" << error.what() << ")\n";
        continue;
      }
      std::vector<rclcpp::QoS> recorded;
      try {
        recorded = parse_offered_qos_profiles(topic.offered_qos_profiles);
      } catch (const std::runtime_error & error) {
        err << "Topic '" << topic.name << "': recorded QoS profiles unreadable (" << error.what()
            << "); playing with the default\n";
      }
      std::optional<std::string> disagreement;
      const rclcpp::QoS qos = playback_qos(recorded, &disagreement);
      if (disagreement) {
        err << "Topic '" << topic.name << "': " << *disagreement << "\n";
      }
      const auto remap = options.remaps.find(name);
      const std::string published = remap == options.remaps.end() ? name : remap->second;
      PlayedTopic & entry = played[topic.name];
      entry.type = topic.type;
      entry.writer = std::make_unique<rclcpp::detail::RawWriter>(
        participant, "rt" + published, type_support, qos);
      entry.serialization = std::make_unique<rclcpp::SerializationBase>(type_support);
      entry.scratch = std::make_unique<DynamicMessage>(type_support);
    }
    if (played.empty()) {
      err << "No topic of the bag is played\n";
      return status;
    }
    std::vector<std::string> filter;
    filter.reserve(played.size());
    for (const auto & entry : played) {
      filter.push_back(entry.first);
    }
    reader.set_filter({filter});
    // Time runs from the first message. (Bags of older rosbag2 releases that were split state
    // the start of their last file as the bag's start, so metadata.yaml cannot be trusted.)
    if (!reader.has_next()) {
      return status;
    }
    const int64_t bag_start = reader.read_next()->time_stamp;
    const int64_t play_start = bag_start + options.start_offset.count();
    std::unique_ptr<ClockPublisher> clock;
    if (options.clock_hz > 0.0) {
      clock = std::make_unique<ClockPublisher>(session, options.clock_hz, options.rate, play_start);
    }
    size_t broken = 0;
    do {
      reader.seek(play_start);
      if (clock) {
        clock->start(play_start, Clock::now() + options.delay);
      }
      if (!sleep_until(session, Clock::now() + options.delay)) {
        break;
      }
      const Clock::time_point wall_start = Clock::now();
      ReadAheadQueue queue(reader, options.read_ahead_queue_size);
      while (session.ok()) {
        const Message message = queue.pop();
        if (!message) {
          break;
        }
        const double bag_offset_s = static_cast<double>(message->time_stamp - play_start) * 1e-9;
        const auto due =
          wall_start + std::chrono::duration_cast<Clock::duration>(
                         std::chrono::duration<double>(std::max(0.0, bag_offset_s) / options.rate));
        if (!sleep_until(session, due)) {
          break;
        }
        PlayedTopic & topic = played.at(message->topic_name);
        if (const auto error = decode_error(topic, *message->serialized_data)) {
          if (broken++ < kReportedBrokenMessages) {
            err << uri << ": the message on '" << message->topic_name << "' at "
                << message->time_stamp << " does not decode as " << topic.type << " (" << *error
                << "); skipped\n";
          }
          continue;
        }
        topic.writer->write_serialized(
          message->serialized_data->buffer, message->serialized_data->buffer_length);
      }
    } while (options.loop && session.ok());
    if (broken > 0) {
      err << uri << ": " << broken << " messages did not decode and were skipped\n";
      status = 1;
    }
  } catch (const std::runtime_error & error) {
    throw CommandError(error.what());
  }
  // Lets the last messages reach reliable subscribers before the writers go.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  return status;
}

}  // namespace ros2cli
