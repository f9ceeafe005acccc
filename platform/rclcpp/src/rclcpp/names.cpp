// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "names.hpp"

#include <cctype>
#include <string>

namespace rclcpp
{
namespace names
{

namespace
{

// Validation checks this limit only after the character rules.
constexpr size_t kMaxNodeNameLength = 255;
// 255 minus the longest prefix and suffix the middleware adds ("rq" ... "Request").
constexpr size_t kMaxTopicNameLength = 247;

bool is_name_char(char c)
{
  // The cast to unsigned char keeps negative char values out of isalnum, which accepts only
  // unsigned char values or EOF.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool is_digit(char c)
{
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

std::string prefixed(const char * kind, const char * text)
{
  // For example, prefixed("service", "name must not be empty string") gives "service name must not
  // be empty string".
  return std::string(kind) + " " + text;
}

}  // namespace

std::optional<NameError> validate_node_name(const std::string & name)
{
  if (name.empty()) {
    return NameError{"node name must not be empty", 0};
  }
  // Characters are checked before the leading digit, so "1a-b" reports the '-' at index 2. When
  // the name is too long, the reported index is 254, the last position allowed.
  for (size_t i = 0; i < name.size(); ++i) {
    if (!is_name_char(name[i])) {
      return NameError{"node name must not contain characters other than alphanumerics or '_'", i};
    }
  }
  if (is_digit(name[0])) {
    return NameError{"node name must not start with a number", 0};
  }
  if (name.size() > kMaxNodeNameLength) {
    return NameError{"node name length should not exceed 255", kMaxNodeNameLength - 1};
  }
  return std::nullopt;
}

std::optional<NameError> validate_namespace(const std::string & ns)
{
  if (ns.empty()) {
    return NameError{"namespace must not be empty", 0};
  }
  if (ns[0] != '/') {
    return NameError{"namespace must be absolute, it must lead with a '/'", 0};
  }
  // A bare "/" returns early, before the trailing-slash check that would otherwise reject it.
  if (ns == "/") {
    return std::nullopt;
  }
  if (ns.back() == '/') {
    return NameError{"namespace must not end with a '/', unless only a '/'", ns.size() - 1};
  }
  for (size_t i = 0; i < ns.size(); ++i) {
    if (!is_name_char(ns[i]) && ns[i] != '/') {
      return NameError{
        "namespace must not contain characters other than alphanumerics, '_', or '/'", i};
    }
    // "/a//b" reports index 3, the second slash. "/a/1b" reports index 3 through the token rule on
    // the next check.
    if (ns[i] == '/' && i + 1 < ns.size() && ns[i + 1] == '/') {
      return NameError{"namespace must not contain repeated '/'", i + 1};
    }
    if (ns[i] == '/' && i + 1 < ns.size() && is_digit(ns[i + 1])) {
      return NameError{"namespace must not have a token that starts with a number", i + 1};
    }
  }
  if (ns.size() > kMaxTopicNameLength) {
    return NameError{"namespace should not exceed '247'", kMaxTopicNameLength - 1};
  }
  return std::nullopt;
}

std::optional<NameError> validate_topic_name(const std::string & name, const char * kind)
{
  if (name.empty()) {
    return NameError{prefixed(kind, "name must not be empty string"), 0};
  }
  if (name.back() == '/') {
    return NameError{prefixed(kind, "name must not end with a forward slash"), name.size() - 1};
  }
  bool in_braces = false;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    // A tilde is allowed only at index 0 and must be followed by '/' unless it stands alone. So
    // "~" and "~/x" pass, while "a~" fails at index 1 and "~x" fails at index 0.
    if (c == '~') {
      if (i != 0) {
        return NameError{
          prefixed(kind, "name must not have tilde '~' unless it is the first character"), i};
      }
      if (name.size() > 1 && name[1] != '/') {
        return NameError{
          prefixed(
            kind, "name must not have a tilde '~' that is not followed by a forward slash '/'"),
          i};
      }
      continue;
    }
    if (c == '{' || c == '}') {
      // A '{' seen while already inside braces fails, and so does a '}' seen outside them. Nesting
      // is therefore rejected at the offending character.
      if ((c == '{') == in_braces) {
        return NameError{
          prefixed(kind, "name must not have unmatched (unbalanced) curly braces '{}'"), i};
      }
      in_braces = c == '{';
      continue;
    }
    if (!is_name_char(c) && c != '/') {
      return NameError{
        prefixed(
          kind, "name must not contain characters other than alphanumerics, '_', '~', '{', or '}'"),
        i};
    }
    if (in_braces && c == '/') {
      return NameError{prefixed(kind, "name must not contain a '/' inside a substitution"), i};
    }
    // A character right after '{' is not a token start, so "{1}" passes this rule. In "~/1x" the
    // '1' follows '/' and fails at index 2.
    const bool token_start = i == 0 || name[i - 1] == '/';
    if (token_start && is_digit(c)) {
      return NameError{prefixed(kind, "name token must not start with a number"), i};
    }
  }
  // A brace left open at the end reports the last index of the name.
  if (in_braces) {
    return NameError{
      prefixed(kind, "name must not have unmatched (unbalanced) curly braces '{}'"),
      name.size() - 1};
  }
  return std::nullopt;
}

// Tilde and braces are rejected here by the character rule, since expansion has already replaced
// them. A bare "/" is rejected as well.
std::optional<NameError> validate_full_topic_name(const std::string & name, const char * kind)
{
  if (name.empty()) {
    return NameError{prefixed(kind, "name must not be empty"), 0};
  }
  if (name[0] != '/') {
    return NameError{prefixed(kind, "name must be absolute, it must lead with a '/'"), 0};
  }
  if (name.size() > 1 && name.back() == '/') {
    return NameError{prefixed(kind, "name must not end with a '/'"), name.size() - 1};
  }
  if (name == "/") {
    return NameError{prefixed(kind, "name must not end with a '/'"), 0};
  }
  for (size_t i = 0; i < name.size(); ++i) {
    if (!is_name_char(name[i]) && name[i] != '/') {
      return NameError{
        prefixed(kind, "name must not contain characters other than alphanumerics, '_', or '/'"),
        i};
    }
    if (name[i] == '/' && i + 1 < name.size() && name[i + 1] == '/') {
      return NameError{prefixed(kind, "name must not contain repeated '/'"), i + 1};
    }
    if (name[i] == '/' && i + 1 < name.size() && is_digit(name[i + 1])) {
      return NameError{
        prefixed(kind, "name must not have a token that starts with a number"), i + 1};
    }
  }
  if (name.size() > kMaxTopicNameLength) {
    return NameError{
      std::string(kind) + " length should not exceed '247'", kMaxTopicNameLength - 1};
  }
  return std::nullopt;
}

std::string normalize_namespace(const std::string & ns)
{
  if (ns.empty()) {
    return "/";
  }
  // "robot" becomes "/robot". A trailing slash is kept and left for validate_namespace to reject.
  return ns[0] == '/' ? ns : "/" + ns;
}

std::optional<NameError> expand_topic_name(
  const std::string & name,
  const std::string & node_name,
  const std::string & node_namespace,
  std::string & expanded)
{
  // Example for node "talker" in "/robot": "~/status" becomes "/robot/talker/status", "chatter"
  // becomes "/robot/chatter", "{node}/x" becomes "/robot/talker/x", and "/abs" stays as it is.
  const std::string node_path =
    node_namespace == "/" ? "/" + node_name : node_namespace + "/" + node_name;
  std::string result = name;
  if (!result.empty() && result[0] == '~') {
    result = node_path + result.substr(1);
  }
  std::string substituted;
  for (size_t i = 0; i < result.size(); ++i) {
    if (result[i] != '{') {
      substituted += result[i];
      continue;
    }
    // The error index counts positions in the string after the tilde was replaced, not in the name
    // as given.
    const size_t close = result.find('}', i);
    if (close == std::string::npos) {
      return NameError{"unmatched curly brace in '" + name + "'", i};
    }
    const std::string key = result.substr(i + 1, close - i - 1);
    if (key == "node") {
      substituted += node_name;
    } else if (key == "ns" || key == "namespace") {
      substituted += node_namespace;
    } else {
      return NameError{"unknown substitution: {" + key + "}", i};
    }
    // Jumping to the '}' lets the loop's ++i resume right after the substitution.
    i = close;
  }
  // A result that is still relative after substitution gets the namespace prepended. In the root
  // namespace it gets only "/".
  if (substituted.empty() || substituted[0] != '/') {
    substituted = (node_namespace == "/" ? "/" : node_namespace + "/") + substituted;
  }
  expanded = substituted;
  return std::nullopt;
}

}  // namespace names
}  // namespace rclcpp
