// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// Broken bags give an error naming the file and what is wrong; none crashes or hangs.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bag_test_helpers.hpp"
#include "rosbag2_cpp/info.hpp"
#include "rosbag2_cpp/reader.hpp"
#include "rosbag2_cpp/writer.hpp"

namespace
{

namespace fs = std::filesystem;
using rosbag2_test::humble_bag;

/// A copy of a Humble bag to break.
fs::path copy_of(const std::string & bag, const fs::path & into)
{
  // Copies keep the source's permissions, which may be read-only. Owner rights are added so the
  // cases can edit, remove and resize the files.
  fs::path target = into / bag;
  fs::copy(humble_bag(bag), target, fs::copy_options::recursive);
  fs::permissions(target, fs::perms::owner_all, fs::perm_options::add);
  for (const auto & entry : fs::directory_iterator(target)) {
    fs::permissions(
      entry.path(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
  }
  return target;
}

void run_sql(const fs::path & db3, const std::string & sql)
{
  sqlite3 * db = nullptr;
  // ASSERT in a void helper returns only from the helper; the test itself continues.
  ASSERT_EQ(sqlite3_open(db3.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
    << sqlite3_errmsg(db);
  sqlite3_close(db);
}

/// Opens the bag and reads every message: the error, or "" when it all went through.
std::string read_all(const fs::path & bag)
{
  // The reader is built inside the try, so errors from open and from each read_next are caught
  // alike. Exceptions other than runtime_error escape and fail the test.
  try {
    rosbag2_cpp::Reader reader;
    reader.open(bag.string());
    while (reader.has_next()) {
      reader.read_next();
    }
  } catch (const std::runtime_error & error) {
    return error.what();
  }
  return "";
}

// One broken-bag case: what labels the failure output, make builds the bag, file and reason are
// matched against the error text.
struct BrokenBag
{
  const char * what;
  /// Breaks a bag under the directory; returns the bag.
  std::function<fs::path(const fs::path &)> make;
  /// The file the error must name, relative to the bag.
  const char * file;
  const char * reason;
};

TEST(BrokenBags, EachGivesAClearErrorNamingTheFile)
{
  const std::vector<BrokenBag> cases = {
    {"no metadata.yaml (a bag still being recorded)",
     [](const fs::path & dir) {
       fs::path bag = copy_of("multiple_files", dir);
       // Without metadata.yaml, the directory looks like a bag still being recorded.
       fs::remove(bag / "metadata.yaml");
       return bag;
     },
     "metadata.yaml",
     "not found"},
    {"metadata.yaml not YAML",
     [](const fs::path & dir) {
       fs::path bag = copy_of("talker", dir);
       // The flow sequence is never closed, so the YAML parse fails.
       rosbag2_test::write_text(bag / "metadata.yaml", "rosbag2_bagfile_information: {version: [");
       return bag;
     },
     "metadata.yaml",
     "not valid YAML"},
    {"metadata.yaml without a field",
     [](const fs::path & dir) {
       fs::path bag = copy_of("talker", dir);
       // version is present but storage_identifier is not, and the error must name the field by
       // its dotted path.
       rosbag2_test::write_text(
         bag / "metadata.yaml", "rosbag2_bagfile_information:\n  version: 4\n");
       return bag;
     },
     "metadata.yaml",
     "'rosbag2_bagfile_information.storage_identifier' is missing"},
    {"metadata.yaml a directory",
     [](const fs::path & dir) {
       fs::path bag = copy_of("talker", dir);
       fs::remove(bag / "metadata.yaml");
       // stat succeeds on a directory, so only the regular-file check rejects it.
       fs::create_directory(bag / "metadata.yaml");
       return bag;
     },
     "metadata.yaml",
     "not a regular file"},
    {"a named db3 missing",
     [](const fs::path & dir) {
       fs::path bag = copy_of("multiple_files", dir);
       fs::remove(bag / "multiple_files_1.db3");
       return bag;
     },
     "multiple_files_1.db3",
     "does not exist"},
    {"db3 truncated",
     [](const fs::path & dir) {
       fs::path bag = copy_of("multiple_files", dir);
       // The file is cut short, so later pages are missing and sqlite reports it as malformed.
       fs::resize_file(bag / "multiple_files_2.db3", 9000);
       return bag;
     },
     "multiple_files_2.db3",
     "malformed"},
    {"db3 not sqlite",
     [](const fs::path & dir) {
       fs::path bag = copy_of("talker", dir);
       // 20000 bytes with no sqlite header.
       rosbag2_test::write_text(bag / "talker.db3", std::string(20000, 'x'));
       return bag;
     },
     "talker.db3",
     "not a database"},
    {"db3 empty",
     [](const fs::path & dir) {
       fs::path bag = copy_of("talker", dir);
       // sqlite treats a zero-length file as an empty database, so opening succeeds and the error
       // comes only when a table is queried.
       rosbag2_test::write_text(bag / "talker.db3", "");
       return bag;
     },
     "talker.db3",
     "no such table"},
    {"db3 a FIFO",
     [](const fs::path & dir) {
       fs::path bag = copy_of("test_bag_for_seek", dir);
       fs::remove(bag / "test_bag_for_seek_0.db3");
       ::mkfifo((bag / "test_bag_for_seek_0.db3").c_str(), 0600);
       return bag;
     },
     "test_bag_for_seek_0.db3",
     "not a regular file"},
    {"compressed blob that does not decompress",
     [](const fs::path & dir) {
       fs::path bag = copy_of("message_compression", dir);
       // This blob gets past the frame-size checks and fails only in decompression, matching the
       // "does not decompress" reason.
       run_sql(
         bag / "message_compression_1.db3",
         "UPDATE messages SET data = x'28B52FFD2004AAAA' WHERE id = 3");
       return bag;
     },
     "message_compression_1.db3",
     "does not decompress"},
    {"compressed blob claiming 4 GiB",
     [](const fs::path & dir) {
       fs::path bag = copy_of("message_compression", dir);
       // A single-segment frame header stating a content size of 2^32 bytes.
       run_sql(
         bag / "message_compression_0.db3",
         "UPDATE messages SET data = x'28B52FFDE00000000001000000' WHERE id = 1");
       return bag;
     },
     "message_compression_0.db3",
     "more than the"},
    {"blob not compressed at all",
     [](const fs::path & dir) {
       fs::path bag = copy_of("message_compression", dir);
       run_sql(
         bag / "message_compression_0.db3", "UPDATE messages SET data = x'00010000' WHERE id = 2");
       return bag;
     },
     "message_compression_0.db3",
     "not zstd-compressed"},
    {"message of an unlisted topic",
     [](const fs::path & dir) {
       fs::path bag = copy_of("talker", dir);
       // No topic with id 77 is listed, so the reader must name the id instead of guessing a
       // topic.
       run_sql(bag / "talker.db3", "UPDATE messages SET topic_id = 77 WHERE id = 5");
       return bag;
     },
     "talker.db3",
     "topic id 77"},
    {"message without data",
     [](const fs::path & dir) {
       fs::path bag = copy_of("test_bag_for_seek", dir);
       // The table is rebuilt and row 2 gets NULL data. The reader must refuse that row rather
       // than return an empty message.
       run_sql(
         bag / "test_bag_for_seek_0.db3",
         "CREATE TABLE m2(id INTEGER PRIMARY KEY, topic_id INTEGER, timestamp INTEGER, data BLOB);"
         "INSERT INTO m2 SELECT * FROM messages; UPDATE m2 SET data = NULL WHERE id = 2;"
         "DROP TABLE messages; ALTER TABLE m2 RENAME TO messages;");
       return bag;
     },
     "test_bag_for_seek_0.db3",
     "has no data"},
    {"file compression",
     [](const fs::path & dir) {
       fs::path bag = copy_of("talker", dir);
       std::string text = rosbag2_test::read_text(bag / "metadata.yaml");
       // 20 is the length of compression_mode: "" as it appears in the file. If the text is
       // absent, find gives npos and replace throws std::out_of_range.
       text.replace(text.find("compression_mode: \"\""), 20, "compression_mode: FILE");
       rosbag2_test::write_text(bag / "metadata.yaml", text);
       return bag;
     },
     "metadata.yaml",
     "compression mode 'FILE' is not supported"},
  };
  // Each case gets a fresh directory, so no case sees another's damage.
  for (const BrokenBag & c : cases) {
    rosbag2_test::TemporaryDirectory directory;
    const fs::path bag = c.make(directory.path());
    const std::string error = read_all(bag);
    const std::string file = (bag / c.file).string();
    // rfind(…, 0) == 0 is a starts-with test: the error must begin with the named file's full path
    // followed by ": ".
    EXPECT_EQ(error.rfind(file + ": ", 0), 0U) << c.what << ": " << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

// While a recorder writes, the bag has no metadata.yaml; readers say so rather than wait.
TEST(BrokenBags, BagStillBeingWritten)
{
  rosbag2_test::TemporaryDirectory directory;
  const std::string uri = (directory.path() / "live").string();
  rosbag2_cpp::Writer writer;
  writer.open(uri);
  // This overload registers the topic before writing, and the bag stays open with no metadata.yaml
  // yet.
  writer.write(rosbag2_test::make_message("/scan", 1, 1), "/scan", "sensor_msgs/msg/LaserScan");
  // Both the metadata-only path and a full open must refuse the live bag.
  for (const auto & read : std::vector<std::function<void()>>{
         [&]() { rosbag2_cpp::Info().read_metadata(uri); },
         [&]() { rosbag2_cpp::Reader().open(uri); }}) {
    try {
      read();
      // This is reached only if the read did not throw.
      ADD_FAILURE() << "read a bag still being written";
    } catch (const std::runtime_error & error) {
      // find rather than a prefix test, so the message may carry text before the path.
      EXPECT_NE(
        std::string(error.what()).find(uri + "/metadata.yaml: not found"), std::string::npos)
        << error.what();
    }
  }
  // Once closed, the same bag reads through with no error.
  writer.close();
  EXPECT_EQ(read_all(uri), "");
}

}  // namespace
