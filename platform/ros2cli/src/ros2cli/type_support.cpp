// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "ros2cli/type_support.hpp"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>

#include "rclcpp/typesupport_helpers.hpp"
#include "rcpputils/shared_library.hpp"
#include "rosidl_typesupport_introspection_cpp/identifier.hpp"

namespace ros2cli
{
namespace
{

/// The package's type support library, loaded once and kept for the rest of the process.
rcpputils::SharedLibrary & open_library(const InterfaceTypeName & type)
{
  // Function-local statics live until the process exits, so every loaded library, and the
  // reference returned into it, stays valid. The mutex serialises concurrent first loads.
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<rcpputils::SharedLibrary>> libraries;
  std::lock_guard<std::mutex> lock(mutex);
  // Libraries are keyed by package, not by type, so std_msgs/msg/String and std_msgs/msg/Int32
  // share one load. operator[] inserts an empty pointer on first use.
  auto & library = libraries[type.package];
  if (!library) {
    try {
      library = rclcpp::get_typesupport_library(
        type.ros_name(), rosidl_typesupport_introspection_cpp::typesupport_identifier);
    } catch (const std::runtime_error & error) {
      // The empty slot is removed, so a later call for the same package tries the load again.
      libraries.erase(type.package);
      throw UnknownTypeError("unknown type '" + type.ros_name() + "': " + error.what());
    }
  }
  return *library;
}

/// The parts of "pkg/kind/Name" or "pkg/Name" when each is an identifier and the kind is one of
/// msg, srv and action.
std::optional<InterfaceTypeName> split_type_name(const std::string & text)
{
  std::tuple<std::string, std::string, std::string> parts;
  try {
    // Malformed text makes extract_type_identifier throw, and that is read here as "not a type
    // name".
    parts = rclcpp::extract_type_identifier(text);
  } catch (const std::runtime_error &) {
    return std::nullopt;
  }
  auto & [package, kind, name] = parts;
  // A two-part name gets the msg kind, so "std_msgs/String" becomes std_msgs/msg/String.
  if (kind.empty()) {
    kind = "msg";
  }
  if (kind != "msg" && kind != "srv" && kind != "action") {
    return std::nullopt;
  }
  return InterfaceTypeName{package, kind, name};
}

}  // namespace

std::string InterfaceTypeName::ros_name() const
{
  return package + "/" + kind + "/" + name;
}

std::string InterfaceTypeName::dds_name() const
{
  // For example, std_msgs/msg/String becomes "std_msgs::msg::dds_::String_", which is the form
  // parse_dds_type_name reads back.
  return package + "::" + kind + "::dds_::" + name + "_";
}

InterfaceTypeName parse_ros_type_name(const std::string & text)
{
  if (const auto type = split_type_name(text)) {
    return *type;
  }
  throw UnknownTypeError(
    "invalid type name '" + text + "': expected <package>/msg/<Type> or <package>/<Type>");
}

InterfaceTypeName parse_dds_type_name(const std::string & text)
{
  // <package>::(msg|srv|action)::dds_::<Type>_
  const size_t package_end = text.find("::");
  // npos is carried through each step, so a text without "::" fails the single check below instead
  // of indexing past the end.
  const size_t kind_begin = package_end == std::string::npos ? package_end : package_end + 2;
  const size_t kind_end =
    kind_begin == std::string::npos ? kind_begin : text.find("::", kind_begin);
  const std::string dds_infix = "::dds_::";
  if (
    kind_end != std::string::npos && text.compare(kind_end, dds_infix.size(), dds_infix) == 0 &&
    text.size() > kind_end + dds_infix.size() && text.back() == '_') {
    // Tracing "std_msgs::msg::dds_::String_" (28 characters): package_end is 8, kind_begin 10,
    // kind_end 13 and name_begin 21, so the name has 28 - 1 - 21 = 6 characters. This gives
    // "std_msgs/msg/String" for split_type_name to validate.
    const size_t name_begin = kind_end + dds_infix.size();
    const auto type = split_type_name(
      text.substr(0, package_end) + "/" + text.substr(kind_begin, kind_end - kind_begin) + "/" +
      text.substr(name_begin, text.size() - 1 - name_begin));
    if (type) {
      return *type;
    }
  }
  throw UnknownTypeError(
    "unknown DDS type name '" + text + "': not of the form <package>::msg::dds_::<Type>_");
}

const rosidl_message_type_support_t * load_message_type_support(const InterfaceTypeName & type)
{
  // Library load failures already arrive as UnknownTypeError from open_library; a failed handle
  // lookup is wrapped the same way below.
  rcpputils::SharedLibrary & library = open_library(type);
  try {
    return rclcpp::get_typesupport_handle(
      type.ros_name(), rosidl_typesupport_introspection_cpp::typesupport_identifier, library);
  } catch (const std::runtime_error & error) {
    throw UnknownTypeError("unknown type '" + type.ros_name() + "': " + error.what());
  }
}

const rosidl_service_type_support_t * load_service_type_support(const InterfaceTypeName & type)
{
  rcpputils::SharedLibrary & library = open_library(type);
  // The getter's symbol name is built from the introspection identifier, the package, the kind and
  // the name. For example_interfaces/srv/AddTwoInts it ends in
  // "__example_interfaces__srv__AddTwoInts".
  const std::string symbol =
    std::string(rosidl_typesupport_introspection_cpp::typesupport_identifier) +
    "__get_service_type_support_handle__" + type.package + "__" + type.kind + "__" + type.name;
  // Checking first turns a missing symbol into an error that names the service, before get_symbol
  // is ever called for it.
  if (!library.has_symbol(symbol)) {
    throw UnknownTypeError(
      "unknown type '" + type.ros_name() + "': package '" + type.package +
      "' has no service named '" + type.kind + "/" + type.name + "'");
  }
  using Getter = const rosidl_service_type_support_t * (*)();
  const auto getter = reinterpret_cast<Getter>(library.get_symbol(symbol));
  const rosidl_service_type_support_t * type_support = getter();
  // The handle is accepted only if it is non-null, carries data, and reports the C++ introspection
  // identifier.
  if (
    !type_support || !type_support->data || !type_support->typesupport_identifier ||
    std::strcmp(
      type_support->typesupport_identifier,
      rosidl_typesupport_introspection_cpp::typesupport_identifier) != 0) {
    throw UnknownTypeError(
      "unknown type '" + type.ros_name() + "': its library returned no C++ introspection data");
  }
  return type_support;
}

}  // namespace ros2cli
