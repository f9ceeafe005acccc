// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__NAMES_HPP_
#define RCLCPP__NAMES_HPP_

#include <cstddef>
#include <optional>
#include <string>

namespace rclcpp
{
namespace names
{

/// Why a name is invalid and the index of the offending character.
struct NameError
{
  std::string message;
  size_t index;
};

std::optional<NameError> validate_node_name(const std::string & name);
/// Expects an absolute namespace (see normalize_namespace()).
std::optional<NameError> validate_namespace(const std::string & ns);
/// A topic or service name as a user writes it: relative, absolute, "~"-prefixed or with
/// substitutions. `kind` ("topic" or "service") goes into the messages.
std::optional<NameError> validate_topic_name(const std::string & name, const char * kind);
/// A fully expanded name as it goes to the middleware.
std::optional<NameError> validate_full_topic_name(const std::string & name, const char * kind);

/// "" becomes "/", a missing leading "/" is added.
std::string normalize_namespace(const std::string & ns);

/// Expands "~", "{node}", "{ns}"/"{namespace}" and relative names against the node's name and
/// namespace. Returns the error for an unknown substitution.
std::optional<NameError> expand_topic_name(
  const std::string & name,
  const std::string & node_name,
  const std::string & node_namespace,
  std::string & expanded);

}  // namespace names
}  // namespace rclcpp

#endif  // RCLCPP__NAMES_HPP_
