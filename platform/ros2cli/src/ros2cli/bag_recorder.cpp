// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "ros2cli/bag_recorder.hpp"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "rclcpp/detail/builtin_endpoints.hpp"
#include "rclcpp/detail/raw_endpoints.hpp"
#include "rclcpp/detail/wait_set.hpp"
#include "ros2cli/bag_qos.hpp"
#include "ros2cli/type_support.hpp"
#include "rosbag2_compression/sequential_compression_writer.hpp"
#include "rosbag2_cpp/writer.hpp"
#include "rosbag2_storage/ros_helper.hpp"

namespace ros2cli
{
namespace
{

// Prepended to the ROS topic name both when matching discovered publications and when creating the
// raw reader, so the two lookups use the same DDS name.
constexpr const char * kTopicPrefix = "rt";

// Wall-clock nanoseconds since the epoch. It serves both for log stamps and as each stored
// message's time stamp.
int64_t now_ns()
{
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
           std::chrono::system_clock::now().time_since_epoch())
    .count();
}

/// A log line as rosbag2's recorder writes it: "[INFO] [<seconds>] [rosbag2_recorder]: text".
void log_info(std::ostream & out, const std::string & text)
{
  // Splits into seconds and a zero-padded 9-digit fraction. For example, 5000000042 ns prints as
  // 5.000000042.
  const int64_t ns = now_ns();
  char stamp[48];
  std::snprintf(stamp, sizeof(stamp), "%" PRId64 ".%09" PRId64, ns / 1000000000, ns % 1000000000);
  out << "[INFO] [" << stamp << "] [rosbag2_recorder]: " << text << "\n";
  out.flush();
}

// A compressing implementation is built only when a compression option is set; otherwise a null
// implementation is handed to Writer. Storage is always sqlite3, with the size, duration and cache
// limits taken from the options.
std::unique_ptr<rosbag2_cpp::Writer> open_writer(const RecordOptions & options)
{
  std::unique_ptr<rosbag2_cpp::writer_interfaces::BaseWriterInterface> implementation;
  if (!options.compression_mode.empty() || !options.compression_format.empty()) {
    rosbag2_compression::CompressionOptions compression;
    compression.compression_format = options.compression_format;
    compression.compression_mode =
      rosbag2_compression::compression_mode_from_string(options.compression_mode);
    implementation =
      std::make_unique<rosbag2_compression::SequentialCompressionWriter>(compression);
  }
  auto writer = std::make_unique<rosbag2_cpp::Writer>(std::move(implementation));
  rosbag2_storage::StorageOptions storage;
  storage.uri = options.output;
  storage.storage_id = "sqlite3";
  storage.max_bagfile_size = options.max_bag_size;
  storage.max_bagfile_duration = options.max_bag_duration_s;
  storage.max_cache_size = options.max_cache_size;
  writer->open(storage);
  return writer;
}

class Recorder
{
public:
  // Members are initialised in declaration order, so participant_ exists before publications_
  // reads from it. The bag is opened here, which means a failure to open throws before run starts
  // and before anything is logged after construction.
  Recorder(
    const RecordOptions & options, RosSession & session, std::ostream & out, std::ostream & err)
  : options_(options),
    session_(session),
    out_(out),
    err_(err),
    participant_(session.node().get_node_base_interface()->get_participant()),
    publications_(participant_, rclcpp::detail::BuiltinEndpointReader::Kind::Publications),
    wanted_(options.topics.begin(), options.topics.end()),
    writer_(open_writer(options))
  {
  }

  // Polls the graph at most once per polling interval. The wait is bounded by the same interval,
  // so a stop is noticed within about one interval even when no data arrives.
  void run()
  {
    auto next_poll = std::chrono::steady_clock::now();
    std::vector<intptr_t> triggered;
    std::vector<uint8_t> sample;
    while (session_.ok()) {
      if (std::chrono::steady_clock::now() >= next_poll) {
        subscribe_to_new_topics();
        next_poll = std::chrono::steady_clock::now() + options_.polling_interval;
      }
      wait_set_.wait(options_.polling_interval, triggered);
      for (const intptr_t key : triggered) {
        // Each key is the index the reader was attached with. subscriptions_ only ever grows, so
        // every index stays valid.
        write_received(subscriptions_[static_cast<size_t>(key)], sample);
      }
    }
    // What has arrived is recorded, also when the stop came before the recorder took it.
    for (Subscription & subscription : subscriptions_) {
      write_received(subscription, sample);
    }
    // Closed only after the final drain, so messages taken in that drain are in the bag.
    writer_->close();
  }

private:
  struct Subscription
  {
    std::string topic;
    std::unique_ptr<rclcpp::detail::RawReader> reader;
  };

  // Takes samples until the reader is empty, reusing one buffer. Each message is stamped with the
  // time the recorder took it, not the time it was published.
  void write_received(Subscription & subscription, std::vector<uint8_t> & sample)
  {
    while (subscription.reader->take_serialized(sample)) {
      auto message = std::make_shared<rosbag2_storage::SerializedBagMessage>();
      message->time_stamp = now_ns();
      message->topic_name = subscription.topic;
      message->serialized_data =
        rosbag2_storage::make_serialized_message(sample.data(), sample.size());
      writer_->write(message);
    }
  }

  // A topic that is skipped for lacking a publisher is retried on every poll. A topic that is
  // warned about is not added to subscribed_, so it is also rechecked each poll, while warn_once
  // keeps err from repeating the message.
  void subscribe_to_new_topics()
  {
    const auto topics = session_.topic_names_and_types(options_.include_hidden_topics);
    for (const auto & [name, types] : topics) {
      if (subscribed_.count(name) > 0 || (!options_.all && wanted_.count(name) == 0)) {
        continue;
      }
      // A topic seen only through its subscribers has no QoS offered yet to record: wait for a
      // publisher.
      const std::vector<rclcpp::QoS> offered = publisher_qos(name);
      if (offered.empty()) {
        continue;
      }
      if (types.size() != 1) {
        warn_once(name, "Topic '" + name + "' has more than one type; not recorded");
        continue;
      }
      const rosidl_message_type_support_t * type_support = nullptr;
      try {
        // Only UnknownTypeError is caught here. Any other exception ends recording and reaches
        // record_bag.
        type_support = load_message_type_support(parse_ros_type_name(types.front()));
      } catch (const UnknownTypeError & error) {
        warn_once(name, "Topic '" + name + "' not recorded: " + error.what());
        continue;
      }
      rosbag2_storage::TopicMetadata metadata;
      metadata.name = name;
      metadata.type = types.front();
      metadata.serialization_format = "cdr";
      metadata.offered_qos_profiles = offered_qos_profiles_yaml(offered);
      // The topic is created in the bag before its reader exists, so no message can be written for
      // a topic the bag does not yet know. The wait-set key is the index of the element just
      // pushed.
      writer_->create_topic(metadata);
      subscriptions_.push_back(
        {name,
         std::make_unique<rclcpp::detail::RawReader>(
           participant_, kTopicPrefix + name, type_support, recording_qos(offered))});
      wait_set_.attach(
        subscriptions_.back().reader->wait_entity(),
        static_cast<intptr_t>(subscriptions_.size() - 1));
      subscribed_.insert(name);
      log_info(out_, "Subscribed to topic '" + name + "'");
    }
  }

  // Collects the QoS of live publications on the prefixed name. This process's own participant is
  // excluded, so the tool's own endpoints never count as publishers.
  std::vector<rclcpp::QoS> publisher_qos(const std::string & topic) const
  {
    std::vector<rclcpp::QoS> offered;
    for (const auto & endpoint : publications_.read_alive()) {
      if (
        endpoint.topic_name == kTopicPrefix + topic &&
        endpoint.participant_guid != participant_->guid()) {
        offered.push_back(endpoint.qos);
      }
    }
    return offered;
  }

  // Keyed by topic alone: after one warning for a topic, a different warning for the same topic is
  // suppressed too.
  void warn_once(const std::string & topic, const std::string & text)
  {
    if (warned_.insert(topic).second) {
      err_ << text << "\n";
    }
  }

  const RecordOptions & options_;
  RosSession & session_;
  std::ostream & out_;
  std::ostream & err_;
  std::shared_ptr<rclcpp::detail::DomainParticipant> participant_;
  rclcpp::detail::BuiltinEndpointReader publications_;
  std::set<std::string> wanted_;
  std::set<std::string> subscribed_;
  std::set<std::string> warned_;
  std::unique_ptr<rosbag2_cpp::Writer> writer_;
  std::vector<Subscription> subscriptions_;
  rclcpp::detail::WaitSet wait_set_;
};

}  // namespace

int record_bag(
  const RecordOptions & options, RosSession & session, std::ostream & out, std::ostream & err)
{
  // runtime_error and invalid_argument from opening the bag or from recording become CommandError.
  // "Recording stopped" is logged only when run returns normally.
  try {
    Recorder recorder(options, session, out, err);
    log_info(out, "Listening for topics...");
    recorder.run();
  } catch (const std::runtime_error & error) {
    throw CommandError(error.what());
  } catch (const std::invalid_argument & error) {
    throw CommandError(error.what());
  }
  log_info(out, "Recording stopped");
  return 0;
}

}  // namespace ros2cli
