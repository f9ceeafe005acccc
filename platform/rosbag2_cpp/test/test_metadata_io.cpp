// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// metadata.yaml as ROS 2 Humble's rosbag2 reads and writes it.

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "bag_test_helpers.hpp"
#include "rosbag2_cpp/info.hpp"
#include "rosbag2_storage/metadata_io.hpp"

namespace
{

using rosbag2_test::humble_bag;

// Returns the raw nanosecond count, so that durations compare against plain integer literals.
int64_t ns(std::chrono::nanoseconds duration)
{
  return duration.count();
}

// Counts nanoseconds since the clock's epoch; the duration_cast is needed because the period of
// high_resolution_clock is implementation-defined.
int64_t ns_since_epoch(std::chrono::time_point<std::chrono::high_resolution_clock> time_point)
{
  return std::chrono::duration_cast<std::chrono::nanoseconds>(time_point.time_since_epoch())
    .count();
}

// Covers four kinds of stored bags: a version 4 bag with one file, a version 5 split bag with a
// per-file list, a message-compressed bag and an empty bag.
TEST(MetadataIo, ReadsVersionFourAndFiveBags)
{
  rosbag2_storage::MetadataIo io;
  const auto talker = io.read_metadata(humble_bag("talker").string());
  EXPECT_EQ(talker.version, 4);
  EXPECT_EQ(talker.storage_identifier, "sqlite3");
  ASSERT_EQ(talker.relative_file_paths.size(), 1U);
  EXPECT_EQ(talker.relative_file_paths[0], "talker.db3");
  EXPECT_EQ(ns(talker.duration), 4531096768);
  EXPECT_EQ(ns_since_epoch(talker.starting_time), 1585866235112411371);
  EXPECT_EQ(talker.message_count, 20U);
  ASSERT_EQ(talker.topics_with_message_count.size(), 3U);
  EXPECT_EQ(talker.topics_with_message_count[1].topic_metadata.name, "/rosout");
  EXPECT_EQ(talker.topics_with_message_count[1].topic_metadata.type, "rcl_interfaces/msg/Log");
  EXPECT_EQ(talker.topics_with_message_count[1].message_count, 10U);
  // Only the leading 23 characters of the stored QoS YAML are compared: "- history: 3" (12), the
  // newline (1) and "  depth: 0" (10).
  EXPECT_EQ(
    talker.topics_with_message_count[0].topic_metadata.offered_qos_profiles.substr(0, 23),
    "- history: 3\n  depth: 0");
  // In this version 4 bag only relative_file_paths names the db3, and the per-file list stays
  // empty.
  EXPECT_TRUE(talker.files.empty());

  const auto split = io.read_metadata(humble_bag("multiple_files").string());
  EXPECT_EQ(split.version, 5);
  ASSERT_EQ(split.files.size(), 3U);
  EXPECT_EQ(split.files[2].path, "multiple_files_2.db3");
  // Per-file entries carry their own start, duration and count, separate from the bag-wide totals.
  EXPECT_EQ(ns_since_epoch(split.files[1].starting_time), 1630486331839194483);
  EXPECT_EQ(ns(split.files[1].duration), 9499955003);
  EXPECT_EQ(split.files[2].message_count, 12U);

  const auto compressed = io.read_metadata(humble_bag("message_compression").string());
  EXPECT_EQ(compressed.compression_format, "zstd");
  EXPECT_EQ(compressed.compression_mode, "MESSAGE");
  EXPECT_EQ(compressed.message_count, 1127U);

  const auto empty = io.read_metadata(humble_bag("empty_bag").string());
  // The starting time of an empty bag reads back as the largest int64 nanosecond count, not as
  // zero.
  EXPECT_EQ(ns_since_epoch(empty.starting_time), INT64_MAX);
}

// What we write must be what rosbag2 writes: the version 5 bag's file comes back byte for byte.
TEST(MetadataIo, WritesHumbleLayout)
{
  rosbag2_storage::MetadataIo io;
  const std::string original =
    rosbag2_test::read_text(humble_bag("multiple_files") / "metadata.yaml");
  // Checks the round trip twice, first in memory and then through write_metadata into a fresh
  // directory, and both results must match the original text exactly.
  EXPECT_EQ(io.serialize_metadata(io.deserialize_metadata(original)), original);

  rosbag2_test::TemporaryDirectory directory;
  auto metadata = io.deserialize_metadata(original);
  io.write_metadata(directory.path().string(), metadata);
  EXPECT_EQ(rosbag2_test::read_text(directory.path() / "metadata.yaml"), original);
}

TEST(MetadataIo, MalformedFilesNameTheFieldAndTheFile)
{
  const std::string valid = rosbag2_test::read_text(humble_bag("multiple_files") / "metadata.yaml");
  struct Case
  {
    const char * what;
    std::string text;
    const char * expected;
  };
  // Builds a malformed copy by changing the first occurrence of `from`, which must appear in the
  // valid file.
  auto replaced = [&](const std::string & from, const std::string & to) {
    std::string text = valid;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // Each case pairs a label and a text with a fragment that the error message must contain. The
  // case named "files missing in version 5" cuts the file just before its files section.
  const Case cases[] = {
    {"empty", "", "'rosbag2_bagfile_information' is missing"},
    {"not yaml", "rosbag2_bagfile_information: [\n  {", "not valid YAML"},
    {"a list", "- 1\n- 2\n", "'rosbag2_bagfile_information' is missing"},
    {"no version",
     replaced("version: 5", "flavour: 5"),
     "'rosbag2_bagfile_information.version' is missing"},
    {"text version", replaced("version: 5", "version: five"), "version' is not a whole number"},
    {"negative count",
     replaced("message_count: 52", "message_count: -52"),
     "message_count' is negative"},
    {"count overflow",
     replaced("message_count: 52", "message_count: 99999999999999999999999"),
     "message_count' is not a whole number"},
    {"paths not a list",
     replaced(
       "relative_file_paths:\n    - multiple_files_0.db3\n    - multiple_files_1.db3\n    - "
       "multiple_files_2.db3",
       "relative_file_paths: x"),
     "relative_file_paths' is not a list"},
    {"topic without name",
     replaced("name: /topic", "nome: /topic"),
     "'rosbag2_bagfile_information.topics_with_message_count[0].topic_metadata.name' is missing"},
    {"files missing in version 5", valid.substr(0, valid.find("  files:")), "files' is missing"},
    {"duration a text",
     replaced("nanoseconds: 9500166674", "nanoseconds: [1]"),
     "duration.nanoseconds' is not a whole number"},
  };
  rosbag2_storage::MetadataIo io;
  for (const Case & c : cases) {
    try {
      // The path given here must begin every error message: rfind with position 0 only matches at
      // the start, so it acts as a starts-with test.
      io.deserialize_metadata(c.text, "/bags/x/metadata.yaml");
      // Reaching this line means the malformed text was parsed without an error.
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const std::runtime_error & error) {
      const std::string message = error.what();
      EXPECT_EQ(message.rfind("/bags/x/metadata.yaml: ", 0), 0U) << c.what << ": " << message;
      EXPECT_NE(message.find(c.expected), std::string::npos) << c.what << ": " << message;
    }
  }
}

TEST(Info, BagSizeCountsEveryFileOfTheBag)
{
  // talker: metadata.yaml, the db3 and sqlite's -wal and -shm beside it.
  const auto metadata = rosbag2_cpp::Info().read_metadata(humble_bag("talker").string());
  uint64_t expected = 0;
  // The expected size is the sum of every entry in the bag directory, so bag_size must include
  // metadata.yaml and the sqlite side files, not only the db3.
  for (const auto & entry : std::filesystem::directory_iterator(humble_bag("talker"))) {
    expected += entry.file_size();
  }
  EXPECT_EQ(metadata.bag_size, expected);
  // Pins the fixture's total at 1595 + 16384 + 32768 = 50747 bytes, so that a change to the
  // directory's contents fails here instead of passing unnoticed.
  EXPECT_EQ(expected, 1595U + 16384U + 32768U);
}

}  // namespace
