// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROS2CLI__YAML_NODE_HPP_
#define ROS2CLI__YAML_NODE_HPP_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ros2cli
{

/// A document as ROS 2's Python tools hand it to PyYAML: scalars that are either strings (quoted
/// as the emitter decides) or already rendered numbers, booleans and null, plus sequences and
/// mappings that keep their insertion order.
class YamlNode
{
public:
  enum class Kind { kScalar, kSequence, kMapping };

  static YamlNode string(std::string utf8);
  static YamlNode integer(int64_t value);
  static YamlNode unsigned_integer(uint64_t value);
  /// Rendered as PyYAML renders a Python float: repr() in lower case, ".inf", "-.inf", ".nan",
  /// and "1.0e-05" rather than "1e-05".
  static YamlNode floating(double value);
  static YamlNode boolean(bool value);
  static YamlNode null();
  static YamlNode sequence();
  static YamlNode mapping();

  Kind kind() const
  {
    return kind_;
  }
  /// For a scalar: the text; for a string scalar, its unquoted content.
  const std::string & text() const
  {
    return text_;
  }
  /// True for string scalars, which the emitter may have to quote.
  bool is_string() const
  {
    return is_string_;
  }

  const std::vector<YamlNode> & items() const
  {
    return items_;
  }
  const std::vector<std::pair<std::string, YamlNode>> & entries() const
  {
    return entries_;
  }

  void append(YamlNode item)
  {
    items_.push_back(std::move(item));
  }
  void insert(std::string key, YamlNode value)
  {
    entries_.emplace_back(std::move(key), std::move(value));
  }
  /// The value under `key`, or nullptr; mappings are small, a linear search is enough.
  YamlNode * find(const std::string & key);

private:
  YamlNode(Kind kind, std::string text, bool is_string);

  Kind kind_;
  std::string text_;
  bool is_string_ = false;
  std::vector<YamlNode> items_;
  std::vector<std::pair<std::string, YamlNode>> entries_;
};

}  // namespace ros2cli

#endif  // ROS2CLI__YAML_NODE_HPP_
