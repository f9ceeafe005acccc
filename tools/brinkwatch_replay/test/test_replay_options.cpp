// SPDX-License-Identifier: Apache-2.0

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "replay_options.hpp"

namespace
{

using brinkwatch_replay::DrawSelection;
using brinkwatch_replay::parse_options;

// Options are given without the program name: the first word that is not an option is the bag, and
// the same options may repeat.
TEST(ReplayOptions, CommandLinesThisToolTakes)
{
  std::string error;
  // Both `--params-file` and `-p` go into one list so their relative order survives; the topic
  // gets a leading slash.
  const auto options = parse_options(
    {"bag",
     "--params-file",
     "a.yaml",
     "-p",
     "unsafe_distance:=2.0",
     "--params-file",
     "b.yaml",
     "--topic",
     "front_scan",
     "--out",
     "pictures",
     "--draw",
     "3,1,3"},
    error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->bag, "bag");
  // Files and single values keep their order: later ones override earlier ones, as in ROS.
  EXPECT_EQ(
    options->parameter_arguments,
    (std::vector<std::string>{
      "--params-file", "a.yaml", "-p", "unsafe_distance:=2.0", "--params-file", "b.yaml"}));
  EXPECT_EQ(options->topic, "/front_scan");
  EXPECT_EQ(options->out_dir, "pictures");
  // "3,1,3" names scan 3 twice and is still accepted: a listed selection picks scans by index
  // only.
  EXPECT_EQ(options->draw.kind, DrawSelection::Kind::kListed);
  EXPECT_TRUE(options->draw.wants(1, false, false));
  EXPECT_TRUE(options->draw.wants(3, false, false));
  // Scan 2 is not listed, so it is refused even when it is the first scan with a feature.
  EXPECT_FALSE(options->draw.wants(2, true, true));

  // Everything after `--ros-args` is left out, so `-r a:=b` adds nothing to `parameter_arguments`.
  const auto defaults = parse_options({"bag", "--ros-args", "-r", "a:=b"}, error);
  ASSERT_TRUE(defaults) << error;
  EXPECT_EQ(defaults->topic, "/scan");
  EXPECT_EQ(defaults->out_dir, "replay");
  EXPECT_TRUE(defaults->parameter_arguments.empty());
  // Without `--draw`, no scan is drawn, not even the first one with a feature.
  EXPECT_FALSE(defaults->draw.wants(0, true, true));
}

TEST(ReplayOptions, DrawSelections)
{
  struct Case
  {
    const char * draw;
    bool plain;      // scan 5, no feature
    bool hit;        // scan 6, a nearby feature
    bool first_hit;  // scan 7, the first one with a feature
  };
  // Each row gives a `--draw` value and whether it wants scans 5, 6 and 7; "5,7" picks by index
  // whatever the features.
  const std::vector<Case> cases{
    {"all", true, true, true},
    {"hits", false, true, true},
    {"first", false, false, true},
    {"5,7", true, false, true},
  };
  for (const auto & c : cases) {
    std::string error;
    const auto options = parse_options({"bag", "--draw", c.draw}, error);
    ASSERT_TRUE(options) << c.draw << ": " << error;
    EXPECT_EQ(options->draw.wants(5, false, false), c.plain) << c.draw;
    EXPECT_EQ(options->draw.wants(6, true, false), c.hit) << c.draw;
    EXPECT_EQ(options->draw.wants(7, true, true), c.first_hit) << c.draw;
  }
}

TEST(ReplayOptions, RefusedCommandLinesSayWhy)
{
  struct Case
  {
    std::vector<std::string> arguments;
    const char * reason;
  };
  // Empty list items, a trailing comma, a negative number and a number too large are each refused.
  const std::vector<Case> cases{
    {{}, "no bag given"},
    {{"a", "b"}, "more than one bag given"},
    {{"bag", "--params-file"}, "--params-file needs a value"},
    {{"bag", "-p", "unsafe_distance=2"}, "-p takes name:=value"},
    {{"bag", "-p", ":=2"}, "-p takes name:=value"},
    {{"bag", "--topic", ""}, "--topic needs a topic name"},
    {{"bag", "--out", ""}, "--out needs a directory"},
    {{"bag", "--draw", "some"}, "--draw takes"},
    {{"bag", "--draw", "1,,2"}, "--draw takes"},
    {{"bag", "--draw", "1,"}, "--draw takes"},
    {{"bag", "--draw", "-1"}, "--draw takes"},
    {{"bag", "--draw", "99999999999999999999999"}, "--draw takes"},
    {{"bag", "--verbose"}, "unknown option --verbose"},
  };
  for (const auto & c : cases) {
    std::string error;
    EXPECT_FALSE(parse_options(c.arguments, error)) << c.reason;
    // The reason only has to appear inside the message, which may say more around it.
    EXPECT_NE(error.find(c.reason), std::string::npos) << "got: " << error;
  }
}

}  // namespace
