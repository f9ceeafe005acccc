// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROS2CLI__YAML_EMITTER_HPP_
#define ROS2CLI__YAML_EMITTER_HPP_

#include <string>

#include "ros2cli/yaml_node.hpp"

namespace ros2cli
{

/// Block-style YAML text of `root` laid out exactly as PyYAML's yaml.dump(default_flow_style=False,
/// unlimited width) lays out the same data: two-space indented mappings,
/// sequences inside mappings not indented ("key:\n- item"), "[]" and "{}" for empty collections,
/// strings plain when PyYAML would read them back as the same string, else single-quoted, and
/// double-quoted with escapes when they hold unprintable characters (with `allow_unicode` false,
/// every non-ASCII character counts as unprintable, as in PyYAML's default). Ends with a newline.
std::string to_yaml(const YamlNode & root, bool allow_unicode = true);

/// How PyYAML would write `text` as a string scalar: plain, 'single' or "double" quoted.
/// `continuation_indent` is the indentation of lines after a line break inside single quotes;
/// `is_key` applies the stricter rules for mapping keys.
std::string yaml_string_scalar(
  const std::string & text, size_t continuation_indent, bool is_key, bool allow_unicode = true);

}  // namespace ros2cli

#endif  // ROS2CLI__YAML_EMITTER_HPP_
