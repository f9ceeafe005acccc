// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "ros2cli/type_support.hpp"

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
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

/// [A-Za-z][A-Za-z0-9_]*
bool is_identifier(const std::string & text)
{
  const auto is_letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (text.empty() || !is_letter(text.front())) {
    return false;
  }
  for (char c : text) {
    if (!(is_letter(c) || (c >= '0' && c <= '9') || c == '_')) {
      return false;
    }
  }
  return true;
}

bool is_interface_kind(const std::string & text)
{
  return text == "msg" || text == "srv" || text == "action";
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
  // <package>/(msg|srv|action)/<Type> or <package>/<Type>
  const size_t first = text.find('/');
  const size_t second = first == std::string::npos ? first : text.find('/', first + 1);
  const std::string package = text.substr(0, first);
  if (first != std::string::npos && second == std::string::npos) {
    const std::string name = text.substr(first + 1);
    if (is_identifier(package) && is_identifier(name)) {
      return {package, "msg", name};
    }
  } else if (second != std::string::npos) {
    const std::string kind = text.substr(first + 1, second - first - 1);
    const std::string name = text.substr(second + 1);
    if (is_identifier(package) && is_interface_kind(kind) && is_identifier(name)) {
      return {package, kind, name};
    }
  }
  throw UnknownTypeError(
    "invalid type name '" + text + "': expected <package>/msg/<Type> or <package>/<Type>");
}

InterfaceTypeName parse_dds_type_name(const std::string & text)
{
  // <package>::(msg|srv|action)::dds_::<Type>_
  const size_t package_end = text.find("::");
  const size_t kind_begin = package_end == std::string::npos ? package_end : package_end + 2;
  const size_t kind_end =
    kind_begin == std::string::npos ? kind_begin : text.find("::", kind_begin);
  const std::string dds_infix = "::dds_::";
  if (
    kind_end != std::string::npos && text.compare(kind_end, dds_infix.size(), dds_infix) == 0 &&
    text.size() > kind_end + dds_infix.size() && text.back() == '_') {
    const std::string package = text.substr(0, package_end);
    const std::string kind = text.substr(kind_begin, kind_end - kind_begin);
    const size_t name_begin = kind_end + dds_infix.size();
    const std::string name = text.substr(name_begin, text.size() - 1 - name_begin);
    if (is_identifier(package) && is_interface_kind(kind) && is_identifier(name)) {
      return {package, kind, name};
    }
  }
  throw UnknownTypeError(
    "unknown DDS type name '" + text + "': not of the form <package>::msg::dds_::<Type>_");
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
