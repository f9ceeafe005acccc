// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__TYPESUPPORT_HELPERS_HPP_
#define RCLCPP__TYPESUPPORT_HELPERS_HPP_

#include <memory>
#include <string>
#include <tuple>

#include "rclcpp/visibility_control.hpp"
#include "rcpputils/shared_library.hpp"
#include "rosidl_runtime_c/message_type_support_struct.h"

namespace rclcpp
{

/// The package, middle module and type name of "pkg/msg/Type" ("pkg/Type": empty middle module).
/// Throws std::runtime_error when the text is not of that form or a part is no identifier.
RCLCPP_PUBLIC
std::tuple<std::string, std::string, std::string> extract_type_identifier(
  const std::string & full_type);

/// Loads the type support library of the package of `type` from the package's prefix in the
/// ament index. This runtime speaks through the C++ introspection type support, so both
/// "rosidl_typesupport_cpp" and "rosidl_typesupport_introspection_cpp" load that library.
/// Throws std::runtime_error when the package or its library cannot be found or loaded.
RCLCPP_PUBLIC
std::shared_ptr<rcpputils::SharedLibrary> get_typesupport_library(
  const std::string & type, const std::string & typesupport_identifier);

/// The message type support of `type` in `library`, loaded by get_typesupport_library. Valid
/// while the library stays loaded. Throws std::runtime_error when the library has no such
/// message.
RCLCPP_PUBLIC
const rosidl_message_type_support_t * get_typesupport_handle(
  const std::string & type,
  const std::string & typesupport_identifier,
  rcpputils::SharedLibrary & library);

}  // namespace rclcpp

#endif  // RCLCPP__TYPESUPPORT_HELPERS_HPP_
