// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROS2CLI__AMENT_INDEX_HPP_
#define ROS2CLI__AMENT_INDEX_HPP_

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ros2cli
{

/// The install prefixes of AMENT_PREFIX_PATH in order, empty entries dropped.
std::vector<std::filesystem::path> ament_prefixes();

/// Resources of one type (e.g. "packages") in the ament index of every prefix: name -> the
/// prefix registering it; where several do, the first in AMENT_PREFIX_PATH wins.
std::map<std::string, std::filesystem::path> ament_resources(const std::string & resource_type);

/// Content of the resource file of `name`, from the first prefix that has it.
std::optional<std::string> ament_resource_content(
  const std::string & resource_type, const std::string & name);

/// The install prefix of a package, as `ros2 pkg prefix` finds it.
std::optional<std::filesystem::path> package_prefix(const std::string & package);

/// The executable files under <prefix>/lib/<package>, subdirectories included except those whose
/// name starts with '.', in directory-then-file-name order as ROS 2's tools walk them.
std::vector<std::filesystem::path> package_executables(
  const std::filesystem::path & prefix, const std::string & package);

}  // namespace ros2cli

#endif  // ROS2CLI__AMENT_INDEX_HPP_
