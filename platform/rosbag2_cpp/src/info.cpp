// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rosbag2_cpp/info.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "rosbag2_storage/metadata_io.hpp"

namespace rosbag2_cpp
{
namespace
{

/// Bytes of the regular files below `directory`, as rosbag2 counts a bag's size. Links are not
/// followed, so a link cycle cannot keep it walking.
uint64_t directory_size(const std::string & directory)
{
  namespace fs = std::filesystem;
  uint64_t total = 0;
  std::error_code error;
  fs::recursive_directory_iterator it(
    directory, fs::directory_options::skip_permission_denied, error);
  for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    std::error_code file_error;
    if (it->is_regular_file(file_error) && !it->is_symlink(file_error)) {
      const auto size = it->file_size(file_error);
      total += file_error ? 0 : static_cast<uint64_t>(size);
    }
  }
  return total;
}

}  // namespace

rosbag2_storage::BagMetadata Info::read_metadata(const std::string & uri, const std::string &)
{
  rosbag2_storage::BagMetadata metadata = rosbag2_storage::MetadataIo().read_metadata(uri);
  metadata.bag_size = directory_size(uri);
  return metadata;
}

}  // namespace rosbag2_cpp
