// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// Writing and reading 1081-beam LaserScans through a rosbag2 bag (rosbag2_cpp::Writer/Reader),
// next to a bare sqlite3 loop that inserts and selects the same blobs into the same schema in the
// same run: what the bag layer costs on top of sqlite itself. Both sides are timed from opening
// the file to closing it. Prints "name value" lines:
// bag_write_msgs_per_s, sqlite_write_msgs_per_s, bag_write_ratio and the same for reading.

#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "rclcpp/serialization.hpp"
#include "rosbag2_cpp/reader.hpp"
#include "rosbag2_cpp/writer.hpp"
#include "rosbag2_storage/ros_helper.hpp"
#include "support/bench_scan.hpp"

namespace
{

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Each run writes and then reads this many scans, and each throughput is this count divided by
// elapsed seconds. Both read functions also require exactly this many non-empty rows or messages.
constexpr int kMessages = 4000;
// Five runs per side, so median() takes the third-smallest of the five figures.
constexpr int kRepetitions = 5;
// Timestamps are spaced 25 ms apart, so 4000 messages span 100 s of bag time after the fixed base
// stamp.
constexpr int64_t kPeriodNs = 25000000;  // 40 Hz

void check(int rc, sqlite3 * db, const char * what)
{
  // SQLITE_DONE and SQLITE_ROW are normal results of sqlite3_step, so only other codes throw, with
  // sqlite's own message added.
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
  }
}

/// The bare loop: rosbag2's schema and pragmas, one prepared insert per blob in one transaction.
double bare_write(const std::string & path, const std::vector<uint8_t> & blob)
{
  // The clock starts before the open, so file creation, schema setup and close are timed, just as
  // the bag side times open and close.
  const auto start = Clock::now();
  sqlite3 * db = nullptr;
  check(sqlite3_open(path.c_str(), &db), db, "open");
  // With synchronous off, sqlite does not wait for the disk, so the figure reflects CPU and
  // page-cache work rather than the storage device.
  check(
    sqlite3_exec(
      db, "PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF;", nullptr, nullptr, nullptr),
    db,
    "pragma");
  // The timestamp index is updated on every insert, so its upkeep is part of the write cost. The
  // topic row's id 1 is the topic_id bound for each message.
  check(
    sqlite3_exec(
      db,
      "CREATE TABLE topics(id INTEGER PRIMARY KEY,name TEXT NOT NULL,type TEXT NOT NULL,"
      "serialization_format TEXT NOT NULL,offered_qos_profiles TEXT NOT NULL);"
      "CREATE TABLE messages(id INTEGER PRIMARY KEY,topic_id INTEGER NOT NULL,"
      "timestamp INTEGER NOT NULL, data BLOB NOT NULL);"
      "CREATE INDEX timestamp_idx ON messages (timestamp ASC);"
      "INSERT INTO topics VALUES (1, '/scan', 'sensor_msgs/msg/LaserScan', 'cdr', '');",
      nullptr,
      nullptr,
      nullptr),
    db,
    "schema");
  sqlite3_stmt * insert = nullptr;
  // The statement is prepared once and reused for every row, so parsing is not timed per message.
  check(
    sqlite3_prepare_v2(
      db,
      "INSERT INTO messages (timestamp, topic_id, data) VALUES (?, ?, ?)",
      -1,
      &insert,
      nullptr),
    db,
    "prepare");
  // Without the explicit transaction, each insert would commit on its own.
  check(sqlite3_exec(db, "BEGIN TRANSACTION", nullptr, nullptr, nullptr), db, "begin");
  for (int i = 0; i < kMessages; ++i) {
    // i is promoted to int64_t when multiplied by kPeriodNs, so the stamps match those in
    // bag_write without overflow.
    sqlite3_bind_int64(insert, 1, int64_t{1700000000000000000} + i * kPeriodNs);
    sqlite3_bind_int64(insert, 2, 1);
    // SQLITE_STATIC means sqlite does not copy the bytes, so blob must stay alive until the step;
    // the caller's vector outlives the whole loop.
    sqlite3_bind_blob(insert, 3, blob.data(), static_cast<int>(blob.size()), SQLITE_STATIC);
    check(sqlite3_step(insert), db, "insert");
    // Reset returns the statement to its start so that the next iteration can bind and step again.
    sqlite3_reset(insert);
  }
  check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
  sqlite3_finalize(insert);
  sqlite3_close(db);
  // For example, 4000 messages in 0.08 s gives 50000 msgs/s.
  return kMessages / std::chrono::duration<double>(Clock::now() - start).count();
}

/// Selects every blob in time order and copies it out, as a reader hands it on.
double bare_read(const std::string & path)
{
  const auto start = Clock::now();
  sqlite3 * db = nullptr;
  check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), db, "open");
  sqlite3_stmt * select = nullptr;
  check(
    sqlite3_prepare_v2(
      db,
      "SELECT timestamp, topic_id, data FROM messages ORDER BY timestamp",
      -1,
      &select,
      nullptr),
    db,
    "prepare");
  size_t count = 0;
  std::vector<uint8_t> copy;
  // The loop ends at SQLITE_DONE, and any shortfall shows up in the count check below.
  while (sqlite3_step(select) == SQLITE_ROW) {
    const auto * data = static_cast<const uint8_t *>(sqlite3_column_blob(select, 2));
    // After the first row, assign reuses the vector's capacity, so each row costs one copy of the
    // blob's size.
    copy.assign(data, data + sqlite3_column_bytes(select, 2));
    count += !copy.empty();
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
  // The clock stops after close, so the count check is not part of the measured time.
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (count != kMessages) {
    throw std::runtime_error("bare read found " + std::to_string(count) + " messages");
  }
  return kMessages / seconds;
}

double bag_write(const std::string & uri, const std::vector<uint8_t> & blob)
{
  const auto start = Clock::now();
  rosbag2_cpp::Writer writer;
  rosbag2_storage::StorageOptions options;
  options.uri = uri;
  // Messages collect in a 1 MiB cache before reaching storage. close() flushes the remainder
  // inside the timed window.
  options.max_cache_size = 1024 * 1024;  // `ros2 bag record`'s default
  writer.open(options);
  writer.create_topic({"/scan", "sensor_msgs/msg/LaserScan", "cdr", ""});
  for (int i = 0; i < kMessages; ++i) {
    // A fresh message and serialized buffer are built per scan; this per-message work is part of
    // the bag layer's cost.
    auto message = std::make_shared<rosbag2_storage::SerializedBagMessage>();
    message->topic_name = "/scan";
    message->time_stamp = int64_t{1700000000000000000} + i * kPeriodNs;
    message->serialized_data = rosbag2_storage::make_serialized_message(blob.data(), blob.size());
    writer.write(message);
  }
  writer.close();
  return kMessages / std::chrono::duration<double>(Clock::now() - start).count();
}

double bag_read(const std::string & uri)
{
  const auto start = Clock::now();
  rosbag2_cpp::Reader reader;
  reader.open(uri);
  size_t count = 0;
  while (reader.has_next()) {
    // Only messages with a non-empty buffer are counted, mirroring bare_read.
    count += reader.read_next()->serialized_data->buffer_length > 0;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (count != kMessages) {
    throw std::runtime_error("bag read found " + std::to_string(count) + " messages");
  }
  return kMessages / seconds;
}

// The vector is taken by value, so sorting leaves the caller's order alone. For example,
// {3,1,5,2,4} sorts to index 2, giving 3.
double median(std::vector<double> values)
{
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main()
{
  const auto scan = bench_support::make_bench_scan();
  rclcpp::SerializedMessage serialized;
  // The scan is serialized once to CDR, so both sides store byte-identical blobs.
  rclcpp::Serialization<sensor_msgs::msg::LaserScan>().serialize_message(&scan, &serialized);
  const auto & raw = serialized.get_rcl_serialized_message();
  const std::vector<uint8_t> blob(raw.buffer, raw.buffer + raw.buffer_length);

  // mkdtemp rewrites the XXXXXX in place, so it needs the mutable buffer from pattern.data().
  std::string pattern = (fs::temp_directory_path() / "bench_bag_XXXXXX").string();
  const fs::path work = ::mkdtemp(pattern.data());
  std::vector<double> bare_writes, bag_writes, bare_reads, bag_reads;
  try {
    // Interleaved, so that both see the same machine load.
    for (int r = 0; r < kRepetitions; ++r) {
      // Each repetition uses fresh paths, so every write starts from an empty file. The bag path
      // has no extension because it names the bag's directory.
      const std::string bare = (work / ("bare_" + std::to_string(r) + ".db3")).string();
      const std::string bag = (work / ("bag_" + std::to_string(r))).string();
      bare_writes.push_back(bare_write(bare, blob));
      bag_writes.push_back(bag_write(bag, blob));
      // Each read consumes the file written earlier in the same repetition.
      bare_reads.push_back(bare_read(bare));
      bag_reads.push_back(bag_read(bag));
    }
  } catch (const std::exception & error) {
    std::fprintf(stderr, "bench_bag: %s\n", error.what());
    // The temporary directory is removed on failure as well.
    fs::remove_all(work);
    return 1;
  }
  fs::remove_all(work);
  const double bare_w = median(bare_writes);
  const double bag_w = median(bag_writes);
  const double bare_r = median(bare_reads);
  const double bag_r = median(bag_reads);
  std::printf("bag_scan_bytes %zu\n", blob.size());
  std::printf("sqlite_write_msgs_per_s %.0f\n", bare_w);
  std::printf("bag_write_msgs_per_s %.0f\n", bag_w);
  // A ratio below 1 means the bag is slower. For example, bag 20000 over sqlite 40000 prints
  // 0.500.
  std::printf("bag_write_ratio %.3f\n", bag_w / bare_w);
  std::printf("sqlite_read_msgs_per_s %.0f\n", bare_r);
  std::printf("bag_read_msgs_per_s %.0f\n", bag_r);
  std::printf("bag_read_ratio %.3f\n", bag_r / bare_r);
  return 0;
}
