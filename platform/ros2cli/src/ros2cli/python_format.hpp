// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROS2CLI__PYTHON_FORMAT_HPP_
#define ROS2CLI__PYTHON_FORMAT_HPP_

#include <cstdint>
#include <string>
#include <vector>

namespace ros2cli
{

/// The text Python's repr() gives for a float: the shortest digits that read back to the same
/// double, positional notation for exponents -4..15 and scientific outside ("1e-05", "1e+16"),
/// "inf", "-inf", "nan". ROS 2's tools print every floating-point value this way (float32 values
/// are widened to double first).
std::string python_float_repr(double value);

/// Python's repr() of a str given as UTF-8: single quotes unless the text holds a single quote and
/// no double quote, backslash escapes for quotes, backslashes and control characters.
std::string python_str_repr(const std::string & utf8);

/// Python's repr() of a bytes object: b'...' with \xNN escapes for unprintable bytes.
std::string python_bytes_repr(const std::vector<uint8_t> & bytes);

/// "True" or "False".
std::string python_bool_repr(bool value);

/// Decodes UTF-8 into code points; each malformed byte becomes U+FFFD, as Python's
/// "replace" error handler does.
std::u32string decode_utf8(const std::string & utf8);

/// Encodes one code point as UTF-8 and appends it.
void append_utf8(std::string & out, char32_t code_point);

}  // namespace ros2cli

#endif  // ROS2CLI__PYTHON_FORMAT_HPP_
