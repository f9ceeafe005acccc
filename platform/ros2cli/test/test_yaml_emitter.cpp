// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// Expected texts were produced with PyYAML 6.0 (yaml.dump with allow_unicode=True, unlimited
// width, block style), which is what ROS 2's command-line tools print through.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "ros2cli/yaml_emitter.hpp"
#include "ros2cli/yaml_node.hpp"

namespace ros2cli
{
namespace
{

struct StringCase
{
  const char * text;
  const char * expected;
};

// Strings as the value of a top-level key: plain when PyYAML reads them back as the same string,
// single-quoted when they would read back as another type or start with an indicator, double-quoted
// when they hold characters single quotes cannot carry.
const StringCase kStringCases[] = {
  {"laser", "laser"},
  {"", "''"},
  {"true", "'true'"},
  {"True", "'True'"},
  {"yes", "'yes'"},
  {"y", "y"},
  {"off", "'off'"},
  {"null", "'null'"},
  {"~", "'~'"},
  {"1.0", "'1.0'"},
  {"1e5", "1e5"},
  {"1.0e+5", "'1.0e+5'"},
  {".5", "'.5'"},
  {"123", "'123'"},
  {"0x1F", "'0x1F'"},
  {"017", "'017'"},
  {"1_000", "'1_000'"},
  {"12:30", "'12:30'"},
  {"2024-01-01", "'2024-01-01'"},
  {" lead", "' lead'"},
  {"trail ", "'trail '"},
  {"a: b", "'a: b'"},
  {"a:b", "a:b"},
  {"x:", "'x:'"},
  {"- x", "'- x'"},
  {"-x", "-x"},
  {"#c", "'#c'"},
  {"a #b", "'a #b'"},
  {"a#b", "a#b"},
  {"it's", "it's"},
  {"'q'", "'''q'''"},
  {"\"dq\"", "'\"dq\"'"},
  {"a\tb", "\"a\\tb\""},
  {"\xC3\xBC", "\xC3\xBC"},
  {"[x]", "'[x]'"},
  {"x]", "x]"},
  {"{a}", "'{a}'"},
  {"&a", "'&a'"},
  {"*a", "'*a'"},
  {"!t", "'!t'"},
  {"|", "'|'"},
  {"%", "'%'"},
  {"`", "'`'"},
  {"?", "'?'"},
  {"? x", "'? x'"},
  {"a, b", "a, b"},
  {"---", "'---'"},
  {"...x", "'...x'"},
  {"a\nb", "'a\n\n  b'"},
  {"a\n\nb", "'a\n\n\n  b'"},
  {"\n", "'\n\n  '"},
  {"a \nb", "\"a \\nb\""},
  {"a\n b", "\"a\\n b\""},
  {"\xC3\xA9\x07", "\"\xC3\xA9\\a\""},
  {"=", "'='"},
  {"<<", "'<<'"},
};

TEST(YamlEmitter, StringScalarsAreQuotedAsPyYamlQuotesThem)
{
  for (const StringCase & c : kStringCases) {
    YamlNode root = YamlNode::mapping();
    root.insert("k", YamlNode::string(c.text));
    EXPECT_EQ(to_yaml(root), std::string("k: ") + c.expected + "\n") << "text: " << c.text;
  }
}

TEST(YamlEmitter, MalformedUtf8IsWrittenAsReplacementCharacters)
{
  EXPECT_EQ(yaml_string_scalar("a\xFF", 2, false), "a\xEF\xBF\xBD");
}

struct FloatCase
{
  double value;
  const char * expected;
};

TEST(YamlEmitter, FloatsAreWrittenAsPyYamlWritesPythonFloats)
{
  const FloatCase cases[] = {
    {0.0, "0.0"},
    {-0.0, "-0.0"},
    {1.0, "1.0"},
    {0.1, "0.1"},
    {static_cast<double>(0.1f), "0.10000000149011612"},
    {1e-05, "1.0e-05"},
    {1.5e-07, "1.5e-07"},
    {1e16, "1.0e+16"},
    {1e15, "1000000000000000.0"},
    {std::numeric_limits<double>::infinity(), ".inf"},
    {-std::numeric_limits<double>::infinity(), "-.inf"},
    {std::numeric_limits<double>::quiet_NaN(), ".nan"},
  };
  for (const FloatCase & c : cases) {
    EXPECT_EQ(YamlNode::floating(c.value).text(), c.expected) << c.value;
  }
}

TEST(YamlEmitter, CollectionsAreLaidOutInBlockStyle)
{
  YamlNode first = YamlNode::mapping();
  first.insert("e", YamlNode::integer(1));
  first.insert("f", YamlNode::sequence());
  YamlNode list = YamlNode::sequence();
  list.append(first);
  list.append(YamlNode::mapping());
  YamlNode inner = YamlNode::sequence();
  inner.append(YamlNode::boolean(true));
  inner.append(YamlNode::null());
  list.append(inner);
  YamlNode nested = YamlNode::mapping();
  nested.insert("d", list);
  nested.insert("g", YamlNode::unsigned_integer(18446744073709551615ull));
  YamlNode root = YamlNode::mapping();
  root.insert("c", nested);
  root.insert("h", YamlNode::mapping());
  root.insert("i", YamlNode::string("x"));

  // Same layout as yaml.dump({'c': {'d': [{'e': 1, 'f': []}, {}, [True, None]], 'g': 2**64-1},
  // 'h': {}, 'i': 'x'}).
  EXPECT_EQ(
    to_yaml(root),
    "c:\n"
    "  d:\n"
    "  - e: 1\n"
    "    f: []\n"
    "  - {}\n"
    "  - - true\n"
    "    - null\n"
    "  g: 18446744073709551615\n"
    "h: {}\n"
    "i: x\n");
}

TEST(YamlEmitter, KeysAreQuotedLikeValues)
{
  YamlNode root = YamlNode::mapping();
  root.insert("/node", YamlNode::integer(1));
  root.insert("true", YamlNode::integer(2));
  EXPECT_EQ(to_yaml(root), "/node: 1\n'true': 2\n");
}

TEST(YamlEmitter, MegabyteStringsAreQuotedAsShortOnesOfTheSameShape)
{
  // Strings of every shape the quoting rules look for, a megabyte long: `ros2 topic echo -f`
  // prints whatever a publisher sends, whole.
  constexpr size_t kMegabyte = 1 << 20;
  const auto repeat = [](const std::string & piece, size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) {
      text += piece;
    }
    return text;
  };
  const std::string plain_word = repeat("a", kMegabyte);
  const std::string words = repeat("1 ", kMegabyte / 2) + "1";
  const std::string decimal = repeat("1", kMegabyte);
  const std::string underscored = "1" + repeat("_", kMegabyte);
  const std::string hex = "0x" + repeat("f", kMegabyte);
  const std::string fixed_float = "1." + repeat("0", kMegabyte);
  const std::string dot_float = ".5" + repeat("_", kMegabyte);
  const std::string sexagesimal = "1" + repeat(":30", kMegabyte / 3);
  const std::string python_words = repeat("1e", kMegabyte / 2);
  const struct
  {
    const std::string & text;
    std::string expected;
  } cases[] = {
    {plain_word, plain_word},
    {words, words},
    {decimal, "'" + decimal + "'"},
    {underscored, "'" + underscored + "'"},
    {hex, "'" + hex + "'"},
    {fixed_float, "'" + fixed_float + "'"},
    {dot_float, "'" + dot_float + "'"},
    {sexagesimal, "'" + sexagesimal + "'"},
    {python_words, python_words},
  };
  for (const auto & c : cases) {
    YamlNode root = YamlNode::mapping();
    root.insert(c.text, YamlNode::string(c.text));
    EXPECT_TRUE(to_yaml(root) == c.expected + ": " + c.expected + "\n")
      << "text starting with " << c.text.substr(0, 20);
  }
}

}  // namespace
}  // namespace ros2cli
