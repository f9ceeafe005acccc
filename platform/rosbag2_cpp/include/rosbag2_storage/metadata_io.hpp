// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROSBAG2_STORAGE__METADATA_IO_HPP_
#define ROSBAG2_STORAGE__METADATA_IO_HPP_

#include <string>

#include "rosbag2_storage/bag_metadata.hpp"

namespace rosbag2_storage
{

/// The version of metadata.yaml this library writes (Humble's).
constexpr int kMetadataVersion = 5;

class MetadataIo
{
public:
  static constexpr const char * const metadata_filename = "metadata.yaml";

  /// Writes `<uri>/metadata.yaml` in the layout of the metadata's version. Throws
  /// std::runtime_error naming the file when it cannot be written.
  void write_metadata(const std::string & uri, const BagMetadata & metadata);

  /// Reads `<uri>/metadata.yaml` (versions 1 to 5); bag_size is left 0. Throws
  /// std::runtime_error naming the file and what is wrong with it.
  BagMetadata read_metadata(const std::string & uri);

  bool metadata_file_exists(const std::string & uri);

  /// metadata.yaml's text for `metadata`.
  std::string serialize_metadata(const BagMetadata & metadata);
  /// `text` read as metadata.yaml; `source` names it in errors.
  BagMetadata deserialize_metadata(const std::string & text, const std::string & source = "");
};

}  // namespace rosbag2_storage

#endif  // ROSBAG2_STORAGE__METADATA_IO_HPP_
