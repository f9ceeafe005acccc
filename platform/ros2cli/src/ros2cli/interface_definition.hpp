// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROS2CLI__INTERFACE_DEFINITION_HPP_
#define ROS2CLI__INTERFACE_DEFINITION_HPP_

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace ros2cli
{

/// Installed interfaces by kind ("msg", "srv", "action"): package -> names ("msg/String"), from
/// the "rosidl_interfaces" resources of the ament index.
std::map<std::string, std::map<std::string, std::set<std::string>>> installed_interfaces();

/// The installed definition file of "pkg/msg/Name" (also srv and action):
/// <share>/pkg/msg/Name.msg. Throws PackageError with ROS 2's message when the name is not of
/// three parts, the package or the file does not exist.
std::filesystem::path interface_file(const std::string & type);

/// The nested type a definition line declares ("Vector3 linear" in geometry_msgs gives
/// "geometry_msgs/msg/Vector3", "Header header" gives "std_msgs/msg/Header"), or nullopt for
/// primitive fields, constants, comments and separators.
std::optional<std::string> nested_type_of_line(
  const std::string & package, const std::string & line);

struct InterfaceShowOptions
{
  /// Comments and blank lines of the type itself; and of the nested types expanded below it.
  bool comments = true;
  bool nested_comments = false;
};

/// What `ros2 interface show` prints: the definition, each nested type's definition expanded
/// under its field indented by one tab more. `read_file` gives a definition's text by path.
std::string show_interface(
  const std::string & type,
  const InterfaceShowOptions & options,
  const std::function<std::string(const std::filesystem::path &)> & read_file);

}  // namespace ros2cli

#endif  // ROS2CLI__INTERFACE_DEFINITION_HPP_
