// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rosbag2_storage/metadata_io.hpp"

#include <yaml-cpp/yaml.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace rosbag2_storage
{
namespace
{

namespace fs = std::filesystem;
using TimePoint = std::chrono::time_point<std::chrono::high_resolution_clock>;

/// Far more than rosbag2 writes for thousands of topics and files; a bound on what a hostile
/// file makes the parser hold.
constexpr std::uintmax_t kMaxMetadataBytes = std::uintmax_t{16} << 20;

/// Reads the fields of metadata.yaml, each checked for presence and type; errors name the field.
class FieldReader
{
public:
  // source_ starts every error message, for example the metadata file's path.
  explicit FieldReader(std::string source) : source_(std::move(source))
  {
  }

  // Every failed check ends here. For example, fail("rosbag2_bagfile_information.version", "is
  // missing") throws "<source>: malformed metadata: 'rosbag2_bagfile_information.version' is
  // missing".
  [[noreturn]] void fail(const std::string & field, const std::string & problem) const
  {
    throw std::runtime_error(source_ + ": malformed metadata: '" + field + "' " + problem);
  }

  // path is the parent's dotted prefix, ending in "." or empty at the root. It is joined with key
  // only for error messages. A missing key fails here, and every typed accessor below goes through
  // this check first.
  YAML::Node child(const YAML::Node & parent, const std::string & path, const char * key) const
  {
    const YAML::Node node = parent[key];
    if (!node) {
      fail(path + key, "is missing");
    }
    return node;
  }

  YAML::Node map(const YAML::Node & parent, const std::string & path, const char * key) const
  {
    YAML::Node node = child(parent, path, key);
    if (!node.IsMap()) {
      fail(path + key, "is not a mapping");
    }
    return node;
  }

  YAML::Node sequence(const YAML::Node & parent, const std::string & path, const char * key) const
  {
    YAML::Node node = child(parent, path, key);
    if (!node.IsSequence()) {
      fail(path + key, "is not a list");
    }
    return node;
  }

  std::string text(const YAML::Node & parent, const std::string & path, const char * key) const
  {
    const YAML::Node node = child(parent, path, key);
    if (!node.IsScalar()) {
      fail(path + key, "is not a text");
    }
    return node.Scalar();
  }

  // A scalar that yaml-cpp cannot decode as int64_t fails here, such as a fraction, a word or a
  // number out of range. For a map or list, the quoted value in the message is empty.
  int64_t integer(const YAML::Node & parent, const std::string & path, const char * key) const
  {
    const YAML::Node node = child(parent, path, key);
    int64_t value = 0;
    if (!node.IsScalar() || !YAML::convert<int64_t>::decode(node, value)) {
      fail(path + key, "is not a whole number: '" + (node.IsScalar() ? node.Scalar() : "") + "'");
    }
    return value;
  }

  // Negatives are rejected before the cast to unsigned, so -1 cannot turn into
  // 18446744073709551615.
  uint64_t count(const YAML::Node & parent, const std::string & path, const char * key) const
  {
    const int64_t value = integer(parent, path, key);
    if (value < 0) {
      fail(path + key, "is negative");
    }
    return static_cast<uint64_t>(value);
  }

  // A duration is a mapping holding one "nanoseconds" count, so "{nanoseconds: 1500}" gives 1500
  // ns. Errors then name the nested field, such as "...duration.nanoseconds".
  std::chrono::nanoseconds duration(
    const YAML::Node & parent, const std::string & path, const char * key) const
  {
    const YAML::Node node = map(parent, path, key);
    return std::chrono::nanoseconds(count(node, path + key + ".", "nanoseconds"));
  }

  // The epoch offset is read with integer rather than count, so a negative start time is accepted.
  TimePoint time_point(const YAML::Node & parent, const std::string & path, const char * key) const
  {
    const YAML::Node node = map(parent, path, key);
    return TimePoint(
      std::chrono::nanoseconds(integer(node, path + key + ".", "nanoseconds_since_epoch")));
  }

private:
  std::string source_;
};

// Fields are read in a fixed order and the first problem throws, so later fields go unchecked.
// Which keys are required depends on version: compression fields from 3, offered_qos_profiles from
// 4, files from 5. Keys that a version does not need are ignored.
BagMetadata decode(const YAML::Node & root, const FieldReader & read)
{
  if (!root.IsMap()) {
    // This is checked first so that a document that is a list or a scalar gets one message about
    // the whole file.
    read.fail("rosbag2_bagfile_information", "is missing (the file is not a mapping)");
  }
  const YAML::Node info = read.map(root, "", "rosbag2_bagfile_information");
  const std::string p = "rosbag2_bagfile_information.";
  BagMetadata metadata;
  const int64_t version = read.integer(info, p, "version");
  // The version must fit in int for the cast below. Zero, negatives and larger values fail.
  if (version < 1 || version > std::numeric_limits<int>::max()) {
    read.fail(p + "version", "is not a version number: " + std::to_string(version));
  }
  metadata.version = static_cast<int>(version);
  metadata.storage_identifier = read.text(info, p, "storage_identifier");
  const YAML::Node paths = read.sequence(info, p, "relative_file_paths");
  for (std::size_t i = 0; i < paths.size(); ++i) {
    // Each path must be a scalar, and the error names its index, such as "relative_file_paths[2]".
    if (!paths[i].IsScalar()) {
      read.fail(p + "relative_file_paths[" + std::to_string(i) + "]", "is not a text");
    }
    metadata.relative_file_paths.push_back(paths[i].Scalar());
  }
  metadata.duration = read.duration(info, p, "duration");
  metadata.starting_time = read.time_point(info, p, "starting_time");
  metadata.message_count = read.count(info, p, "message_count");

  const YAML::Node topics = read.sequence(info, p, "topics_with_message_count");
  for (std::size_t i = 0; i < topics.size(); ++i) {
    const std::string tp = p + "topics_with_message_count[" + std::to_string(i) + "].";
    if (!topics[i].IsMap()) {
      // tp ends with "."; substr drops that dot so the error names the entry itself.
      read.fail(tp.substr(0, tp.size() - 1), "is not a mapping");
    }
    const YAML::Node topic = read.map(topics[i], tp, "topic_metadata");
    const std::string mp = tp + "topic_metadata.";
    TopicInformation entry;
    entry.topic_metadata.name = read.text(topic, mp, "name");
    entry.topic_metadata.type = read.text(topic, mp, "type");
    entry.topic_metadata.serialization_format = read.text(topic, mp, "serialization_format");
    // Recorded QoS came with version 4.
    if (metadata.version >= 4) {
      entry.topic_metadata.offered_qos_profiles = read.text(topic, mp, "offered_qos_profiles");
    }
    // message_count sits beside topic_metadata in the list entry, not inside it, so it is read
    // from topics[i] with prefix tp.
    entry.message_count = read.count(topics[i], tp, "message_count");
    metadata.topics_with_message_count.push_back(entry);
  }

  if (metadata.version >= 3) {
    metadata.compression_format = read.text(info, p, "compression_format");
    metadata.compression_mode = read.text(info, p, "compression_mode");
  }
  if (metadata.version >= 5) {
    // From version 5 the files list is required, even when it is empty.
    const YAML::Node files = read.sequence(info, p, "files");
    for (std::size_t i = 0; i < files.size(); ++i) {
      const std::string fp = p + "files[" + std::to_string(i) + "].";
      if (!files[i].IsMap()) {
        read.fail(fp.substr(0, fp.size() - 1), "is not a mapping");
      }
      FileInformation file;
      file.path = read.text(files[i], fp, "path");
      file.starting_time = read.time_point(files[i], fp, "starting_time");
      file.duration = read.duration(files[i], fp, "duration");
      file.message_count = read.count(files[i], fp, "message_count");
      metadata.files.push_back(file);
    }
  }
  return metadata;
}

// This is the inverse of FieldReader::duration, so durations survive a write and a read.
YAML::Node encode_duration(std::chrono::nanoseconds duration)
{
  YAML::Node node;
  node["nanoseconds"] = static_cast<int64_t>(duration.count());
  return node;
}

YAML::Node encode_time_point(TimePoint time_point)
{
  YAML::Node node;
  node["nanoseconds_since_epoch"] = static_cast<int64_t>(
    std::chrono::duration_cast<std::chrono::nanoseconds>(time_point.time_since_epoch()).count());
  return node;
}

// The same version gates as decode apply here, so serialized metadata reads back with the same
// fields. Fields that the version does not carry are dropped, for example files when the version
// is below 5.
YAML::Node encode(const BagMetadata & metadata)
{
  YAML::Node node;
  node["version"] = metadata.version;
  node["storage_identifier"] = metadata.storage_identifier;
  node["relative_file_paths"] = metadata.relative_file_paths;
  node["duration"] = encode_duration(metadata.duration);
  node["starting_time"] = encode_time_point(metadata.starting_time);
  node["message_count"] = metadata.message_count;
  // The node is made an explicit sequence so that zero topics still emit a list. An unset node
  // would be null, and decode rejects null as "is not a list".
  YAML::Node topics(YAML::NodeType::Sequence);
  for (const TopicInformation & entry : metadata.topics_with_message_count) {
    YAML::Node topic;
    topic["topic_metadata"]["name"] = entry.topic_metadata.name;
    topic["topic_metadata"]["type"] = entry.topic_metadata.type;
    topic["topic_metadata"]["serialization_format"] = entry.topic_metadata.serialization_format;
    if (metadata.version >= 4) {
      topic["topic_metadata"]["offered_qos_profiles"] = entry.topic_metadata.offered_qos_profiles;
    }
    topic["message_count"] = entry.message_count;
    topics.push_back(topic);
  }
  node["topics_with_message_count"] = topics;
  if (metadata.version >= 3) {
    node["compression_format"] = metadata.compression_format;
    node["compression_mode"] = metadata.compression_mode;
  }
  if (metadata.version >= 5) {
    YAML::Node files(YAML::NodeType::Sequence);
    for (const FileInformation & file : metadata.files) {
      YAML::Node entry;
      entry["path"] = file.path;
      entry["starting_time"] = encode_time_point(file.starting_time);
      entry["duration"] = encode_duration(file.duration);
      entry["message_count"] = file.message_count;
      files.push_back(entry);
    }
    node["files"] = files;
  }
  return node;
}

std::string metadata_path(const std::string & uri)
{
  return (fs::path(uri) / MetadataIo::metadata_filename).string();
}

}  // namespace

// The encoded fields are wrapped under the single top-level key that decode expects.
std::string MetadataIo::serialize_metadata(const BagMetadata & metadata)
{
  YAML::Node root;
  root["rosbag2_bagfile_information"] = encode(metadata);
  YAML::Emitter out;
  out << root;
  return out.c_str();
}

// source only labels errors, and an empty source becomes "metadata". Both parse errors and
// yaml-cpp exceptions thrown while decoding become std::runtime_error, so callers catch one type.
BagMetadata MetadataIo::deserialize_metadata(const std::string & text, const std::string & source)
{
  const std::string name = source.empty() ? std::string("metadata") : source;
  YAML::Node root;
  try {
    root = YAML::Load(text);
  } catch (const YAML::Exception & error) {
    throw std::runtime_error(name + ": not valid YAML: " + error.what());
  }
  try {
    return decode(root, FieldReader(name));
  } catch (const YAML::Exception & error) {
    throw std::runtime_error(name + ": malformed metadata: " + error.what());
  }
}

void MetadataIo::write_metadata(const std::string & uri, const BagMetadata & metadata)
{
  const std::string path = metadata_path(uri);
  // Written beside and renamed into place, so that a reader never sees half a file.
  const std::string partial = path + ".partial";
  {
    // Any .partial file left by an earlier attempt is overwritten.
    std::ofstream out(partial, std::ios::trunc);
    out << serialize_metadata(metadata);
    // The stream is flushed before its state is checked, so a failed write of buffered output is
    // caught here and not lost at close.
    out.flush();
    if (!out) {
      throw std::runtime_error(path + ": cannot write the bag's metadata");
    }
  }
  std::error_code error;
  // The error_code overload turns a failed rename into the runtime_error below, carrying the
  // system's message.
  fs::rename(partial, path, error);
  if (error) {
    throw std::runtime_error(path + ": cannot write the bag's metadata: " + error.message());
  }
}

// The checks run in order: exists, regular file, size, read. Each one throws its own message
// naming the path, and a filesystem error during the exists check is reported as not found.
BagMetadata MetadataIo::read_metadata(const std::string & uri)
{
  const std::string path = metadata_path(uri);
  std::error_code error;
  if (!fs::exists(path, error)) {
    throw std::runtime_error(
      path +
      ": not found (not a bag, or one still being recorded: rosbag2 writes its "
      "metadata.yaml when it closes the bag)");
  }
  if (!fs::is_regular_file(path, error)) {
    throw std::runtime_error(path + ": not a regular file");
  }
  const std::uintmax_t size = fs::file_size(path, error);
  // The size is checked before any reading, so an oversized file is never loaded. The limit is 16
  // << 20 = 16777216 bytes.
  if (error || size > kMaxMetadataBytes) {
    throw std::runtime_error(
      path + ": " +
      (error ?
         error.message() :
         "larger than the " + std::to_string(kMaxMetadataBytes) + " bytes a bag's metadata takes"));
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) {
    throw std::runtime_error(path + ": cannot be read");
  }
  return deserialize_metadata(text.str(), path);
}

bool MetadataIo::metadata_file_exists(const std::string & uri)
{
  std::error_code error;
  // Unlike read_metadata, this never throws: filesystem errors and non-regular files both give
  // false.
  return fs::is_regular_file(metadata_path(uri), error);
}

}  // namespace rosbag2_storage
