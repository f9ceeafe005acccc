// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// Type support found by type name at run time, as generic subscriptions and tools need it.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>

#include "rclcpp/typesupport_helpers.hpp"
#include "rosidl_typesupport_introspection_cpp/message_introspection.hpp"

namespace
{

// A name splits into package, interface kind and type name; the two-part form leaves the kind
// empty.
TEST(TypesupportHelpers, TypeNamesSplitIntoTheirParts)
{
  using Parts = std::tuple<std::string, std::string, std::string>;
  EXPECT_EQ(
    rclcpp::extract_type_identifier("sensor_msgs/msg/LaserScan"),
    Parts("sensor_msgs", "msg", "LaserScan"));
  EXPECT_EQ(rclcpp::extract_type_identifier("std_msgs/String"), Parts("std_msgs", "", "String"));
  // The parts end up in a library path and a symbol name: nothing but identifiers gets there.
  for (const char * bad :
       {"",
        "LaserScan",
        "sensor_msgs/",
        "/msg/LaserScan",
        "sensor_msgs//LaserScan",
        "a/b/c/d",
        "../lib/msg/X",
        "sensor msgs/msg/X",
        "sensor_msgs/msg/Laser-Scan",
        "sensor_msgs/msg/LaserScan\n"}) {
    // The bad names cover empty parts, too few or too many parts, a path step, a space, a hyphen
    // and a trailing newline; each must throw runtime_error.
    EXPECT_THROW(rclcpp::extract_type_identifier(bad), std::runtime_error) << bad;
  }
}

// For both identifiers and both name forms, the handle's data is read as introspection
// MessageMembers, and its message name must be the bare type name.
TEST(TypesupportHelpers, InstalledMessageIsLoadedByName)
{
  for (const char * identifier :
       {"rosidl_typesupport_cpp", "rosidl_typesupport_introspection_cpp"}) {
    for (const auto & [type, name] :
         {std::pair<const char *, const char *>{"sensor_msgs/msg/LaserScan", "LaserScan"},
          {"std_msgs/String", "String"}}) {
      // The library handle stays in scope until members has been read at the end of the iteration.
      const auto library = rclcpp::get_typesupport_library(type, identifier);
      const auto * handle = rclcpp::get_typesupport_handle(type, identifier, *library);
      const auto * members =
        static_cast<const rosidl_typesupport_introspection_cpp::MessageMembers *>(handle->data);
      EXPECT_STREQ(members->message_name_, name) << type << " " << identifier;
    }
  }
}

// Three failures are covered: a package not in the ament index, a message the package lacks, and a
// type support identifier that is not available.
TEST(TypesupportHelpers, MissingTypeSupportIsAClearError)
{
  const struct
  {
    const char * type;
    const char * identifier;
    const char * message_part;
  } cases[] = {
    {"no_such_msgs/msg/Thing",
     "rosidl_typesupport_cpp",
     "no type support for package 'no_such_msgs': it is not in the ament index"},
    {"sensor_msgs/msg/NoSuchScan",
     "rosidl_typesupport_cpp",
     "package 'sensor_msgs' has no message named 'msg/NoSuchScan'"},
    {"sensor_msgs/msg/LaserScan",
     "rosidl_typesupport_fastrtps_cpp",
     "type support 'rosidl_typesupport_fastrtps_cpp' is not available"},
  };
  for (const auto & c : cases) {
    try {
      // The error may come from loading the library or from looking up the handle; the try block
      // catches both.
      const auto library = rclcpp::get_typesupport_library(c.type, c.identifier);
      rclcpp::get_typesupport_handle(c.type, c.identifier, *library);
      // Reached only when both calls succeed, which counts as a failure for every case.
      ADD_FAILURE() << "loaded " << c.type;
    } catch (const std::runtime_error & error) {
      // Only part of the message has to match, so the error may carry more detail around it.
      EXPECT_NE(std::string(error.what()).find(c.message_part), std::string::npos) << error.what();
    }
  }
}

}  // namespace
