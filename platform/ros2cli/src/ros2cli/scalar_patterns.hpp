// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROS2CLI__SCALAR_PATTERNS_HPP_
#define ROS2CLI__SCALAR_PATTERNS_HPP_

#include <string_view>

namespace ros2cli
{

// Recognisers of the scalar shapes that YAML 1.1 (as PyYAML resolves plain scalars) and Python's
// int()/float() accept. Each one accepts exactly the strings that the regular expression in its
// comment matches in full. They scan the text once, left to right, without recursion: the text
// comes from the network and from the command line, and std::regex recurses once per character,
// which overflows the stack on long strings.

/// ~|null|Null|NULL| (the empty string included)
bool is_yaml_null(std::string_view text);
/// yes|Yes|YES|true|True|TRUE|on|On|ON
bool is_yaml_true(std::string_view text);
/// no|No|NO|false|False|FALSE|off|Off|OFF
bool is_yaml_false(std::string_view text);

/// [-+]?(0|[1-9][0-9_]*)
bool is_yaml_decimal_int(std::string_view text);
/// [-+]?0x[0-9a-fA-F_]+
bool is_yaml_hex_int(std::string_view text);
/// [-+]?0[0-7_]+
bool is_yaml_octal_int(std::string_view text);
/// [-+]?0b[0-1_]+
bool is_yaml_binary_int(std::string_view text);
/// [-+]?[1-9][0-9_]*(:[0-5]?[0-9])+
bool is_yaml_sexagesimal_int(std::string_view text);

/// [-+]?[0-9][0-9_]*\.[0-9_]*([eE][-+][0-9]+)?
bool is_yaml_fixed_float(std::string_view text);
/// Which digits may follow the dot of a float written without an integer part.
enum class DotFloatDigits {
  kDigitFirst,  ///< \.[0-9][0-9_]*([eE][-+][0-9]+)?  (PyYAML 5.1 and later)
  kAny,         ///< \.[0-9_]+([eE][-+][0-9]+)?
};
bool is_yaml_dot_float(std::string_view text, DotFloatDigits digits);
/// [-+]?[0-9][0-9_]*(:[0-5]?[0-9])+\.[0-9_]*
bool is_yaml_sexagesimal_float(std::string_view text);
/// [-+]?\.(inf|Inf|INF)|\.(nan|NaN|NAN)
bool is_yaml_inf_or_nan(std::string_view text);

/// [0-9]{4}-[0-9]{2}-[0-9]{2}
/// | [0-9]{4}-[0-9][0-9]?-[0-9][0-9]?([Tt]|[ \t]+)[0-9][0-9]?:[0-9]{2}:[0-9]{2}(\.[0-9]*)?
///   ([ \t]*(Z|[-+][0-9][0-9]?(:[0-9]{2})?))?
bool is_yaml_timestamp(std::string_view text);

/// [-+]?[0-9](_?[0-9])*  (what Python's int() reads, surrounding whitespace removed)
bool is_python_int_literal(std::string_view text);
/// [-+]?(((\d(_?\d)*)?\.?(\d(_?\d)*)?([eE][-+]?\d(_?\d)*)?)|inf|infinity|nan), ignoring case
/// (a superset of what Python's float() reads: the caller rejects what has no digit)
bool is_python_float_shape(std::string_view text);

}  // namespace ros2cli

#endif  // ROS2CLI__SCALAR_PATTERNS_HPP_
