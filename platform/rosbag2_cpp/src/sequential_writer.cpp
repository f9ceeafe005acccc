// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rosbag2_cpp/writers/sequential_writer.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "rosbag2_storage/metadata_io.hpp"
#include "sqlite_database.hpp"
#include "zstd_codec.hpp"

namespace rosbag2_cpp
{
namespace writers
{
namespace
{

namespace fs = std::filesystem;
using TimePoint = std::chrono::time_point<std::chrono::high_resolution_clock>;

// rosbag2's schema, text for text, so that sqlite_master reads as in the bags it writes.
constexpr const char * kCreateTopics =
  "CREATE TABLE topics(id INTEGER PRIMARY KEY,name TEXT NOT NULL,type TEXT NOT NULL,"
  "serialization_format TEXT NOT NULL,offered_qos_profiles TEXT NOT NULL)";
// The column order differs from the INSERT, which names its columns, so the two stay in step.
constexpr const char * kCreateMessages =
  "CREATE TABLE messages(id INTEGER PRIMARY KEY,topic_id INTEGER NOT NULL,"
  "timestamp INTEGER NOT NULL, data BLOB NOT NULL)";
constexpr const char * kCreateIndex = "CREATE INDEX timestamp_idx ON messages (timestamp ASC)";
// rosbag2's default for recording: the journal in memory, no waiting for the disk.
constexpr const char * kPragmas = "PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF;";

// This start time is reported for a file or bag that has no messages.
constexpr TimePoint kNoMessageYet = TimePoint::max();

/// Time span of the messages of a file or bag.
struct Span
{
  // first and last start at opposite extremes, so the first add sets both.
  int64_t first = std::numeric_limits<int64_t>::max();
  int64_t last = std::numeric_limits<int64_t>::min();
  size_t count = 0;

  void add(int64_t timestamp)
  {
    first = std::min(first, timestamp);
    last = std::max(last, timestamp);
    ++count;
  }
  TimePoint start() const
  {
    return count ? TimePoint(std::chrono::nanoseconds(first)) : kNoMessageYet;
  }
  std::chrono::nanoseconds duration() const
  {
    // Saturated: hostile timestamps far apart must not overflow.
    if (!count) {
      return std::chrono::nanoseconds(0);
    }
    // The unsigned subtraction cannot overflow. For example, first = INT64_MIN and last =
    // INT64_MAX give 2^64-1, which is clamped to INT64_MAX.
    const uint64_t span = static_cast<uint64_t>(last) - static_cast<uint64_t>(first);
    return std::chrono::nanoseconds(static_cast<int64_t>(
      std::min<uint64_t>(span, static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))));
  }
};

}  // namespace

// Messages are cached in memory and flushed in transactions into the current numbered sqlite file.
// Files are split by size or time, and metadata.yaml is written at close from spans counted along
// the way.
class SequentialWriter::Impl
{
public:
  // A second open while already open is ignored. An empty storage_id is taken to mean sqlite3. An
  // existing directory is refused, so no bag is ever written over.
  void open(const rosbag2_storage::StorageOptions & options)
  {
    if (is_open_) {
      return;
    }
    if (!options.storage_id.empty() && options.storage_id != "sqlite3") {
      throw std::runtime_error(
        "storage '" + options.storage_id + "' is not supported (only sqlite3)");
    }
    options_ = options;
    directory_ = fs::path(options.uri);
    std::error_code error;
    if (fs::exists(directory_, error)) {
      throw std::runtime_error(
        "Bag directory already exists (" + directory_.string() + "), can't overwrite existing bag");
    }
    // create_directories returns false without an error when it created nothing; both cases are
    // failures here.
    if (!fs::create_directories(directory_, error) || error) {
      throw std::runtime_error(
        directory_.string() + ": cannot create the bag directory: " + error.message());
    }
    // The file prefix comes from the directory name. For "bags/run/" the filename is empty, so the
    // parent's name "run" is used, giving files such as run_0.db3.
    base_name_ = directory_.filename().string();
    if (base_name_.empty()) {
      base_name_ = directory_.parent_path().filename().string();
    }
    metadata_ = rosbag2_storage::BagMetadata();
    metadata_.version = rosbag2_storage::kMetadataVersion;
    metadata_.storage_identifier = "sqlite3";
    open_file();
    is_open_ = true;
  }

  void close()
  {
    if (!is_open_) {
      return;
    }
    // is_open_ is cleared first, so if finishing the file or writing metadata throws, the
    // destructor does not try again.
    is_open_ = false;
    finish_file();
    metadata_.starting_time = bag_span_.start();
    metadata_.duration = bag_span_.duration();
    metadata_.message_count = bag_span_.count;
    metadata_.topics_with_message_count.clear();
    // Topics removed with remove_topic are still listed here, with their counts.
    for (const Topic & topic : topics_) {
      metadata_.topics_with_message_count.push_back({topic.metadata, topic.message_count});
    }
    rosbag2_storage::MetadataIo().write_metadata(directory_.string(), metadata_);
  }

  void create_topic(const rosbag2_storage::TopicMetadata & topic)
  {
    require_open();
    // A name already in use is ignored, even if its type differs. The new topic's id is its index
    // + 1. It is inserted into the current file now, and into every later file by open_file.
    if (topic_index_.count(topic.name) > 0) {
      return;
    }
    topic_index_[topic.name] = topics_.size();
    topics_.push_back({topic, 0});
    insert_topic(topics_.size() - 1);
  }

  void remove_topic(const rosbag2_storage::TopicMetadata & topic)
  {
    require_open();
    // rosbag2 forgets it for new messages; those already written stay, and so does the entry.
    topic_index_.erase(topic.name);
  }

  void write(
    const std::shared_ptr<const rosbag2_storage::SerializedBagMessage> & original,
    const std::shared_ptr<const rosbag2_storage::SerializedBagMessage> & stored)
  {
    require_open();
    // The topic is looked up by the original message, while size and data come from stored, which
    // may be compressed.
    const auto topic = topic_index_.find(original->topic_name);
    if (topic == topic_index_.end()) {
      throw std::runtime_error(
        "Failed to write on topic '" + original->topic_name +
        "'. Call create_topic() before first write.");
    }
    const size_t bytes = stored->serialized_data ? stored->serialized_data->buffer_length : 0;
    if (bytes > detail::kMaxMessageSize) {
      throw std::runtime_error(
        "a message of " + std::to_string(bytes) + " bytes on '" + original->topic_name +
        "' is larger than a bag stores");
    }
    // The split check runs before caching, so the message that crosses a limit opens the new file.
    if (should_split(original->time_stamp, bytes)) {
      split();
    }
    cache_.push_back({static_cast<int64_t>(topic->second + 1), stored});
    cache_bytes_ += bytes;
    ++topics_[topic->second].message_count;
    file_span_.add(original->time_stamp);
    bag_span_.add(original->time_stamp);
    // With max_cache_size 0, every message is flushed as soon as it is written.
    if (cache_bytes_ >= options_.max_cache_size) {
      flush();
    }
  }

  void split()
  {
    require_open();
    finish_file();
    open_file();
  }

  rosbag2_storage::BagMetadata & metadata()
  {
    return metadata_;
  }

private:
  struct Topic
  {
    rosbag2_storage::TopicMetadata metadata;
    size_t message_count = 0;
  };
  struct Pending
  {
    int64_t topic_id;
    std::shared_ptr<const rosbag2_storage::SerializedBagMessage> message;
  };

  void require_open() const
  {
    if (!is_open_) {
      throw std::runtime_error("Bag is not open. Call open() before writing.");
    }
  }

  void open_file()
  {
    // The index is the number of files so far, giving _0, _1 and so on, and each file gets the
    // full schema.
    const std::string name =
      base_name_ + "_" + std::to_string(metadata_.relative_file_paths.size()) + ".db3";
    file_path_ = (directory_ / name).string();
    database_ =
      std::make_unique<detail::SqliteDatabase>(file_path_, detail::SqliteDatabase::Mode::kCreate);
    database_->execute(kPragmas);
    database_->execute(kCreateTopics);
    database_->execute(kCreateMessages);
    database_->execute(kCreateIndex);
    insert_message_ = std::make_unique<detail::SqliteStatement>(
      database_->prepare("INSERT INTO messages (timestamp, topic_id, data) VALUES (?, ?, ?)"));
    metadata_.relative_file_paths.push_back(name);
    file_span_ = Span();
    file_bytes_ = 0;
    // Every file lists every topic, so that each one reads on its own.
    for (size_t i = 0; i < topics_.size(); ++i) {
      insert_topic(i);
    }
  }

  void insert_topic(size_t index)
  {
    const auto & topic = topics_[index].metadata;
    auto insert = database_->prepare(
      "INSERT INTO topics (id, name, type, serialization_format, offered_qos_profiles) "
      "VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, static_cast<int64_t>(index + 1));
    insert.bind(2, topic.name);
    insert.bind(3, topic.type);
    insert.bind(4, topic.serialization_format);
    insert.bind(5, topic.offered_qos_profiles);
    insert.step();
  }

  void finish_file()
  {
    // The cache is flushed first, so the file's entry covers the messages still cached.
    flush();
    rosbag2_storage::FileInformation file;
    file.path = metadata_.relative_file_paths.back();
    file.starting_time = file_span_.start();
    file.duration = file_span_.duration();
    file.message_count = file_span_.count;
    metadata_.files.push_back(file);
    insert_message_.reset();
    database_.reset();
  }

  /// The cached messages into the file, in one transaction.
  void flush()
  {
    if (cache_.empty()) {
      return;
    }
    // Each flush is one transaction. The statement is reset after each step so it can be bound
    // again.
    database_->execute("BEGIN TRANSACTION");
    for (const Pending & pending : cache_) {
      const auto & data = pending.message->serialized_data;
      insert_message_->bind(1, static_cast<int64_t>(pending.message->time_stamp));
      insert_message_->bind(2, pending.topic_id);
      insert_message_->bind_blob(3, data ? data->buffer : nullptr, data ? data->buffer_length : 0);
      insert_message_->step();
      insert_message_->reset();
    }
    database_->execute("COMMIT");
    file_bytes_ += cache_bytes_;
    cache_.clear();
    cache_bytes_ = 0;
  }

  bool should_split(int64_t timestamp, size_t bytes) const
  {
    // An empty file is never split, so a single message over the size limit still gets a file.
    if (file_span_.count == 0) {
      return false;
    }
    // The size limit counts bytes already flushed, bytes still cached and the new message.
    if (
      options_.max_bagfile_size > 0 &&
      file_bytes_ + cache_bytes_ + bytes > options_.max_bagfile_size) {
      return true;
    }
    if (options_.max_bagfile_duration > 0) {
      // The duration limit is in seconds, capped at 9e9 so that the nanosecond product of 9e18
      // fits in int64. For example, 60 gives 60e9 ns, so a message split off once it is at least
      // 60 s after the file's first. Earlier timestamps never cause a split.
      const auto limit = static_cast<int64_t>(
        std::min<uint64_t>(options_.max_bagfile_duration, 9000000000ULL) * 1000000000ULL);
      return timestamp > file_span_.first && timestamp - file_span_.first >= limit;
    }
    return false;
  }

  rosbag2_storage::StorageOptions options_;
  fs::path directory_;
  std::string base_name_;
  std::string file_path_;
  rosbag2_storage::BagMetadata metadata_;
  std::vector<Topic> topics_;
  std::map<std::string, size_t> topic_index_;
  std::unique_ptr<detail::SqliteDatabase> database_;
  std::unique_ptr<detail::SqliteStatement> insert_message_;
  std::vector<Pending> cache_;
  uint64_t cache_bytes_ = 0;
  uint64_t file_bytes_ = 0;
  Span file_span_;
  Span bag_span_;
  bool is_open_ = false;
};

SequentialWriter::SequentialWriter() : impl_(std::make_unique<Impl>())
{
}

SequentialWriter::~SequentialWriter()
{
  // Errors from close are swallowed here.
  try {
    impl_->close();
  } catch (const std::exception &) {
    // A destructor cannot report it; close() explicitly to see the error.
  }
}

void SequentialWriter::open(
  const rosbag2_storage::StorageOptions & storage_options, const ConverterOptions &)
{
  impl_->open(storage_options);
}

void SequentialWriter::close()
{
  impl_->close();
}

void SequentialWriter::create_topic(const rosbag2_storage::TopicMetadata & topic_with_type)
{
  impl_->create_topic(topic_with_type);
}

void SequentialWriter::remove_topic(const rosbag2_storage::TopicMetadata & topic_with_type)
{
  impl_->remove_topic(topic_with_type);
}

void SequentialWriter::write(std::shared_ptr<const rosbag2_storage::SerializedBagMessage> message)
{
  // The original message gives topic and timestamp; prepare_message gives the version that is
  // stored.
  impl_->write(message, prepare_message(message));
}

void SequentialWriter::split_bagfile()
{
  impl_->split();
}

std::shared_ptr<const rosbag2_storage::SerializedBagMessage> SequentialWriter::prepare_message(
  std::shared_ptr<const rosbag2_storage::SerializedBagMessage> message)
{
  // This plain writer stores each message as given.
  return message;
}

rosbag2_storage::BagMetadata & SequentialWriter::metadata()
{
  return impl_->metadata();
}

}  // namespace writers
}  // namespace rosbag2_cpp
