// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROS2CLI__NAME_LISTING_HPP_
#define ROS2CLI__NAME_LISTING_HPP_

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace ros2cli
{

/// Prints topic or service names one per line in sorted order, "/name [type, type]" with
/// `show_types`, or only their number with `count_only`, as `ros2 topic list` does.
inline void print_names_and_types(
  const std::map<std::string, std::vector<std::string>> & names_and_types,
  bool show_types,
  bool count_only,
  std::ostream & out)
{
  if (count_only) {
    out << names_and_types.size() << "\n";
    return;
  }
  for (const auto & [name, types] : names_and_types) {
    out << name;
    if (show_types) {
      out << " [";
      for (size_t i = 0; i < types.size(); ++i) {
        out << (i ? ", " : "") << types[i];
      }
      out << "]";
    }
    out << "\n";
  }
}

}  // namespace ros2cli

#endif  // ROS2CLI__NAME_LISTING_HPP_
