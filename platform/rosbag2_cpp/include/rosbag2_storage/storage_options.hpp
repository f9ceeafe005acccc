// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROSBAG2_STORAGE__STORAGE_OPTIONS_HPP_
#define ROSBAG2_STORAGE__STORAGE_OPTIONS_HPP_

#include <cstdint>
#include <string>

namespace rosbag2_storage
{

struct StorageOptions
{
  /// The bag's directory.
  std::string uri;
  /// "sqlite3" (the only storage here); empty means sqlite3.
  std::string storage_id;
  /// Start a new file once the current one would grow past this many bytes; 0 never.
  uint64_t max_bagfile_size = 0;
  /// Start a new file once it spans this many seconds of messages; 0 never.
  uint64_t max_bagfile_duration = 0;
  /// Bytes of messages gathered before they go to the file in one transaction; 0 writes each
  /// message at once.
  uint64_t max_cache_size = 0;
  /// Accepted for compatibility; sqlite3 is always tuned for recording speed.
  std::string storage_preset_profile;
  std::string storage_config_uri;
  bool snapshot_mode = false;
};

}  // namespace rosbag2_storage

#endif  // ROSBAG2_STORAGE__STORAGE_OPTIONS_HPP_
