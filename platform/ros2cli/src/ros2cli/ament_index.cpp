// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "ros2cli/ament_index.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ros2cli
{
namespace
{

namespace fs = std::filesystem;

// For prefix /opt/ros/humble and type "packages" this is
// /opt/ros/humble/share/ament_index/resource_index/packages.
fs::path resource_directory(const fs::path & prefix, const std::string & resource_type)
{
  return prefix / "share" / "ament_index" / "resource_index" / resource_type;
}

/// Names are package names; anything else (a path, a hidden file) is no resource.
bool is_resource_name(const std::string & name)
{
  // "rclcpp" passes; "", ".hidden" and "a/b" fail, so a name can never step into another
  // directory.
  return !name.empty() && name.front() != '.' && name.find('/') == std::string::npos;
}

// Appends the sorted executable files of a directory, then recurses depth-first into its sorted
// subdirectories; hidden files still count if executable.
void collect_executables(const fs::path & directory, std::vector<fs::path> & out)
{
  std::error_code error;
  std::vector<fs::path> files;
  std::vector<fs::path> subdirectories;
  // An error, including a missing or unreadable directory, ends the loop quietly, keeping whatever
  // was gathered so far.
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    const fs::path path = it->path();
    if (it->is_directory(error)) {
      if (path.filename().string().front() != '.') {
        subdirectories.push_back(path);
      }
    } else if (access(path.c_str(), X_OK) == 0) {
      files.push_back(path);
    }
  }
  // Sorting makes the order independent of the order in which the directory lists its entries.
  std::sort(files.begin(), files.end());
  std::sort(subdirectories.begin(), subdirectories.end());
  out.insert(out.end(), files.begin(), files.end());
  for (const fs::path & subdirectory : subdirectories) {
    collect_executables(subdirectory, out);
  }
}

}  // namespace

std::vector<fs::path> ament_prefixes()
{
  std::vector<fs::path> prefixes;
  // An unset variable behaves like an empty one and yields no prefixes.
  const char * variable = std::getenv("AMENT_PREFIX_PATH");
  std::stringstream stream(variable ? variable : "");
  // "a::b:" yields a and b; empty pieces are skipped.
  for (std::string prefix; std::getline(stream, prefix, ':');) {
    if (!prefix.empty()) {
      prefixes.emplace_back(prefix);
    }
  }
  return prefixes;
}

std::map<std::string, fs::path> ament_resources(const std::string & resource_type)
{
  std::map<std::string, fs::path> resources;
  for (const fs::path & prefix : ament_prefixes()) {
    std::error_code error;
    for (fs::directory_iterator it(resource_directory(prefix, resource_type), error), end;
         !error && it != end;
         it.increment(error)) {
      const std::string name = it->path().filename().string();
      // Only regular files register a resource; directories in the index are ignored.
      if (is_resource_name(name) && it->is_regular_file(error)) {
        resources.emplace(name, prefix);  // keeps the first prefix's entry
      }
    }
  }
  return resources;
}

std::optional<std::string> ament_resource_content(
  const std::string & resource_type, const std::string & name)
{
  if (!is_resource_name(name)) {
    return std::nullopt;
  }
  for (const fs::path & prefix : ament_prefixes()) {
    std::ifstream file(resource_directory(prefix, resource_type) / name);
    if (file) {
      std::ostringstream text;
      text << file.rdbuf();
      return text.str();
    }
  }
  return std::nullopt;
}

// Searches the prefixes in the same order as ament_resources, so the two agree on which prefix
// owns a package.
std::optional<fs::path> package_prefix(const std::string & package)
{
  if (!is_resource_name(package)) {
    return std::nullopt;
  }
  for (const fs::path & prefix : ament_prefixes()) {
    std::error_code error;
    if (fs::is_regular_file(resource_directory(prefix, "packages") / package, error)) {
      return prefix;
    }
  }
  return std::nullopt;
}

std::vector<fs::path> package_executables(const fs::path & prefix, const std::string & package)
{
  std::vector<fs::path> executables;
  // A package without a lib directory yields an empty list.
  collect_executables(prefix / "lib" / package, executables);
  return executables;
}

}  // namespace ros2cli
