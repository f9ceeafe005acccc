// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ros2cli/interface_definition.hpp"
#include "ros2cli/run_command.hpp"
#include "workspace_fixture.hpp"

namespace ros2cli
{
namespace
{

// Checks how an unqualified name resolves into the given package geo, how Header resolves to
// std_msgs, and how a pkg/Type name gains msg as its middle part. Array brackets, bounds and
// trailing comments are dropped. Primitive types, constants, comment lines, the --- separator and
// empty lines give no nested type.
TEST(InterfaceLine, NestedTypesAreResolvedAsRosidlDoes)
{
  const struct
  {
    const char * line;
    std::optional<std::string> nested;
  } cases[] = {
    {"Vector3  linear", "geo/msg/Vector3"},
    {"Point[] points  # corners", "geo/msg/Point"},
    {"Point[<=4] bounded", "geo/msg/Point"},
    {"builtin_interfaces/Time stamp", "builtin_interfaces/msg/Time"},
    {"std_msgs/Header[3] headers", "std_msgs/msg/Header"},
    {"Header header", "std_msgs/msg/Header"},
    {"float64[9] covariance", std::nullopt},
    {"string<=8 name 'abc'", std::nullopt},
    {"uint8 MODE_A=1", std::nullopt},
    {"uint8 MODE_B = 2", std::nullopt},
    {"# Point p", std::nullopt},
    {"---", std::nullopt},
    {"", std::nullopt},
  };
  for (const auto & c : cases) {
    EXPECT_EQ(nested_type_of_line("geo", c.line), c.nested) << c.line;
  }
}

// Builds an install prefix with package geo, whose index lists Twist, Vector3 and Reset, and
// writes their definitions.
class InterfaceWorkspace : public WorkspaceFixture
{
protected:
  void SetUp() override
  {
    WorkspaceFixture::SetUp();
    // add_prefix comes from WorkspaceFixture; the tests use the returned path for every file they
    // write.
    prefix_ = add_prefix("install");
    add_package(prefix_, "geo");
    // Each message is indexed under both .idl and .msg. The listing later shows it once, without
    // an extension.
    write(
      prefix_ / "share/ament_index/resource_index/rosidl_interfaces/geo",
      "msg/Twist.idl\nmsg/Twist.msg\nmsg/Vector3.idl\nmsg/Vector3.msg\nsrv/Reset.srv\n");
    write(
      prefix_ / "share/geo/msg/Twist.msg",
      "# Velocity in free space.\n"
      "\n"
      "Vector3  linear  # m/s\n"
      "Vector3  angular\n");
    write(
      prefix_ / "share/geo/msg/Vector3.msg",
      "# A vector.\n"
      "\n"
      "float64 x\n"
      "float64 y # second\n");
    write(prefix_ / "share/geo/srv/Reset.srv", "bool hard\n---\nVector3 where\n");
  }

  // Given to show_interface for reading definition files. It reads the whole file, and a file that
  // cannot be opened gives an empty string.
  static std::string read(const std::filesystem::path & path)
  {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  std::filesystem::path prefix_;
};

// Checks how nested definitions are expanded and which comments are kept.
TEST_F(InterfaceWorkspace, ShowExpandsNestedTypesWithTheirOwnCommentsOnlyWhenAsked)
{
  InterfaceShowOptions options;
  // By default, the top-level definition keeps its comments and blank lines. Each nested Vector3
  // is expanded under its field with a tab, but without its comments or blank lines, and even y's
  // trailing comment is dropped.
  EXPECT_EQ(
    show_interface("geo/msg/Twist", options, read),
    "# Velocity in free space.\n"
    "\n"
    "Vector3  linear  # m/s\n"
    "\tfloat64 x\n"
    "\tfloat64 y\n"
    "Vector3  angular\n"
    "\tfloat64 x\n"
    "\tfloat64 y\n");

  // With comments off, comment lines, blank lines and trailing comments go from the top level too.
  // Runs of spaces inside a line stay.
  options.comments = false;
  EXPECT_EQ(
    show_interface("geo/msg/Twist", options, read),
    "Vector3  linear\n\tfloat64 x\n\tfloat64 y\nVector3  angular\n\tfloat64 x\n\tfloat64 y\n");

  // nested_comments keeps the nested type's comments. Its blank line stays empty, with no tab.
  options.comments = true;
  options.nested_comments = true;
  // In a service, the --- separator is kept, and the response's nested field is expanded like a
  // message field.
  EXPECT_EQ(
    show_interface("geo/srv/Reset", options, read),
    "bool hard\n---\nVector3 where\n\t# A vector.\n\n\tfloat64 x\n\tfloat64 y # second\n");
}

TEST_F(InterfaceWorkspace, ListingAndLookupFailuresFollowRos2Interface)
{
  // The result is keyed by kind, then by package, with each name as kind/Type. A kind with no
  // installed interfaces has no key.
  const auto interfaces = installed_interfaces();
  EXPECT_EQ(interfaces.at("msg").at("geo"), (std::set<std::string>{"msg/Twist", "msg/Vector3"}));
  EXPECT_EQ(interfaces.at("srv").at("geo"), (std::set<std::string>{"srv/Reset"}));
  EXPECT_EQ(interfaces.count("action"), 0u);

  // Each lookup must throw PackageError with exactly this text. A missing package names the
  // searched prefixes, and a missing file names the path that was tried.
  const struct
  {
    const char * type;
    std::string message;
  } cases[] = {
    {"geo/Twist", "Invalid name 'geo/Twist'. Expected three parts separated by '/'"},
    {"geo/msg/../msg", "Invalid name 'geo/msg/../msg'. Expected three parts separated by '/'"},
    {"nothere/msg/X", "package 'nothere' not found, searching: ['" + prefix_.string() + "']"},
    {"geo/msg/Nothing",
     "Could not find the interface '" + (prefix_ / "share/geo/msg/Nothing.msg").string() + "'"},
  };
  // interface_file throws for each case, so ADD_FAILURE is reached only if a lookup succeeds.
  for (const auto & c : cases) {
    try {
      interface_file(c.type);
      ADD_FAILURE() << c.type;
    } catch (const PackageError & error) {
      EXPECT_EQ(error.what(), c.message);
    }
  }
}

// Loop.msg is written only to disk and not to the index, and show_interface still finds it.
// Because its field is of its own type, expansion must stop with an error rather than recurse
// without end.
TEST_F(InterfaceWorkspace, ADefinitionContainingItselfEndsWithAnError)
{
  write(prefix_ / "share/geo/msg/Loop.msg", "Loop next\n");
  EXPECT_THROW(show_interface("geo/msg/Loop", InterfaceShowOptions(), read), PackageError);
}

}  // namespace
}  // namespace ros2cli
