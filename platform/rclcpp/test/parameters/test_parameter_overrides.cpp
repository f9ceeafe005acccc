// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "rclcpp/detail/parameter_overrides.hpp"
#include "rclcpp/exceptions.hpp"

namespace
{

using rclcpp::ParameterValue;
using rclcpp::detail::parse_parameter_value;
using rclcpp::detail::resolve_parameter_overrides;

// One row of the typed-value table: the command-line text, and the value parse_parameter_value
// must return for it, compared with EXPECT_EQ.
struct TypedCase
{
  std::string text;
  ParameterValue expected;
};

// Checks how bare text gets a type. Boolean words in any case give bool. Decimal, hex (0x1f gives
// 31) and leading-zero octal (017 gives 15) give integers. Decimals, exponents and .inf give
// doubles. Any other unquoted text gives a string, and quotes always force a string. A list takes
// the one type that all of its items share, so ['1', '2'] is a string array and [1, 2, 3] an
// integer array.
TEST(ParameterRuleValue, TypedAsRosTypesYaml)
{
  // Infinities compare equal to themselves, so .inf and -.Inf can sit in the EXPECT_EQ table,
  // unlike NaN, which is checked apart below.
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<TypedCase> cases = {
    {"true", ParameterValue(true)},
    {"Yes", ParameterValue(true)},
    {"y", ParameterValue(true)},
    {"ON", ParameterValue(true)},
    {"off", ParameterValue(false)},
    {"False", ParameterValue(false)},
    {"0", ParameterValue(0)},
    {"-3", ParameterValue(-3)},
    {"0x1f", ParameterValue(31)},
    {"017", ParameterValue(15)},
    {"0.0", ParameterValue(0.0)},
    {"-2.5", ParameterValue(-2.5)},
    {"1e3", ParameterValue(1000.0)},
    {".inf", ParameterValue(inf)},
    {"-.Inf", ParameterValue(-inf)},
    // Too large for int64: strtoll refuses it, strtod reads it.
    {"99999999999999999999", ParameterValue(1e20)},
    {"filter_scan", ParameterValue("filter_scan")},
    {"1.2.3", ParameterValue("1.2.3")},
    {"TRUE_ish", ParameterValue("TRUE_ish")},
    {"'5'", ParameterValue("5")},
    {"\"true\"", ParameterValue("true")},
    {"[1, 2, 3]", ParameterValue(std::vector<int64_t>{1, 2, 3})},
    {"[1.5, 2.0]", ParameterValue(std::vector<double>{1.5, 2.0})},
    {"[true, off]", ParameterValue(std::vector<bool>{true, false})},
    {"[a, 'b c']", ParameterValue(std::vector<std::string>{"a", "b c"})},
    {"['1', '2']", ParameterValue(std::vector<std::string>{"1", "2"})},
  };
  // The trace names the failing text. The message adds the type actually parsed, which is what
  // differs when, for example, '5' comes back as an integer instead of the string "5".
  for (const auto & c : cases) {
    SCOPED_TRACE(c.text);
    // The second parse only feeds the failure message.
    EXPECT_EQ(parse_parameter_value(c.text), c.expected)
      << "got " << rclcpp::to_string(parse_parameter_value(c.text).get_type());
  }
  // NaN never equals itself, so .nan cannot go through the table; the type is checked first, then
  // std::isnan checks the value.
  const auto nan = parse_parameter_value(".nan");
  // ASSERT, not EXPECT, so get<double> is never tried on another type, which would throw
  // ParameterTypeException.
  ASSERT_EQ(nan.get_type(), rclcpp::PARAMETER_DOUBLE);
  EXPECT_TRUE(std::isnan(nan.get<double>()));
}

// Text with no single ROS type must throw InvalidParametersException. That covers the empty text,
// a list mixing integer and double, an empty list (no element type), a nested list, and maps in
// brace or list form.
TEST(ParameterRuleValue, ValuesWithoutOneTypeAreRefused)
{
  // Each literal is copied into a std::string so the trace and the call both take a string.
  for (const std::string text : {"", "[1, 2.5]", "[]", "[[1]]", "{a: 1}", "[a: 1]"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(parse_parameter_value(text), rclcpp::exceptions::InvalidParametersException);
  }
}

/// Writes params files into a private directory that disappears with the fixture.
class ParamsFiles : public ::testing::Test
{
protected:
  // mkdtemp rewrites the XXXXXX in place, so pattern names the created directory only after a
  // non-null return. A fatal failure here skips the test body, so nothing is written under an
  // empty dir_.
  void SetUp() override
  {
    // A writable char array, not a string literal, because mkdtemp changes its last six
    // characters.
    char pattern[] = "/tmp/params_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }

  // Files are removed first because rmdir only removes an empty directory. Only paths recorded by
  // write() are removed, so any other file left in dir_ keeps the directory in place.
  void TearDown() override
  {
    for (const auto & path : files_) {
      std::remove(path.c_str());
    }
    rmdir(dir_.c_str());
  }

  // Writing the same name twice overwrites the file and records the path twice. The second
  // std::remove then returns an error, which is ignored.
  std::string write(const std::string & name, const std::string & content)
  {
    std::string path = dir_ + "/" + name;
    // The temporary ofstream is flushed and closed at the end of this statement, so the file is
    // complete before its path is returned.
    std::ofstream(path) << content;
    files_.push_back(path);
    return path;
  }

  // Set by SetUp and removed by TearDown.
  std::string dir_;
  // Every path written, for TearDown; duplicates are possible.
  std::vector<std::string> files_;
};

// Nested maps under ros__parameters flatten to dotted names such as sensor.range_max. Values
// follow the same typing as command-line text, so quoted '10' stays a string and [3, 4] is an
// integer array.
TEST_F(ParamsFiles, FileValuesGetTheirTypesAndDottedNames)
{
  const auto path = write(
    "types.yaml",
    "/**:\n"
    "  ros__parameters:\n"
    "    min_range: 0.0\n"
    "    min_points_per_line: 5\n"
    "    debug: false\n"
    "    scan_topic_name: filter_scan\n"
    "    quoted: '10'\n"
    "    sensor:\n"
    "      range_max: 30.0\n"
    "      ids: [3, 4]\n");
  // The third argument holds the node-options parameters, empty here.
  const auto values = resolve_parameter_overrides("/node", {"--params-file", path}, {});
  const std::map<std::string, ParameterValue> expected = {
    {"min_range", ParameterValue(0.0)},
    {"min_points_per_line", ParameterValue(5)},
    {"debug", ParameterValue(false)},
    {"scan_topic_name", ParameterValue("filter_scan")},
    {"quoted", ParameterValue("10")},
    {"sensor.range_max", ParameterValue(30.0)},
    {"sensor.ids", ParameterValue(std::vector<int64_t>{3, 4})},
  };
  // Comparing the whole map also shows that no extra keys, such as ros__parameters itself, appear
  // in the result.
  EXPECT_EQ(values, expected);
}

TEST_F(ParamsFiles, NodeKeysSelectNodesByName)
{
  const auto path = write(
    "nodes.yaml",
    "/**:\n"
    "  ros__parameters: {all: 1}\n"
    "/ns/guard:\n"
    "  ros__parameters: {exact: 1}\n"
    "ns:\n"
    "  guard:\n"
    "    ros__parameters: {nested: 1}\n"
    "guard:\n"
    "  ros__parameters: {root_guard: 1}\n"
    "/ns/*:\n"
    "  ros__parameters: {one_level: 1}\n"
    "/**/guard:\n"
    "  ros__parameters: {any_depth: 1}\n"
    "/*:\n"
    "  ros__parameters: {root_only: 1}\n"
    "/ns/gu*:\n"
    "  ros__parameters: {glob: 1}\n");
  struct Case
  {
    std::string node;
    std::vector<std::string> names;
  };
  // The names are listed alphabetically, the order in which iteration over the result yields them.
  const std::vector<Case> cases = {
    {"/ns/guard", {"all", "any_depth", "exact", "glob", "nested", "one_level"}},
    {"/guard", {"all", "any_depth", "root_guard", "root_only"}},
    {"/a/b/guard", {"all", "any_depth"}},
    {"/ns/other", {"all", "one_level"}},
    {"/ns/deep/guard", {"all", "any_depth"}},
  };
  for (const auto & c : cases) {
    SCOPED_TRACE(c.node);
    std::vector<std::string> names;
    // Only the keys are collected: every file value is 1, so the key alone shows which node entry
    // applied.
    for (const auto & entry : resolve_parameter_overrides(c.node, {"--params-file", path}, {})) {
      names.push_back(entry.first);
    }
    EXPECT_EQ(names, c.names);
  }
}

// Many stars against a long name that almost matches: a matcher that tries every way of
// spreading the name over the stars takes minutes here, a linear one no time at all.
TEST_F(ParamsFiles, ManyWildcardsAgainstALongNameFinishAndMatchCorrectly)
{
  // This gives "/" followed by "*a" thirty times. Against 120 a's, it matches only when the name
  // ends in a, or when a trailing "*" absorbs the extra b.
  std::string many_stars = "/";
  for (int i = 0; i < 30; ++i) {
    many_stars += "*a";
  }
  std::string many_globstars;
  for (int i = 0; i < 30; ++i) {
    many_globstars += "/**/a";
  }
  const std::string long_name = "/" + std::string(120, 'a');
  std::string deep_name;
  for (int i = 0; i < 120; ++i) {
    deep_name += "/a";
  }
  struct Case
  {
    std::string key;
    std::string node;
    bool selected;
  };
  const std::vector<Case> cases = {
    {many_stars + "*b", long_name, false},
    {many_stars, long_name, true},
    {many_stars + "*", long_name + "b", true},
    {many_globstars + "/b", deep_name, false},
    {many_globstars, deep_name, true},
    {many_globstars + "/**", deep_name + "/b", true},
    {"/*a*b*c", "/xaybzc", true},
    {"/*a*b*c", "/xaybzcd", false},
    {"/**/*", "/", false},
  };
  for (const auto & c : cases) {
    // The node part of the trace is cut to 20 characters, since these names run to 240.
    SCOPED_TRACE(c.key + " against " + c.node.substr(0, 20) + "...");
    // The same file name is reused; each case overwrites the previous key.
    const auto path = write("stars.yaml", c.key + ":\n  ros__parameters: {hit: 1}\n");
    const auto values = resolve_parameter_overrides(c.node, {"--params-file", path}, {});
    // A selected key yields exactly one "hit" entry, an unselected one none.
    EXPECT_EQ(values.count("hit"), c.selected ? 1u : 0u);
  }
}

// The -p rules and the --params-file apply in command-line order, with later ones overriding
// earlier ones. A rule prefixed "other:" does not reach /node. The node-options parameters
// override both.
TEST_F(ParamsFiles, LaterArgumentsWinAndNodeOptionsWinOverAll)
{
  const auto path = write("order.yaml", "/**:\n  ros__parameters:\n    a: 1\n    b: 1\n    c: 1\n");
  const auto values = resolve_parameter_overrides(
    "/node",
    {"-p", "a:=2", "--params-file", path, "-p", "b:=3", "--param", "other:b:=9"},
    {rclcpp::Parameter("c", "from options")});
  EXPECT_EQ(values.at("a"), ParameterValue(1));  // the file came after the rule
  EXPECT_EQ(values.at("b"), ParameterValue(3));  // the rule came after the file
  EXPECT_EQ(values.at("c"), ParameterValue("from options"));
}

// "guard:x" applies only to /guard, and "z" applies to every node. A name may hold a '/' after a
// dot, and its value 4 is typed as an integer.
TEST(ParameterRules, NodePrefixLimitsTheRule)
{
  const std::vector<std::string> rules = {
    "-p", "guard:x:=1", "-p", "other:y:=2", "-p", "z:=3", "-p", "qos_overrides./scan.depth:=4"};
  const auto values = resolve_parameter_overrides("/guard", rules, {});
  EXPECT_EQ(values.count("x"), 1u);
  EXPECT_EQ(values.count("y"), 0u);
  EXPECT_EQ(values.count("z"), 1u);
  EXPECT_EQ(values.at("qos_overrides./scan.depth"), ParameterValue(4));
  // A bare node name means the node of that name in the root namespace.
  EXPECT_EQ(resolve_parameter_overrides("/ns/guard", rules, {}).count("x"), 0u);
}

// Each rule is refused: no ":=", an empty name, an empty dotted segment, a space in the name, an
// empty value, an empty node prefix, a trailing dot, or a doubled slash. A "-p" with nothing after
// it is refused too.
TEST(ParameterRules, MalformedRulesAreRefused)
{
  for (const std::string rule :
       {"a=1", ":=1", "a..b:=1", "a b:=1", "a:=", ":x:=1", "a.:=1", "a//b:=1"}) {
    SCOPED_TRACE(rule);
    EXPECT_THROW(
      resolve_parameter_overrides("/node", {"-p", rule}, {}),
      rclcpp::exceptions::InvalidParametersException);
  }
  EXPECT_THROW(
    resolve_parameter_overrides("/node", {"-p"}, {}),
    rclcpp::exceptions::InvalidParametersException);
}

/// The error must say which file and which line, so a user can fix it without guessing.
TEST_F(ParamsFiles, MalformedFilesNameFileAndLine)
{
  // File content, plus text that the error message must contain.
  struct Case
  {
    std::string content;
    std::string line;
  };
  const std::vector<Case> cases = {
    {"/**:\n  ros__parameters:\n    a: [1, 2\n    b: 3\n", "line "},
    {"/**:\n  ros__parameters:\n    a: 1\n    b:\n", "line 4"},
    {"/**:\n  ros__parameters:\n    a: 1\n    mixed: [1, x]\n", "line 4"},
    {"/**:\n  ros__parameters:\n    list: []\n", "line 3"},
    {"/**:\n  ros__parameters: 5\n", "line 2"},
    {"ros__parameters:\n  a: 1\n", "line 1"},
    {"/**: 7\n", "line 1"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].content);
    // A distinct file per case, so the path found in the message proves it is this case's file.
    const auto path = write("bad" + std::to_string(i) + ".yaml", cases[i].content);
    try {
      resolve_parameter_overrides("/node", {"--params-file", path}, {});
      // ADD_FAILURE rather than FAIL, so the loop still runs the remaining cases.
      ADD_FAILURE() << "a malformed file must be refused";
    } catch (const rclcpp::exceptions::InvalidParametersException & ex) {
      const std::string message = ex.what();
      EXPECT_NE(message.find(path), std::string::npos) << message;
      EXPECT_NE(message.find(cases[i].line), std::string::npos) << message;
    }
  }
}

TEST_F(ParamsFiles, MissingFileIsNamed)
{
  // The path is in the existing directory but never written, so only the file is absent, and
  // TearDown has nothing to remove for it.
  const std::string path = dir_ + "/absent.yaml";
  try {
    resolve_parameter_overrides("/node", {"--params-file", path}, {});
    FAIL() << "a missing file must be refused";
  } catch (const rclcpp::exceptions::InvalidParametersException & ex) {
    EXPECT_NE(std::string(ex.what()).find(path), std::string::npos) << ex.what();
  }
}

// A file holding only a comment gives no overrides and no error, unlike a node key that holds a
// scalar.
TEST_F(ParamsFiles, EmptyFileSetsNothing)
{
  const auto path = write("empty.yaml", "# nothing here\n");
  EXPECT_TRUE(resolve_parameter_overrides("/node", {"--params-file", path}, {}).empty());
}

}  // namespace
