// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "ros2cli/type_support.hpp"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>

#include "rosidl_typesupport_introspection_cpp/identifier.hpp"

namespace ros2cli {
namespace {

std::string library_file_name(const std::string & package)
{
  return "lib" + package + "__rosidl_typesupport_introspection_cpp.so";
}

/// Opens the package's introspection library: first from the install prefixes of the current
/// environment, so a sourced workspace wins over anything else the loader might find.
void * open_library(const InterfaceTypeName & type)
{
  static std::mutex mutex;
  std::lock_guard<std::mutex> lock(mutex);
  const std::string file_name = library_file_name(type.package);
  if (const char * prefixes = std::getenv("AMENT_PREFIX_PATH")) {
    std::stringstream stream(prefixes);
    std::string prefix;
    while (std::getline(stream, prefix, ':')) {
      const std::filesystem::path candidate = std::filesystem::path(prefix) / "lib" / file_name;
      std::error_code error;
      if (!prefix.empty() && std::filesystem::exists(candidate, error)) {
        if (void * handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) {
          return handle;
        }
      }
    }
  }
  void * handle = dlopen(file_name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char * reason = dlerror();
    throw UnknownTypeError(
        "unknown type '" + type.ros_name() + "': no type support for package '" + type.package +
        "' (" + (reason ? reason : file_name) + ")");
  }
  return handle;
}

template <typename TypeSupport>
const TypeSupport * load(const InterfaceTypeName & type, const char * what)
{
  void * library = open_library(type);
  const std::string symbol = std::string("rosidl_typesupport_introspection_cpp__get_") + what +
                             "_type_support_handle__" + type.package + "__" + type.kind + "__" +
                             type.name;
  using Getter = const TypeSupport * (*)();
  auto getter = reinterpret_cast<Getter>(dlsym(library, symbol.c_str()));
  if (!getter) {
    throw UnknownTypeError(
        "unknown type '" + type.ros_name() + "': package '" + type.package + "' has no " + what +
        " named '" + type.kind + "/" + type.name + "'");
  }
  const TypeSupport * type_support = getter();
  if (!type_support || !type_support->data || !type_support->typesupport_identifier ||
      std::strcmp(
          type_support->typesupport_identifier,
          rosidl_typesupport_introspection_cpp::typesupport_identifier) != 0) {
    throw UnknownTypeError(
        "unknown type '" + type.ros_name() + "': its library returned no C++ introspection data");
  }
  return type_support;
}

}  // namespace

std::string InterfaceTypeName::ros_name() const { return package + "/" + kind + "/" + name; }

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
