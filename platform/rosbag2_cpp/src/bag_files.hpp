// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef BAG_FILES_HPP_
#define BAG_FILES_HPP_

#include <string>
#include <vector>

#include "rosbag2_storage/bag_metadata.hpp"

namespace rosbag2_cpp
{
namespace detail
{

/// The storage files of a bag, as paths to open. Paths in metadata.yaml are relative to the bag's
/// directory (version 4 and later) or to its parent (earlier versions, and some version 4 bags
/// of older rosbag2 releases), so a path that does not exist under the one is looked for under
/// the other. Throws std::runtime_error naming a file that exists under neither.
std::vector<std::string> resolve_storage_files(
  const std::string & bag_directory, const rosbag2_storage::BagMetadata & metadata);

}  // namespace detail
}  // namespace rosbag2_cpp

#endif  // BAG_FILES_HPP_
