// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// Expected texts are what CPython 3 prints for the same values.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "ros2cli/python_format.hpp"

namespace ros2cli
{
namespace
{

// Checks the helpers that print values as CPython would: python_float_repr, python_str_repr and
// python_bytes_repr against exact texts, and decode_utf8 on malformed and valid input. Each test
// runs a table of inputs through one helper and compares the whole result.
TEST(PythonFormat, FloatReprMatchesPython)
{
  const struct
  {
    double value;
    const char * expected;
  } cases[] = {
    {5e-324, "5e-324"},
    {1.7976931348623157e+308, "1.7976931348623157e+308"},
    {123456789.123, "123456789.123"},
    {0.0001, "0.0001"},
    {0.00012345, "0.00012345"},
    {1e-05, "1e-05"},
    {12345678901234567.0, "1.2345678901234568e+16"},
    {-2.5, "-2.5"},
    {-0.0, "-0.0"},
    {100.0, "100.0"},
    {std::numeric_limits<double>::infinity(), "inf"},
    {-std::numeric_limits<double>::infinity(), "-inf"},
    {std::numeric_limits<double>::quiet_NaN(), "nan"},
  };
  // Python switches to exponent form when the decimal exponent is below -4 or at least 16. So
  // 0.0001 stays positional, 1e-05 does not, and the 17-digit value rounds to
  // 1.2345678901234568e+16.
  for (const auto & c : cases) {
    EXPECT_EQ(python_float_repr(c.value), c.expected);
  }
}

TEST(PythonFormat, StrReprChoosesQuotesAndEscapesLikePython)
{
  const struct
  {
    const char * text;
    const char * expected;
  } cases[] = {
    {"a", "'a'"},
    {"it's", "\"it's\""},
    {"say \"hi\"", "'say \"hi\"'"},
    {"both ' \"", "'both \\' \"'"},
    {"tab\tnl\n", "'tab\\tnl\\n'"},
    {"\xC3\xBC", "'\xC3\xBC'"},
    {"\x7F", "'\\x7f'"},
    {"back\\slash", "'back\\\\slash'"},
  };
  // Single quotes are used unless the text has a ' and no ". With both kinds present, the ' is
  // escaped. DEL prints as \x7f, while valid UTF-8 passes through unchanged.
  for (const auto & c : cases) {
    EXPECT_EQ(python_str_repr(c.text), c.expected);
  }
  EXPECT_EQ(python_bytes_repr({0x01}), "b'\\x01'");
  EXPECT_EQ(python_bytes_repr({'\''}), "b\"'\"");
  EXPECT_EQ(python_bytes_repr({'a'}), "b'a'");
}

TEST(PythonFormat, Utf8DecodingReplacesEachMalformedByte)
{
  // A truncated three-byte sequence, an overlong '/', a lone continuation byte.
  EXPECT_EQ(decode_utf8("\xE2\x82"), std::u32string(U"\uFFFD\uFFFD"));
  // The overlong form yields one replacement per byte, just as the truncated sequence does.
  EXPECT_EQ(decode_utf8("\xC0\xAF"), std::u32string(U"\uFFFD\uFFFD"));
  EXPECT_EQ(decode_utf8("a\x80z"), std::u32string(U"a\uFFFDz"));
  EXPECT_EQ(decode_utf8("\xF0\x9F\x98\x80"), std::u32string(U"\U0001F600"));
}

}  // namespace
}  // namespace ros2cli
