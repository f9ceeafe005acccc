// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rclcpp/typesupport_helpers.hpp"

#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>

#include "ament_index_cpp/get_package_prefix.hpp"
#include "rosidl_typesupport_introspection_cpp/identifier.hpp"

namespace rclcpp
{
namespace
{

/// [A-Za-z][A-Za-z0-9_]*: the parts end up in a file name and a symbol name.
bool is_identifier(const std::string & text)
{
  // Only ASCII letters count, whatever the locale.
  const auto is_letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  // Empty text, or text that starts with a digit or underscore, is rejected: "_x" and "1x" both
  // fail.
  if (text.empty() || !is_letter(text.front())) {
    return false;
  }
  for (const char c : text) {
    if (!(is_letter(c) || (c >= '0' && c <= '9') || c == '_')) {
      return false;
    }
  }
  return true;
}

void require_known_identifier(const std::string & typesupport_identifier)
{
  // rosidl_typesupport_cpp is accepted too; the lookups below always use the introspection library
  // and symbols.
  if (
    typesupport_identifier != "rosidl_typesupport_cpp" &&
    typesupport_identifier != rosidl_typesupport_introspection_cpp::typesupport_identifier) {
    throw std::runtime_error(
      "type support '" + typesupport_identifier +
      "' is not available: this runtime uses rosidl_typesupport_introspection_cpp");
  }
}

}  // namespace

std::tuple<std::string, std::string, std::string> extract_type_identifier(
  const std::string & full_type)
{
  // For "pkg/msg/Type", front is 3 and back is 7, giving pkg, msg and Type; for "pkg/Type", front
  // equals back and middle is empty.
  const size_t front = full_type.find('/');
  const size_t back = full_type.rfind('/');
  const std::string package = full_type.substr(0, front);
  const std::string middle =
    front == back || back == std::string::npos ? "" : full_type.substr(front + 1, back - front - 1);
  const std::string name = back == std::string::npos ? "" : full_type.substr(back + 1);
  // For "a/b/c/D", the first slash after front is not back, so the type is rejected.
  const bool at_most_two_parts_after_package =
    front == back || full_type.find('/', front + 1) == back;
  // Text with no slash has front == npos and is rejected here before any part is used.
  if (
    front == std::string::npos || !at_most_two_parts_after_package || !is_identifier(package) ||
    !is_identifier(name) || (front != back && !is_identifier(middle))) {
    throw std::runtime_error(
      "type '" + full_type + "' is not of the form package/msg/Type or package/Type");
  }
  return {package, middle, name};
}

std::shared_ptr<rcpputils::SharedLibrary> get_typesupport_library(
  const std::string & type, const std::string & typesupport_identifier)
{
  require_known_identifier(typesupport_identifier);
  // Only the package part chooses the library; the message name is looked up later in
  // get_typesupport_handle.
  const std::string package = std::get<0>(extract_type_identifier(type));
  std::string prefix;
  try {
    // The ament index error is turned into a runtime_error, so callers catch a single exception
    // type.
    prefix = ament_index_cpp::get_package_prefix(package);
  } catch (const ament_index_cpp::PackageNotFoundError &) {
    throw std::runtime_error(
      "no type support for package '" + package + "': it is not in the ament index");
  }
  // The library path is <prefix>/lib/lib<package>__<introspection identifier>.so, whichever
  // accepted identifier was passed in.
  const std::filesystem::path path =
    std::filesystem::path(prefix) / "lib" /
    ("lib" + package + "__" + rosidl_typesupport_introspection_cpp::typesupport_identifier + ".so");
  try {
    // A load failure is reported again with the package name so the message says which type
    // failed.
    return std::make_shared<rcpputils::SharedLibrary>(path.string());
  } catch (const std::runtime_error & error) {
    throw std::runtime_error(
      "no type support for package '" + package + "' (" + error.what() + ")");
  }
}

const rosidl_message_type_support_t * get_typesupport_handle(
  const std::string & type,
  const std::string & typesupport_identifier,
  rcpputils::SharedLibrary & library)
{
  require_known_identifier(typesupport_identifier);
  auto [package, middle, name] = extract_type_identifier(type);
  // "pkg/Type" is treated as "pkg/msg/Type".
  if (middle.empty()) {
    middle = "msg";
  }
  const std::string symbol =
    std::string(rosidl_typesupport_introspection_cpp::typesupport_identifier) +
    "__get_message_type_support_handle__" + package + "__" + middle + "__" + name;
  // Checking first gives a clear error for an unknown message name instead of a failed symbol
  // lookup.
  if (!library.has_symbol(symbol)) {
    throw std::runtime_error(
      "package '" + package + "' has no message named '" + middle + "/" + name + "'");
  }
  using Getter = const rosidl_message_type_support_t * (*)();
  const auto getter = reinterpret_cast<Getter>(library.get_symbol(symbol));
  const rosidl_message_type_support_t * handle = getter();
  // The handle is accepted only if it carries C++ introspection data, so callers can rely on
  // handle->data having that layout.
  if (
    handle == nullptr || handle->data == nullptr || handle->typesupport_identifier == nullptr ||
    std::strcmp(
      handle->typesupport_identifier,
      rosidl_typesupport_introspection_cpp::typesupport_identifier) != 0) {
    throw std::runtime_error(
      "the type support of '" + type + "' returned no C++ introspection data");
  }
  // The handle comes from the loaded library, so it is only usable while that library stays
  // loaded.
  return handle;
}

}  // namespace rclcpp
