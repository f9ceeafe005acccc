// SPDX-License-Identifier: Apache-2.0
// The ros2msg schema text: the type's own text, then each type it uses once, depth first, under
// the name its fields use.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "brinkwatch_live_view/msg_schema.hpp"

namespace
{

// Separator of 80 '=' characters that every expected schema places before the "MSG: " heading of
// each used type.
const std::string kRule(80, '=');

// The returned lambda holds its own copy of the map, so the source stays usable after the argument
// is gone; an unknown type gives nullopt, which the schema tests treat as a missing file.
live_view::MsgSource source(const std::map<std::string, std::string> & files)
{
  return [files](const std::string & type) -> std::optional<std::string> {
    const auto found = files.find(type);
    if (found == files.end()) {
      return std::nullopt;
    }
    return found->second;
  };
}

TEST(MsgSchema, UsedTypesFollowDepthFirstEachOnce)
{
  // Top names b/Other only inside a comment, and uint8, string<=5 and float64[3] are primitives,
  // so none of them adds a section; the bare Mid is looked up in Top's own package, a.
  const auto files = source({
    {"a/msg/Top",
     "# comment naming b/Other\nstd_msgs/Header header\nMid[] mids\nb/Leaf leaf\n"
     "uint8 X=1\nstring<=5 name\nfloat64[3] v\n"},
    {"a/msg/Mid", "b/msg/Leaf one\nb/Leaf[<=2] more\n"},
    {"b/msg/Leaf", "int32 n\n"},
    {"std_msgs/msg/Header", "builtin_interfaces/Time stamp\nstring frame_id\n"},
    {"builtin_interfaces/msg/Time", "int32 sec\nuint32 nanosec\n"},
  });
  const auto schema = live_view::ros2msg_schema("a/msg/Top", files);
  ASSERT_TRUE(schema);
  // Traced order: Top's fields reach Header first, and Header reaches Time before Mid is visited,
  // which is depth first. Mid's fields b/msg/Leaf and b/Leaf both name one type, so Leaf gets a
  // single section after Mid. Headings drop "msg/" (a/Mid), while Mid's own text keeps
  // "b/msg/Leaf" as written.
  EXPECT_EQ(
    *schema,
    "# comment naming b/Other\nstd_msgs/Header header\nMid[] mids\nb/Leaf leaf\n"
    "uint8 X=1\nstring<=5 name\nfloat64[3] v\n" +
      kRule + "\nMSG: std_msgs/Header\nbuiltin_interfaces/Time stamp\nstring frame_id\n" + kRule +
      "\nMSG: builtin_interfaces/Time\nint32 sec\nuint32 nanosec\n" + kRule +
      "\nMSG: a/Mid\nb/msg/Leaf one\nb/Leaf[<=2] more\n" + kRule + "\nMSG: b/Leaf\nint32 n\n");
}

TEST(MsgSchema, MissingTypesAndCyclesGiveNoSchema)
{
  // An empty source cannot supply even the root type, so there is no schema. In the next case the
  // root is found, but the type it uses, a/Missing, is not.
  EXPECT_FALSE(live_view::ros2msg_schema("a/msg/Top", source({})));
  EXPECT_FALSE(live_view::ros2msg_schema("a/msg/Top", source({{"a/msg/Top", "a/Missing m\n"}})));
  // A cycle (no real message has one) ends, each type once.
  const auto cyclic =
    live_view::ros2msg_schema("a/msg/A", source({{"a/msg/A", "B b\n"}, {"a/msg/B", "A a\n"}}));
  ASSERT_TRUE(cyclic);
  // A's text, then B once. B's field A points back to the root, which is already written out and
  // gets no section.
  EXPECT_EQ(*cyclic, "B b\n" + kRule + "\nMSG: a/B\nA a\n");
}

TEST(MsgSchema, InstalledFilesAreFoundThroughTheAmentPrefixes)
{
  const auto header = live_view::installed_msg("std_msgs/msg/Header");
  ASSERT_TRUE(header) << "std_msgs is a test dependency";
  EXPECT_NE(header->find("string frame_id"), std::string::npos);
  EXPECT_FALSE(live_view::installed_msg("std_msgs/msg/../../etc/passwd"));
  EXPECT_FALSE(live_view::installed_msg("no_such_pkg/msg/Nothing"));
  const auto schema = live_view::ros2msg_schema("std_msgs/msg/Header");
  ASSERT_TRUE(schema);
  EXPECT_NE(schema->find("MSG: builtin_interfaces/Time\n"), std::string::npos);
}

}  // namespace
