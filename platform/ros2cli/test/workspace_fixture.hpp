// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef WORKSPACE_FIXTURE_HPP_
#define WORKSPACE_FIXTURE_HPP_

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

/// A throw-away install tree in a temporary directory, made the only AMENT_PREFIX_PATH entry
/// (or entries, with add_prefix) for the test's duration.
class WorkspaceFixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char pattern[] = "/tmp/ros2cli_workspace_XXXXXX";
    root_ = mkdtemp(pattern);
    if (const char * previous = getenv("AMENT_PREFIX_PATH")) {
      previous_ = previous;
    }
    setenv("AMENT_PREFIX_PATH", "", 1);
  }

  void TearDown() override
  {
    std::filesystem::remove_all(root_);
    if (previous_) {
      setenv("AMENT_PREFIX_PATH", previous_->c_str(), 1);
    } else {
      unsetenv("AMENT_PREFIX_PATH");
    }
  }

  /// A new prefix <root>/<name>, appended to AMENT_PREFIX_PATH.
  std::filesystem::path add_prefix(const std::string & name)
  {
    std::filesystem::path prefix = root_ / name;
    std::filesystem::create_directories(prefix);
    const std::string current = getenv("AMENT_PREFIX_PATH");
    setenv(
      "AMENT_PREFIX_PATH",
      (current.empty() ? prefix.string() : current + ":" + prefix.string()).c_str(),
      1);
    return prefix;
  }

  static void write(
    const std::filesystem::path & path, const std::string & content, bool executable = false)
  {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << content;
    chmod(path.c_str(), executable ? 0755 : 0644);
  }

  /// Registers the package in the prefix's ament index.
  static void add_package(const std::filesystem::path & prefix, const std::string & package)
  {
    write(prefix / "share/ament_index/resource_index/packages" / package, "");
  }

  std::filesystem::path root_;
  std::optional<std::string> previous_;
};

#endif  // WORKSPACE_FIXTURE_HPP_
