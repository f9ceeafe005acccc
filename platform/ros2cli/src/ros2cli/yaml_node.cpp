// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "ros2cli/yaml_node.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "ros2cli/python_format.hpp"

namespace ros2cli
{

YamlNode::YamlNode(Kind kind, std::string text, bool is_string)
: kind_(kind), text_(std::move(text)), is_string_(is_string)
{
}

YamlNode YamlNode::string(std::string utf8)
{
  return YamlNode(Kind::kScalar, std::move(utf8), true);
}

// Rendered with std::to_string and marked non-string, so the emitter writes the digits as they
// are, without quoting checks.
YamlNode YamlNode::integer(int64_t value)
{
  return YamlNode(Kind::kScalar, std::to_string(value), false);
}

YamlNode YamlNode::unsigned_integer(uint64_t value)
{
  return YamlNode(Kind::kScalar, std::to_string(value), false);
}

YamlNode YamlNode::floating(double value)
{
  if (std::isnan(value)) {
    return YamlNode(Kind::kScalar, ".nan", false);
  }
  if (std::isinf(value)) {
    return YamlNode(Kind::kScalar, value < 0 ? "-.inf" : ".inf", false);
  }
  std::string text = python_float_repr(value);
  // PyYAML keeps a '.' in every float so that it reads back as a float, not as an integer.
  if (text.find('.') == std::string::npos) {
    const size_t e = text.find('e');
    if (e != std::string::npos) {
      text.insert(e, ".0");
    }
  }
  return YamlNode(Kind::kScalar, text, false);
}

YamlNode YamlNode::boolean(bool value)
{
  return YamlNode(Kind::kScalar, value ? "true" : "false", false);
}

// Marked non-string, so the emitter writes "null" as it is instead of running it through the
// string quoting rules.
YamlNode YamlNode::null()
{
  return YamlNode(Kind::kScalar, "null", false);
}

YamlNode YamlNode::sequence()
{
  return YamlNode(Kind::kSequence, "", false);
}

YamlNode YamlNode::mapping()
{
  return YamlNode(Kind::kMapping, "", false);
}

// Returns the first entry with the key, since insert accepts duplicates. The pointer points into
// entries_, so a later insert into this mapping may reallocate the vector and leave the pointer
// dangling.
YamlNode * YamlNode::find(const std::string & key)
{
  auto it = std::find_if(
    entries_.begin(), entries_.end(), [&key](const auto & entry) { return entry.first == key; });
  return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace ros2cli
