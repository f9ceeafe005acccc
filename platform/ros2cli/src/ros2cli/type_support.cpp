// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "ros2cli/type_support.hpp"

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <stdexcept>
#include <string>

#include "rcpputils/shared_library.hpp"
#include "ros2cli/ament_index.hpp"
#include "rosidl_typesupport_introspection_cpp/identifier.hpp"

namespace ros2cli
{
namespace
{

std::string library_file_name(const std::string & package)
{
  return "lib" + package + "__rosidl_typesupport_introspection_cpp.so";
}

/// The package's introspection library, loaded once and kept for the rest of the process: first
/// from the install prefixes of the current environment, so a sourced workspace wins over
/// anything else the loader might find.
rcpputils::SharedLibrary & open_library(const InterfaceTypeName & type)
{
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<rcpputils::SharedLibrary>> libraries;
  std::lock_guard<std::mutex> lock(mutex);
  auto & library = libraries[type.package];
  if (library) {
    return *library;
  }
  const std::string file_name = library_file_name(type.package);
  for (const std::filesystem::path & prefix : ament_prefixes()) {
    const std::filesystem::path candidate = prefix / "lib" / file_name;
    std::error_code error;
    if (std::filesystem::exists(candidate, error)) {
      try {
        library = std::make_unique<rcpputils::SharedLibrary>(candidate.string());
        return *library;
      } catch (const std::runtime_error &) {
        // not loadable from this prefix: try the next one, then the loader's own search
      }
    }
  }
  try {
    library = std::make_unique<rcpputils::SharedLibrary>(file_name);
  } catch (const std::runtime_error & error) {
    libraries.erase(type.package);
    throw UnknownTypeError(
      "unknown type '" + type.ros_name() + "': no type support for package '" + type.package +
      "' (" + error.what() + ")");
  }
  return *library;
}

template<typename TypeSupport>
const TypeSupport * load(const InterfaceTypeName & type, const char * what)
{
  rcpputils::SharedLibrary & library = open_library(type);
  const std::string symbol = std::string("rosidl_typesupport_introspection_cpp__get_") + what +
                             "_type_support_handle__" + type.package + "__" + type.kind + "__" +
                             type.name;
  if (!library.has_symbol(symbol)) {
    throw UnknownTypeError(
      "unknown type '" + type.ros_name() + "': package '" + type.package + "' has no " + what +
      " named '" + type.kind + "/" + type.name + "'");
  }
  using Getter = const TypeSupport * (*)();
  auto getter = reinterpret_cast<Getter>(library.get_symbol(symbol));
  const TypeSupport * type_support = getter();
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

}  // namespace

std::string InterfaceTypeName::ros_name() const
{
  return package + "/" + kind + "/" + name;
}

std::string InterfaceTypeName::dds_name() const
{
  return package + "::" + kind + "::dds_::" + name + "_";
}

InterfaceTypeName parse_ros_type_name(const std::string & text)
{
  static const std::regex kFull("([A-Za-z][A-Za-z0-9_]*)/(msg|srv|action)/([A-Za-z][A-Za-z0-9_]*)");
  static const std::regex kShort("([A-Za-z][A-Za-z0-9_]*)/([A-Za-z][A-Za-z0-9_]*)");
  std::smatch match;
  if (std::regex_match(text, match, kFull)) {
    return {match[1], match[2], match[3]};
  }
  if (std::regex_match(text, match, kShort)) {
    return {match[1], "msg", match[2]};
  }
  throw UnknownTypeError(
    "invalid type name '" + text + "': expected <package>/msg/<Type> or <package>/<Type>");
}

InterfaceTypeName parse_dds_type_name(const std::string & text)
{
  static const std::regex kDds(
    "([A-Za-z][A-Za-z0-9_]*)::(msg|srv|action)::dds_::([A-Za-z][A-Za-z0-9_]*)_");
  std::smatch match;
  if (!std::regex_match(text, match, kDds)) {
    throw UnknownTypeError(
      "unknown DDS type name '" + text + "': not of the form <package>::msg::dds_::<Type>_");
  }
  return {match[1], match[2], match[3]};
}

const rosidl_message_type_support_t * load_message_type_support(const InterfaceTypeName & type)
{
  return load<rosidl_message_type_support_t>(type, "message");
}

const rosidl_service_type_support_t * load_service_type_support(const InterfaceTypeName & type)
{
  return load<rosidl_service_type_support_t>(type, "service");
}

}  // namespace ros2cli
