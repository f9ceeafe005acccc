// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROS2CLI__TYPE_SUPPORT_HPP_
#define ROS2CLI__TYPE_SUPPORT_HPP_

#include <stdexcept>
#include <string>

#include "rosidl_runtime_c/message_type_support_struct.h"
#include "rosidl_runtime_c/service_type_support_struct.h"

namespace ros2cli
{

/// Thrown for a type name that is malformed or names no installed type.
class UnknownTypeError : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

/// A ROS interface type name in its parts, e.g. {"sensor_msgs", "msg", "LaserScan"}. The parts of
/// a service are named {"pkg", "srv", "Name_Request"} and {"pkg", "srv", "Name_Response"}.
struct InterfaceTypeName
{
  std::string package;
  std::string kind;
  std::string name;

  /// "sensor_msgs/msg/LaserScan"
  std::string ros_name() const;
  /// "sensor_msgs::msg::dds_::LaserScan_", the type name ROS 2 puts on the DDS wire.
  std::string dds_name() const;
};

/// Parses "pkg/msg/Name" or the short form "pkg/Name" (taken as a message), as ROS 2's tools
/// accept them. Throws UnknownTypeError naming the text when it is not of that form.
InterfaceTypeName parse_ros_type_name(const std::string & text);

/// Parses a DDS type name such as "sensor_msgs::msg::dds_::LaserScan_". Throws UnknownTypeError
/// for names that do not follow ROS 2's convention (e.g. types of plain DDS applications).
InterfaceTypeName parse_dds_type_name(const std::string & text);

/// The C++ introspection type support of a message type, loaded at run time from the package's
/// lib<package>__rosidl_typesupport_introspection_cpp.so (searched in every AMENT_PREFIX_PATH
/// prefix, then where the dynamic loader looks). The library stays loaded for the rest of the
/// process, since DDS may keep using the type support. Throws UnknownTypeError naming the type
/// and the reason when the package or the type does not exist.
const rosidl_message_type_support_t * load_message_type_support(const InterfaceTypeName & type);

/// Same for a service type ("lifecycle_msgs/srv/GetState").
const rosidl_service_type_support_t * load_service_type_support(const InterfaceTypeName & type);

}  // namespace ros2cli

#endif  // ROS2CLI__TYPE_SUPPORT_HPP_
