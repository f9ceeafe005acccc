// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include <gtest/gtest.h>

#include <string>

#include "ros2cli/dynamic_message.hpp"
#include "ros2cli/message_yaml.hpp"
#include "ros2cli/type_support.hpp"
#include "rosidl_typesupport_introspection_cpp/message_introspection.hpp"
#include "rosidl_typesupport_introspection_cpp/service_introspection.hpp"

namespace ros2cli
{
namespace
{

namespace introspection = rosidl_typesupport_introspection_cpp;

// Dereferences support->data as introspection MessageMembers, so `support` must be non-null and
// its data must point at that struct.
const introspection::MessageMembers & members_of(const rosidl_message_type_support_t * support)
{
  return *static_cast<const introspection::MessageMembers *>(support->data);
}

// Each case parses the ROS spelling, checks both outputs, then parses the DDS spelling back. The
// second case shows the short form "std_msgs/Header" gaining the "msg" part in both outputs.
TEST(TypeNames, RosAndDdsNamesConvertBothWays)
{
  const struct
  {
    const char * ros;
    const char * expected_ros;
    const char * dds;
  } cases[] = {
    {"sensor_msgs/msg/LaserScan",
     "sensor_msgs/msg/LaserScan",
     "sensor_msgs::msg::dds_::LaserScan_"},
    {"std_msgs/Header", "std_msgs/msg/Header", "std_msgs::msg::dds_::Header_"},
    {"lifecycle_msgs/srv/GetState_Request",
     "lifecycle_msgs/srv/GetState_Request",
     "lifecycle_msgs::srv::dds_::GetState_Request_"},
  };
  for (const auto & c : cases) {
    const InterfaceTypeName parsed = parse_ros_type_name(c.ros);
    EXPECT_EQ(parsed.ros_name(), c.expected_ros);
    EXPECT_EQ(parsed.dds_name(), c.dds);
    // Going from the DDS name back to the ROS name must give the full three-part form, so the
    // conversion round-trips.
    EXPECT_EQ(parse_dds_type_name(c.dds).ros_name(), c.expected_ros);
  }
}

// Every listed text must throw UnknownTypeError. Reaching ADD_FAILURE means the parser accepted
// it.
TEST(TypeNames, MalformedNamesAreRefusedWithTheText)
{
  for (const char * text :
       {"",
        "LaserScan",
        "sensor_msgs/msg/",
        "a/b/c/d",
        "sensor_msgs/msg/Laser Scan",
        "../x/msg/Y",
        "sensor_msgs/foo/LaserScan"}) {
    try {
      parse_ros_type_name(text);
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const UnknownTypeError & error) {
      // Looks for the input wrapped in single quotes, so the error text must repeat the input
      // verbatim.
      EXPECT_NE(std::string(error.what()).find("'" + std::string(text) + "'"), std::string::npos)
        << error.what();
    }
  }
  // Each listed text lacks the "::dds_::" segment, the trailing underscore, or both, so none is
  // accepted as a DDS name.
  for (const char * text :
       {"LaserScan",
        "sensor_msgs::msg::LaserScan",
        "DDS::ParticipantBuiltinTopicData",
        "sensor_msgs::msg::dds_::LaserScan"}) {
    EXPECT_THROW(parse_dds_type_name(text), UnknownTypeError) << text;
  }
}

TEST(TypeSupport, KnownMessageIsLoadedFromItsPackageLibrary)
{
  const auto * support =
    load_message_type_support(parse_ros_type_name("sensor_msgs/msg/LaserScan"));
  const auto & members = members_of(support);
  EXPECT_STREQ(members.message_namespace_, "sensor_msgs::msg");
  EXPECT_STREQ(members.message_name_, "LaserScan");
  // ASSERT rather than EXPECT, so that members_[8] below is never read when the member count
  // differs.
  ASSERT_EQ(members.member_count_, 10u);
  EXPECT_STREQ(members.members_[8].name_, "ranges");

  // The same type reached through its DDS name, as the graph reports it.
  EXPECT_EQ(
    load_message_type_support(parse_dds_type_name("sensor_msgs::msg::dds_::LaserScan_")), support);
}

TEST(TypeSupport, LoadedTypeBuildsAndPrintsADefaultMessage)
{
  const auto * support =
    load_message_type_support(parse_ros_type_name("geometry_msgs/msg/Quaternion"));
  // DynamicMessage builds a default instance from the type support. The expected YAML lists fields
  // in declaration order, with w defaulting to 1.0 and x, y, z to 0.0.
  DynamicMessage message(support);
  EXPECT_EQ(message_to_yaml(message.members(), message.data()), "x: 0.0\ny: 0.0\nz: 0.0\nw: 1.0\n");
}

TEST(TypeSupport, KnownServiceIsLoaded)
{
  const auto * support =
    load_service_type_support(parse_ros_type_name("lifecycle_msgs/srv/GetState"));
  // A service handle's data holds ServiceMembers, which reach the request and response layouts
  // through pointers.
  const auto * members = static_cast<const introspection::ServiceMembers *>(support->data);
  EXPECT_STREQ(members->service_name_, "GetState");
  EXPECT_STREQ(members->response_members_->members_[0].name_, "current_state");
}

// The error must name the full type and say which part is missing: the package itself, or the type
// inside a package that exists.
TEST(TypeSupport, UnknownPackageOrTypeGivesAClearError)
{
  const struct
  {
    const char * type;
    const char * message_part;
  } cases[] = {
    {"no_such_msgs/msg/Thing", "no type support for package 'no_such_msgs'"},
    {"sensor_msgs/msg/NoSuchScan", "package 'sensor_msgs' has no message named 'msg/NoSuchScan'"},
  };
  for (const auto & c : cases) {
    try {
      load_message_type_support(parse_ros_type_name(c.type));
      ADD_FAILURE() << "loaded " << c.type;
    } catch (const UnknownTypeError & error) {
      const std::string what = error.what();
      // Both the "unknown type '<type>'" prefix and the case-specific part must appear in the same
      // what() text.
      EXPECT_NE(what.find(std::string("unknown type '") + c.type + "'"), std::string::npos) << what;
      EXPECT_NE(what.find(c.message_part), std::string::npos) << what;
    }
  }
  // For services, only the exception type is checked, not its text.
  EXPECT_THROW(
    load_service_type_support(parse_ros_type_name("lifecycle_msgs/srv/NoSuchService")),
    UnknownTypeError);
}

}  // namespace
}  // namespace ros2cli
