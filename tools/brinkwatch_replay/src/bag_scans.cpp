// SPDX-License-Identifier: Apache-2.0

#include "bag_scans.hpp"

#include <memory>
#include <stdexcept>
#include <string>

namespace brinkwatch_replay
{

namespace
{
constexpr const char * kScanType = "sensor_msgs/msg/LaserScan";
}  // namespace

// Every topic is walked even after a match, to collect all scan-type topic names for the error
// message; the named topic must exist and carry exactly kScanType, or the constructor throws.
BagScans::BagScans(const std::string & uri, const std::string & topic)
{
  reader_.open(uri);
  std::string scan_topics;
  bool found = false;
  for (const auto & metadata : reader_.get_all_topics_and_types()) {
    if (metadata.type == kScanType) {
      scan_topics += (scan_topics.empty() ? "" : ", ") + metadata.name;
    }
    if (metadata.name != topic) {
      continue;
    }
    if (metadata.type != kScanType) {
      throw std::runtime_error(
        uri + ": topic " + topic + " carries " + metadata.type + ", not " + kScanType);
    }
    found = true;
  }
  if (!found) {
    throw std::runtime_error(
      uri + ": no topic " + topic +
      " (its scan topics: " + (scan_topics.empty() ? std::string("none") : scan_topics) + ")");
  }
  // expected_ stays 0 when the metadata lists no count for the topic.
  for (const auto & information : reader_.get_metadata().topics_with_message_count) {
    if (information.topic_metadata.name == topic) {
      expected_ = information.message_count;
    }
  }
  // With the filter set, read_next yields only messages of this topic.
  reader_.set_filter({{topic}});
}

bool BagScans::next(std::shared_ptr<sensor_msgs::msg::LaserScan> & scan, std::string & error)
{
  // Reset first, so a message whose bytes fail to decode leaves scan null while next still returns
  // true; error is written only on such a failure.
  scan.reset();
  if (!reader_.has_next()) {
    return false;
  }
  const auto message = reader_.read_next();
  try {
    if (!message->serialized_data) {
      throw std::runtime_error("no data");
    }
    rclcpp::SerializedMessage serialized(*message->serialized_data);
    auto decoded = std::make_shared<sensor_msgs::msg::LaserScan>();
    serialization_.deserialize_message(&serialized, decoded.get());
    scan = std::move(decoded);
  } catch (const std::exception & failure) {
    error = failure.what();
  }
  return true;
}

}  // namespace brinkwatch_replay
