// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "ros2cli/python_format.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace ros2cli
{
namespace
{

std::string hex_escape(char32_t code_point)
{
  // The longest form, "\U" plus eight hex digits, needs 10 characters plus the terminator.
  char buffer[16];
  if (code_point <= 0xFF) {
    std::snprintf(buffer, sizeof(buffer), "\\x%02x", static_cast<unsigned>(code_point));
  } else if (code_point <= 0xFFFF) {
    std::snprintf(buffer, sizeof(buffer), "\\u%04x", static_cast<unsigned>(code_point));
  } else {
    std::snprintf(buffer, sizeof(buffer), "\\U%08x", static_cast<unsigned>(code_point));
  }
  return buffer;
}

}  // namespace

std::string python_float_repr(double value)
{
  // NaN and infinity are handled first because they have no digits or exponent to lay out.
  if (std::isnan(value)) {
    return "nan";
  }
  if (std::isinf(value)) {
    return value < 0 ? "-inf" : "inf";
  }
  // The shortest round-trip digits come from to_chars; only the layout is Python's own.
  char buffer[64];
  // Takes the absolute value so the sign can be added separately. With no precision given,
  // scientific to_chars yields the shortest round-trip form, e.g. 123.45 gives "1.2345e+02".
  const auto result =
    std::to_chars(buffer, buffer + sizeof(buffer), std::fabs(value), std::chars_format::scientific);
  const std::string scientific(buffer, result.ptr);
  const size_t e_pos = scientific.find('e');
  std::string digits = scientific.substr(0, e_pos);
  if (digits.size() > 1) {
    // "1.2345" becomes "12345". A single digit such as "1" has no dot to remove.
    digits.erase(1, 1);  // the '.' after the first digit
  }
  // Parses the text after 'e', so "+02" gives 2 and "-05" gives -5.
  const int exponent = std::atoi(scientific.c_str() + e_pos + 1);

  // signbit rather than `< 0`, so -0.0 prints as "-0.0".
  std::string text = std::signbit(value) ? "-" : "";
  if (exponent >= -4 && exponent < 16) {
    if (exponent < 0) {
      // For 0.00123, the digits are "123" and the exponent is -3, giving "0." + "00" + "123".
      text += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else {
      const size_t integer_digits = static_cast<size_t>(exponent) + 1;
      if (digits.size() <= integer_digits) {
        // For 100.0, the digits are "1" and the exponent is 2, so the digits are padded to "100"
        // and ".0" is appended.
        text += digits + std::string(integer_digits - digits.size(), '0') + ".0";
      } else {
        // For 123.45, the digits are "12345" and the exponent is 2, so the dot goes after three
        // digits: "123.45".
        text += digits.substr(0, integer_digits) + "." + digits.substr(integer_digits);
      }
    }
    return text;
  }
  // Outside the positional range, 1e16 gives "1e+16" and 1.5e-05 gives "1.5e-05". %02d pads the
  // exponent to at least two digits.
  text += digits.substr(0, 1);
  if (digits.size() > 1) {
    text += "." + digits.substr(1);
  }
  char exponent_text[16];
  std::snprintf(
    exponent_text, sizeof(exponent_text), "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return text + exponent_text;
}

std::string python_str_repr(const std::string & utf8)
{
  // Works on code points, so printable non-ASCII text is re-encoded unchanged and malformed bytes
  // surface as U+FFFD.
  const std::u32string text = decode_utf8(utf8);
  const bool has_single = text.find(U'\'') != std::u32string::npos;
  const bool has_double = text.find(U'"') != std::u32string::npos;
  const char32_t quote = (has_single && !has_double) ? U'"' : U'\'';
  std::string out(1, static_cast<char>(quote));
  for (char32_t c : text) {
    // Only the chosen quote is escaped. The other quote character is written bare.
    if (c == quote || c == U'\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == U'\n') {
      out += "\\n";
    } else if (c == U'\r') {
      out += "\\r";
    } else if (c == U'\t') {
      out += "\\t";
    } else if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
      out += hex_escape(c);
    } else {
      append_utf8(out, c);
    }
  }
  out += static_cast<char>(quote);
  return out;
}

std::string python_bytes_repr(const std::vector<uint8_t> & bytes)
{
  // Works on raw bytes without decoding, so every byte from 0x7F up is escaped individually.
  const bool has_single = std::find(bytes.begin(), bytes.end(), '\'') != bytes.end();
  const bool has_double = std::find(bytes.begin(), bytes.end(), '"') != bytes.end();
  const char quote = (has_single && !has_double) ? '"' : '\'';
  std::string out = "b";
  out += quote;
  for (uint8_t b : bytes) {
    if (b == static_cast<unsigned char>(quote) || b == '\\') {
      out += '\\';
      out += static_cast<char>(b);
    } else if (b == '\n') {
      out += "\\n";
    } else if (b == '\r') {
      out += "\\r";
    } else if (b == '\t') {
      out += "\\t";
    } else if (b < 0x20 || b >= 0x7F) {
      out += hex_escape(b);
    } else {
      out += static_cast<char>(b);
    }
  }
  out += quote;
  return out;
}

std::string python_bool_repr(bool value)
{
  return value ? "True" : "False";
}

std::u32string decode_utf8(const std::string & utf8)
{
  std::u32string out;
  // One byte yields at most one code point, so the byte count bounds the output size.
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    size_t length = 0;
    char32_t code_point = 0;
    if (lead < 0x80) {
      length = 1;
      code_point = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code_point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code_point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code_point = lead & 0x07;
    }
    // A sequence cut off by the end of the input is invalid.
    bool valid = length > 0 && i + length <= utf8.size();
    for (size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      valid = (next & 0xC0) == 0x80;
      // Each continuation byte contributes its low six bits.
      code_point = (code_point << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    valid = valid && !(length == 3 && code_point < 0x800) &&
            !(length == 4 && code_point < 0x10000) &&
            !(code_point >= 0xD800 && code_point <= 0xDFFF) && code_point <= 0x10FFFF;
    if (valid) {
      out += code_point;
      i += length;
    } else {
      out += U'\uFFFD';
      // Only one byte is skipped, so the following bytes are re-examined. "\xE2\x82A" yields
      // U+FFFD, U+FFFD, 'A'.
      ++i;
    }
  }
  return out;
}

// Chooses one to four bytes by range and does not check the value. Callers pass code points from
// decode_utf8 or plain ASCII.
void append_utf8(std::string & out, char32_t code_point)
{
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

}  // namespace ros2cli
