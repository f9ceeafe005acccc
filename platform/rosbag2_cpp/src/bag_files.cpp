// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "bag_files.hpp"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace rosbag2_cpp
{
namespace detail
{

// Each listed path is kept in order, one result per entry, so an empty list gives an empty result.
// Absolute paths are used as given. A relative path is tried under the bag directory, then under
// its parent, then by file name alone under the bag directory, and the first that exists is used.
std::vector<std::string> resolve_storage_files(
  const std::string & bag_directory, const rosbag2_storage::BagMetadata & metadata)
{
  namespace fs = std::filesystem;
  const fs::path base(bag_directory);
  std::vector<std::string> files;
  for (const std::string & relative : metadata.relative_file_paths) {
    const fs::path path(relative);
    if (path.is_absolute()) {
      files.push_back(path.string());
      continue;
    }
    const fs::path in_bag = base / path;
    const fs::path in_parent = base.parent_path() / path;
    const fs::path by_name = base / path.filename();
    // An error from exists() counts as the file not existing, so the lookup moves on to the next
    // candidate.
    std::error_code error;
    if (fs::exists(in_bag, error)) {
      files.push_back(in_bag.string());
    } else if (fs::exists(in_parent, error)) {
      files.push_back(in_parent.string());
    } else if (fs::exists(by_name, error)) {
      files.push_back(by_name.string());
    } else {
      // The message names only the in-bag candidate, although all three were tried.
      throw std::runtime_error(
        in_bag.string() + ": the bag's storage file named in metadata.yaml does not exist");
    }
  }
  return files;
}

}  // namespace detail
}  // namespace rosbag2_cpp
