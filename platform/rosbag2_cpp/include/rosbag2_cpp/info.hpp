// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROSBAG2_CPP__INFO_HPP_
#define ROSBAG2_CPP__INFO_HPP_

#include <string>

#include "rosbag2_storage/bag_metadata.hpp"

namespace rosbag2_cpp
{

class Info
{
public:
  virtual ~Info() = default;

  /// The bag's metadata.yaml with bag_size, the bytes of every file below `uri`. Throws
  /// std::runtime_error naming the file when there is no readable metadata.yaml.
  virtual rosbag2_storage::BagMetadata read_metadata(
    const std::string & uri, const std::string & storage_id = "");
};

}  // namespace rosbag2_cpp

#endif  // ROSBAG2_CPP__INFO_HPP_
