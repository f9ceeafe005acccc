// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "peer_roles.hpp"

#include <fastdds/dds/core/status/PublicationMatchedStatus.hpp>
#include <fastdds/dds/publisher/DataWriter.hpp>
#include <fastdds/dds/publisher/Publisher.hpp>
#include <fastdds/dds/subscriber/DataReader.hpp>
#include <fastdds/dds/subscriber/SampleInfo.hpp>
#include <fastdds/dds/subscriber/Subscriber.hpp>
#include <fastdds/dds/topic/Topic.hpp>
#include <fastdds/dds/topic/TypeSupport.hpp>

#include <chrono>
#include <iostream>
#include <thread>

#include "fastdds_peer/scan_pattern.hpp"
#include "laser_scan_type.hpp"
#include "ros_participant.hpp"

namespace fastdds_peer
{
namespace
{

namespace dds = eprosima::fastdds::dds;
using Clock = std::chrono::steady_clock;

// The same depth is passed to ros_writer_qos and ros_reader_qos, so both roles use it.
constexpr std::int32_t kHistoryDepth = 10;

// Returns nullptr when registration or topic creation fails; callers pass that on as a null
// endpoint, so each role reports a single error.
dds::Topic * create_scan_topic(dds::DomainParticipant & participant, const PeerOptions & options)
{
  // Only serialization uses the byte order; the deserializer reads samples in either order.
  dds::TypeSupport type(new LaserScanType(options.byte_order));
  if (type.register_type(&participant) != ReturnCode_t::RETCODE_OK) {
    return nullptr;
  }
  return participant.create_topic(
    dds_topic_name(options.topic), type.get_type_name(), dds::TOPIC_QOS_DEFAULT);
}

// Polls every 10 ms until a subscription is matched; with a limit of 0 the deadline has already
// passed, so it returns false without checking.
bool wait_for_subscription(dds::DataWriter & writer, std::chrono::seconds limit)
{
  const auto deadline = Clock::now() + limit;
  dds::PublicationMatchedStatus status;
  while (Clock::now() < deadline) {
    if (
      writer.get_publication_matched_status(status) == ReturnCode_t::RETCODE_OK &&
      status.current_count > 0) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace

// Each creation step runs only if the one before it succeeded, so one null check on the writer
// covers the topic, the publisher and the writer.
ExitStatus run_publisher(dds::DomainParticipant & participant, const PeerOptions & options)
{
  dds::Topic * topic = create_scan_topic(participant, options);
  dds::Publisher * publisher =
    topic == nullptr ? nullptr : participant.create_publisher(dds::PUBLISHER_QOS_DEFAULT);
  dds::DataWriter * writer =
    publisher == nullptr ?
      nullptr :
      publisher->create_datawriter(topic, ros_writer_qos(kHistoryDepth, options.reliable));
  if (writer == nullptr) {
    std::cerr << "fastdds_peer: could not create the LaserScan writer" << std::endl;
    return kFailed;
  }
  // Waiting for a match first means the pattern scans are not written before any subscriber can
  // receive them.
  if (!wait_for_subscription(*writer, std::chrono::seconds(options.wait_s))) {
    std::cerr << "fastdds_peer: no subscription on " << topic->get_name() << " within "
              << options.wait_s << " s" << std::endl;
    return kTimedOut;
  }
  LaserScan scan;
  // The sequence number goes into stamp.sec, so the samples are told apart; with a count of 0
  // nothing is written, yet the run still reports success.
  for (std::uint32_t sequence = 0; sequence < options.count; ++sequence) {
    scan_pattern::fill(scan, sequence);
    if (!writer->write(&scan)) {
      std::cerr << "fastdds_peer: write of scan " << sequence << " failed" << std::endl;
      return kFailed;
    }
    // The period also follows the last write, so a run takes at least count × period_ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(options.period_ms));
  }
  // Reliable delivery of the last samples must not depend on how fast this process exits.
  writer->wait_for_acknowledgments(eprosima::fastrtps::Duration_t(2, 0));
  std::cout << "fastdds_peer: published " << options.count << " scans on " << topic->get_name()
            << std::endl;
  return kOk;
}

// The run ends at the first valid sample: kOk if it matches the pattern, kMismatch if it does not;
// later samples are never checked.
ExitStatus run_subscriber(dds::DomainParticipant & participant, const PeerOptions & options)
{
  dds::Topic * topic = create_scan_topic(participant, options);
  dds::Subscriber * subscriber =
    topic == nullptr ? nullptr : participant.create_subscriber(dds::SUBSCRIBER_QOS_DEFAULT);
  dds::DataReader * reader =
    subscriber == nullptr ?
      nullptr :
      subscriber->create_datareader(topic, ros_reader_qos(kHistoryDepth, options.reliable));
  if (reader == nullptr) {
    std::cerr << "fastdds_peer: could not create the LaserScan reader" << std::endl;
    return kFailed;
  }
  // The wait_s budget starts once the reader exists, and it covers both matching and delivery.
  const auto deadline = Clock::now() + std::chrono::seconds(options.wait_s);
  LaserScan scan;
  dds::SampleInfo info;
  while (Clock::now() < deadline) {
    // Each wait lasts at most 100 ms (0 s and 100000000 ns), so the deadline is checked at least
    // that often.
    if (!reader->wait_for_unread_message(eprosima::fastrtps::Duration_t(0, 100000000))) {
      continue;
    }
    // Failed takes and samples with no valid data are skipped; samples that
    // LaserScanType::deserialize rejected have already been reported on stderr there.
    if (reader->take_next_sample(&scan, &info) != ReturnCode_t::RETCODE_OK || !info.valid_data) {
      continue;
    }
    // mismatch only requires stamp.sec to be at least the base, so a sample with any sequence
    // number passes.
    const std::string difference = scan_pattern::mismatch(scan);
    if (!difference.empty()) {
      std::cerr << "fastdds_peer: received a LaserScan that differs from the pattern: "
                << difference << std::endl;
      return kMismatch;
    }
    std::cout << "fastdds_peer: received LaserScan on " << topic->get_name() << ": frame_id '"
              << scan.header.frame_id << "', stamp " << scan.header.stamp.sec << "."
              << scan.header.stamp.nanosec << ", " << scan.ranges.size()
              << " beams, matches the pattern" << std::endl;
    return kOk;
  }
  // This also covers the case where samples arrived but none held valid data.
  std::cerr << "fastdds_peer: no valid LaserScan on " << topic->get_name() << " within "
            << options.wait_s << " s" << std::endl;
  return kTimedOut;
}

}  // namespace fastdds_peer
