// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rosbag2_cpp/reader.hpp"

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "bag_files.hpp"
#include "rosbag2_storage/metadata_io.hpp"
#include "rosbag2_storage/ros_helper.hpp"
#include "sqlite_database.hpp"
#include "zstd_codec.hpp"

namespace rosbag2_cpp
{

// The bag is read as a list of storage files, one after another. At most one database and one
// query are open at a time, and has_next moves on to the next file only when the current one is
// used up.
class Reader::Impl
{
public:
  // Any current state is dropped first. open_ is set only after metadata, storage, compression and
  // file paths have all been checked, so a throw leaves the reader closed.
  void open(const rosbag2_storage::StorageOptions & options)
  {
    close();
    rosbag2_storage::MetadataIo metadata_io;
    metadata_ = metadata_io.read_metadata(options.uri);
    const std::string metadata_file = options.uri + "/" + metadata_io.metadata_filename;
    if (metadata_.storage_identifier != "sqlite3") {
      throw std::runtime_error(
        metadata_file + ": storage '" + metadata_.storage_identifier +
        "' is not supported (only sqlite3)");
    }
    const std::string & mode = metadata_.compression_mode;
    // Both spellings of the mode are accepted. An empty mode, "NONE" or "none" means the data is
    // stored raw.
    if (mode == "MESSAGE" || mode == "message") {
      if (metadata_.compression_format != "zstd") {
        throw std::runtime_error(
          metadata_file + ": compression format '" + metadata_.compression_format +
          "' is not supported (only zstd)");
      }
      decompress_ = true;
    } else if (!mode.empty() && mode != "NONE" && mode != "none") {
      throw std::runtime_error(
        metadata_file + ": compression mode '" + mode + "' is not supported (only MESSAGE)");
    }
    files_ = detail::resolve_storage_files(options.uri, metadata_);
    open_ = true;
  }

  // filter_ and start_time_ are kept by close, so they carry over into the next open.
  void close()
  {
    query_.reset();
    database_.reset();
    files_.clear();
    next_file_ = 0;
    row_ready_ = false;
    decompress_ = false;
    open_ = false;
  }

  // When no query is open or the current one is used up, that file is closed and the next is
  // opened. It returns false only after the last file. Repeated calls without read_next do not
  // advance, because row_ready_ stays true.
  bool has_next()
  {
    require_open();
    while (!row_ready_) {
      if (query_ && step_to_wanted_row()) {
        row_ready_ = true;
        break;
      }
      query_.reset();
      database_.reset();
      if (next_file_ >= files_.size()) {
        return false;
      }
      open_file(files_[next_file_++]);
    }
    return true;
  }

  std::shared_ptr<rosbag2_storage::SerializedBagMessage> read_next()
  {
    if (!has_next()) {
      throw std::runtime_error("No next message is available.");
    }
    // The flag is cleared before any check that can throw, so the next has_next steps past this
    // row even if this message fails.
    row_ready_ = false;
    auto message = std::make_shared<rosbag2_storage::SerializedBagMessage>();
    message->time_stamp = query_->column_int64(0);
    message->topic_name = *current_topic_;
    const int type = query_->column_type(2);
    // Column 2 is data; a NULL or a number there is rejected.
    if (type != SQLITE_BLOB && type != SQLITE_TEXT) {
      fail_message(*message, "has no data");
    }
    // The column indexes follow the SELECT in open_file: timestamp, topic_id, data.
    const auto [data, size] = query_->column_blob(2);
    if (!decompress_) {
      message->serialized_data = rosbag2_storage::make_serialized_message(data, size);
      return message;
    }
    try {
      message->serialized_data = detail::zstd_decompress(data, size);
    } catch (const std::runtime_error & error) {
      fail_message(*message, error.what());
    }
    return message;
  }

  // From now on only messages at or after timestamp are returned. The bound takes effect when
  // has_next reopens the first file, because open_file binds start_time_.
  void seek(int64_t timestamp)
  {
    require_open();
    start_time_ = timestamp;
    // From the first file again: the files' time ranges may overlap.
    query_.reset();
    database_.reset();
    row_ready_ = false;
    next_file_ = 0;
  }

  void set_filter(const std::vector<std::string> & topics)
  {
    // An empty set lets every topic through, which is what reset_filter relies on by passing {}.
    filter_ = std::set<std::string>(topics.begin(), topics.end());
  }

  const rosbag2_storage::BagMetadata & metadata() const
  {
    return metadata_;
  }

private:
  void require_open() const
  {
    if (!open_) {
      throw std::runtime_error("Bag is not open. Call open() before reading.");
    }
  }

  // Topic ids are reloaded for each file because each file has its own topics table. Each file's
  // start bound is fixed here from start_time_.
  void open_file(const std::string & path)
  {
    database_ =
      std::make_unique<detail::SqliteDatabase>(path, detail::SqliteDatabase::Mode::kReadOnly);
    topic_names_.clear();
    {
      auto topics = database_->prepare("SELECT id, name FROM topics");
      while (topics.step()) {
        topic_names_[topics.column_int64(0)] = topics.column_text(1);
      }
    }
    // Messages are ordered by timestamp only within one file. Across files they follow the file
    // list, so overlapping files are not merged.
    query_ = std::make_unique<detail::SqliteStatement>(database_->prepare(
      "SELECT timestamp, topic_id, data FROM messages WHERE timestamp >= ? ORDER BY timestamp"));
    query_->bind(1, start_time_);
  }

  /// Steps the query to the next message of a wanted topic; false at the end of the file.
  bool step_to_wanted_row()
  {
    while (query_->step()) {
      const int64_t topic_id = query_->column_int64(1);
      const auto topic = topic_names_.find(topic_id);
      if (topic == topic_names_.end()) {
        throw std::runtime_error(
          database_->path() + ": a message refers to topic id " + std::to_string(topic_id) +
          ", which the topics table does not list");
      }
      if (filter_.empty() || filter_.count(topic->second) > 0) {
        // current_topic_ points into topic_names_, which stays valid until the next open_file
        // clears it.
        current_topic_ = &topic->second;
        return true;
      }
    }
    return false;
  }

  [[noreturn]] void fail_message(
    const rosbag2_storage::SerializedBagMessage & message, const std::string & problem) const
  {
    throw std::runtime_error(
      database_->path() + ": the message on '" + message.topic_name + "' at " +
      std::to_string(message.time_stamp) + " " + problem);
  }

  rosbag2_storage::BagMetadata metadata_;
  std::vector<std::string> files_;
  size_t next_file_ = 0;
  std::unique_ptr<detail::SqliteDatabase> database_;
  std::unique_ptr<detail::SqliteStatement> query_;
  std::map<int64_t, std::string> topic_names_;
  /// Topic of the row the query stands on.
  const std::string * current_topic_ = nullptr;
  bool row_ready_ = false;
  bool decompress_ = false;
  bool open_ = false;
  std::set<std::string> filter_;
  // The int64 minimum lets every message pass "timestamp >= ?" until seek is called.
  int64_t start_time_ = std::numeric_limits<int64_t>::min();
};

Reader::Reader() : impl_(std::make_unique<Impl>())
{
}

Reader::~Reader() = default;

void Reader::open(const std::string & uri)
{
  rosbag2_storage::StorageOptions options;
  options.uri = uri;
  open(options);
}

void Reader::open(const rosbag2_storage::StorageOptions & storage_options, const ConverterOptions &)
{
  impl_->open(storage_options);
}

void Reader::close()
{
  impl_->close();
}

bool Reader::has_next()
{
  return impl_->has_next();
}

std::shared_ptr<rosbag2_storage::SerializedBagMessage> Reader::read_next()
{
  return impl_->read_next();
}

const rosbag2_storage::BagMetadata & Reader::get_metadata() const
{
  return impl_->metadata();
}

// Topics come from the metadata, not from the storage files, and keep the metadata's order.
std::vector<rosbag2_storage::TopicMetadata> Reader::get_all_topics_and_types() const
{
  std::vector<rosbag2_storage::TopicMetadata> topics;
  for (const auto & entry : impl_->metadata().topics_with_message_count) {
    topics.push_back(entry.topic_metadata);
  }
  return topics;
}

void Reader::set_filter(const rosbag2_storage::StorageFilter & storage_filter)
{
  impl_->set_filter(storage_filter.topics);
}

void Reader::reset_filter()
{
  impl_->set_filter({});
}

void Reader::seek(const rcutils_time_point_value_t & timestamp)
{
  impl_->seek(timestamp);
}

}  // namespace rosbag2_cpp
