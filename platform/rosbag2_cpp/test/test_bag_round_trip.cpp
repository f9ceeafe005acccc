// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// Bags written here read back as written, in Humble's layout; Humble's own bags read fully.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bag_test_helpers.hpp"
#include "rosbag2_compression/sequential_compression_writer.hpp"
#include "rosbag2_cpp/reader.hpp"
#include "rosbag2_cpp/writer.hpp"
#include "rosbag2_storage/metadata_io.hpp"

namespace
{

using rosbag2_test::humble_bag;
using rosbag2_test::make_message;
using rosbag2_test::TemporaryDirectory;

rosbag2_storage::TopicMetadata topic(const std::string & name, const std::string & type)
{
  // The fields go in this order: name, type, serialization format, and QoS profiles as YAML text.
  // The same value is compared with the metadata read back, so the QoS text must return unchanged.
  return {name, type, "cdr", "- history: 1\n  depth: 1"};
}

/// The text of every table and index, as sqlite keeps it.
std::vector<std::string> schema_of(const std::string & db3)
{
  // The immutable URI opens the file without locking. Ordering by name keeps the comparison
  // independent of the order in which tables and indexes were created.
  sqlite3 * db = nullptr;
  sqlite3_open_v2(
    ("file:" + db3 + "?immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  sqlite3_stmt * statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master ORDER BY name", -1, &statement, nullptr);
  std::vector<std::string> schema;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    schema.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return schema;
}

// What write_sample_bag handed to the writer, kept so the reader's output can be compared with it.
struct Written
{
  std::string topic;
  int64_t stamp;
  std::vector<uint8_t> bytes;
};

/// Two interleaved topics, stamps 10 ms apart, written out of order in pairs.
std::vector<Written> write_sample_bag(rosbag2_cpp::Writer & writer, size_t count, size_t size)
{
  writer.create_topic(topic("/scan", "sensor_msgs/msg/LaserScan"));
  writer.create_topic(topic("/odom", "nav_msgs/msg/Odometry"));
  std::vector<Written> written;
  for (size_t i = 0; i < count; ++i) {
    // Every third message goes to /odom. For 100 messages, i = 0, 3, …, 99 gives 34 on /odom and
    // 66 on /scan, the counts checked in the first test.
    const std::string name = i % 3 == 0 ? "/odom" : "/scan";
    // Stamps rise by 10,000,000 ns (10 ms) from a fixed start, so n messages span (n − 1) × 10 ms.
    const int64_t stamp = 1700000000000000000 + static_cast<int64_t>(i) * 10000000;
    auto message = make_message(name, stamp, static_cast<uint32_t>(i), size);
    writer.write(message);
    written.push_back({name, stamp, rosbag2_test::bytes_of(*message)});
  }
  // metadata.yaml is written only on close, and the reader needs it: BagStillBeingWritten shows a
  // bag without it is refused.
  writer.close();
  return written;
}

void expect_reads_back(const std::string & uri, const std::vector<Written> & written)
{
  rosbag2_cpp::Reader reader;
  reader.open(uri);
  size_t i = 0;
  // Messages must come back in the order written. Because stamps rise with i, that order is also
  // timestamp order.
  while (reader.has_next()) {
    const auto message = reader.read_next();
    ASSERT_LT(i, written.size());
    EXPECT_EQ(message->topic_name, written[i].topic) << i;
    EXPECT_EQ(message->time_stamp, written[i].stamp) << i;
    EXPECT_EQ(rosbag2_test::bytes_of(*message), written[i].bytes) << i;
    ++i;
  }
  // This catches a bag that yields fewer messages than were written.
  EXPECT_EQ(i, written.size());
}

TEST(BagRoundTrip, WrittenAsHumbleWritesAndReadBack)
{
  TemporaryDirectory directory;
  const std::string uri = (directory.path() / "run").string();
  rosbag2_cpp::Writer writer;
  rosbag2_storage::StorageOptions options;
  options.uri = uri;
  options.max_cache_size = 4096;  // several transactions, and a partly filled cache at close
  writer.open(options);
  const auto written = write_sample_bag(writer, 100, 300);
  expect_reads_back(uri, written);

  // The new bag's tables and indexes must match, text for text, those of a bag recorded by
  // Humble's rosbag2.
  EXPECT_EQ(
    schema_of(uri + "/run_0.db3"),
    schema_of((humble_bag("multiple_files") / "multiple_files_0.db3").string()));
  const auto metadata = rosbag2_storage::MetadataIo().read_metadata(uri);
  EXPECT_EQ(metadata.version, 5);
  EXPECT_EQ(metadata.relative_file_paths, std::vector<std::string>{"run_0.db3"});
  EXPECT_EQ(metadata.message_count, 100U);
  // Duration is the last stamp minus the first: 99 × 10,000,000 ns.
  EXPECT_EQ(metadata.duration.count(), 99 * 10000000);
  ASSERT_EQ(metadata.topics_with_message_count.size(), 2U);
  EXPECT_EQ(
    metadata.topics_with_message_count[0].topic_metadata,
    topic("/scan", "sensor_msgs/msg/LaserScan"));
  // The 66/34 split comes from i % 3 in write_sample_bag.
  EXPECT_EQ(metadata.topics_with_message_count[0].message_count, 66U);
  EXPECT_EQ(metadata.topics_with_message_count[1].message_count, 34U);
  ASSERT_EQ(metadata.files.size(), 1U);
  EXPECT_EQ(metadata.files[0].message_count, 100U);
}

TEST(BagRoundTrip, SplitsBySizeAndByDuration)
{
  struct Case
  {
    const char * what;
    uint64_t max_size;
    uint64_t max_duration_s;
    size_t files;
  };
  // 250 messages of 1000 bytes, 10 ms apart: 2.5 s.
  const Case cases[] = {
    {"size", 100000, 0, 3},
    {"duration", 0, 1, 3},
  };
  // For size, 100000 bytes holds at most 100 payloads of 1000 bytes, so 250 messages need three
  // files. For duration, one-second files over 2.49 s of stamps also give three.
  for (const Case & c : cases) {
    TemporaryDirectory directory;
    const std::string uri = (directory.path() / "split").string();
    rosbag2_cpp::Writer writer;
    rosbag2_storage::StorageOptions options;
    options.uri = uri;
    options.max_bagfile_size = c.max_size;
    options.max_bagfile_duration = c.max_duration_s;
    writer.open(options);
    const auto written = write_sample_bag(writer, 250, 1000);
    expect_reads_back(uri, written);
    const auto metadata = rosbag2_storage::MetadataIo().read_metadata(uri);
    ASSERT_EQ(metadata.files.size(), c.files) << c.what;
    ASSERT_EQ(metadata.relative_file_paths.size(), c.files) << c.what;
    size_t total = 0;
    for (size_t i = 0; i < c.files; ++i) {
      EXPECT_EQ(metadata.files[i].path, "split_" + std::to_string(i) + ".db3");
      total += metadata.files[i].message_count;
      if (c.max_size > 0) {
        // Only payload bytes are bounded here (count × 1000 ≤ max_size), not the file's size on
        // disk.
        EXPECT_LE(metadata.files[i].message_count * 1000, c.max_size) << c.what;
      } else {
        EXPECT_LT(metadata.files[i].duration.count(), 1000000000) << c.what;
      }
    }
    // No message is lost or counted twice across the split.
    EXPECT_EQ(total, 250U) << c.what;
  }
}

TEST(BagRoundTrip, ZstdPerMessage)
{
  TemporaryDirectory directory;
  const std::string uri = (directory.path() / "packed").string();
  rosbag2_compression::CompressionOptions compression;
  compression.compression_format = "zstd";
  compression.compression_mode = rosbag2_compression::CompressionMode::MESSAGE;
  // Writer forwards every call to this compressing implementation instead of its default.
  rosbag2_cpp::Writer writer(
    std::make_unique<rosbag2_compression::SequentialCompressionWriter>(compression));
  writer.open(uri);
  const auto written = write_sample_bag(writer, 50, 4000);
  // The reader must decompress each blob, since the comparison is against the uncompressed bytes.
  expect_reads_back(uri, written);
  const auto metadata = rosbag2_storage::MetadataIo().read_metadata(uri);
  EXPECT_EQ(metadata.compression_format, "zstd");
  EXPECT_EQ(metadata.compression_mode, "MESSAGE");
  // Stored compressed: the repetitive payloads shrink well below their size.
  EXPECT_LT(std::filesystem::file_size(uri + "/packed_0.db3"), 50U * 4000U / 2);
}

TEST(BagRoundTrip, ReadsHumbleBags)
{
  struct Case
  {
    const char * bag;
    size_t messages;
    const char * first_topic;
  };
  const Case cases[] = {
    {"talker", 20, "/rosout"},
    {"multiple_files", 52, "/topic"},
    {"message_compression", 1127, "/rosout"},
    {"test_bag_for_seek", 5, "topic1"},
    {"cdr_test", 7, "/test_topic"},
    {"empty_bag", 0, ""},
  };
  for (const Case & c : cases) {
    rosbag2_cpp::Reader reader;
    reader.open(humble_bag(c.bag).string());
    size_t count = 0;
    // Starting at INT64_MIN lets the first message pass the ordering check.
    int64_t last = INT64_MIN;
    std::string first_topic;
    while (reader.has_next()) {
      const auto message = reader.read_next();
      if (count == 0) {
        first_topic = message->topic_name;
      }
      // Stamps must not decrease, including across the db3 files of a multi-file bag.
      EXPECT_GE(message->time_stamp, last) << c.bag;
      last = message->time_stamp;
      // The length is asserted first so that reading buffer[0] stays within the message.
      ASSERT_GE(message->serialized_data->buffer_length, 4U) << c.bag;
      // Decompressed where needed: every message starts with a CDR encapsulation header.
      EXPECT_EQ(message->serialized_data->buffer[0], 0) << c.bag;
      ++count;
    }
    EXPECT_EQ(count, c.messages) << c.bag;
    EXPECT_EQ(first_topic, c.first_topic) << c.bag;
  }
}

TEST(BagRoundTrip, SeekAndFilter)
{
  rosbag2_cpp::Reader reader;
  reader.open(humble_bag("test_bag_for_seek").string());
  // Seeking to a stamp present in the bag must return that message first.
  reader.seek(1200000000);
  ASSERT_TRUE(reader.has_next());
  EXPECT_EQ(reader.read_next()->time_stamp, 1200000000);

  rosbag2_cpp::Reader talker;
  talker.open(humble_bag("talker").string());
  // talker holds 20 messages, 10 of them on /topic.
  talker.set_filter({{"/topic"}});
  size_t count = 0;
  while (talker.has_next()) {
    EXPECT_EQ(talker.read_next()->topic_name, "/topic");
    ++count;
  }
  EXPECT_EQ(count, 10U);
}

}  // namespace
