// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef PROCESS_TESTING__TEMPORARY_DIRECTORY_HPP_
#define PROCESS_TESTING__TEMPORARY_DIRECTORY_HPP_

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace process_testing
{

/// A new, empty directory under the system's temporary directory, removed with everything in it
/// when the object goes. Throws std::runtime_error when it cannot be made.
class TemporaryDirectory
{
public:
  /// \param[in] prefix the start of the directory's name; six random characters follow it
  explicit TemporaryDirectory(const std::string & prefix = "test_")
  {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error(
        "cannot make a temporary directory " + pattern + ": " + std::strerror(errno));
    }
    path_ = pattern;
  }
  ~TemporaryDirectory()
  {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }

  TemporaryDirectory(const TemporaryDirectory &) = delete;
  TemporaryDirectory & operator=(const TemporaryDirectory &) = delete;

  const std::filesystem::path & path() const
  {
    return path_;
  }

private:
  std::filesystem::path path_;
};

}  // namespace process_testing

#endif  // PROCESS_TESTING__TEMPORARY_DIRECTORY_HPP_
