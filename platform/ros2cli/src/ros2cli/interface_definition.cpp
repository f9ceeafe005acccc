// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "ros2cli/interface_definition.hpp"

#include <sstream>
#include <string>
#include <vector>

#include "ros2cli/ament_index.hpp"
#include "ros2cli/run_command.hpp"

namespace ros2cli
{
namespace
{

namespace fs = std::filesystem;

/// Nested expansion stops here, so a definition that (wrongly) contains itself cannot recurse
/// without end.
constexpr int kMaxNesting = 32;

std::string trim(const std::string & text)
{
  // A text made only of whitespace returns "" rather than reaching the substr below with npos.
  const size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) {
    return "";
  }
  return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

std::string rtrim(const std::string & text)
{
  const size_t end = text.find_last_not_of(" \t\r\n");
  return end == std::string::npos ? "" : text.substr(0, end + 1);
}

bool is_primitive(const std::string & type)
{
  static const std::set<std::string> kPrimitives = {
    "bool",
    "byte",
    "char",
    "float32",
    "float64",
    "int8",
    "uint8",
    "int16",
    "uint16",
    "int32",
    "uint32",
    "int64",
    "uint64",
    "string",
    "wstring"};
  // A bounded type such as "string<=10" is checked by its part before "<=".
  const size_t bound = type.find("<=");
  return kPrimitives.count(bound == std::string::npos ? type : type.substr(0, bound)) > 0;
}

std::vector<std::string> split(const std::string & text, char separator)
{
  std::vector<std::string> parts;
  std::stringstream stream(text);
  for (std::string part; std::getline(stream, part, separator);) {
    parts.push_back(part);
  }
  // getline yields no empty part after a trailing separator, so one is added: "a/b/" gives {"a",
  // "b", ""}, which then fails the three-part check.
  if (!text.empty() && text.back() == separator) {
    parts.emplace_back();
  }
  return parts;
}

void show(
  const std::string & type,
  bool comments,
  const InterfaceShowOptions & options,
  const std::function<std::string(const fs::path &)> & read_file,
  int depth,
  std::string & out)
{
  // The package is the text before the first slash, used to resolve unqualified field types in
  // this definition.
  const std::string package = type.substr(0, type.find('/'));
  std::stringstream text(read_file(interface_file(type)));
  const std::string indent(static_cast<size_t>(depth), '\t');
  for (std::string raw; std::getline(text, raw);) {
    std::string line = rtrim(raw);
    // A line whose first non-blank character is '#' counts as a comment only.
    const bool comment_only = trim(line).rfind('#', 0) == 0;
    if (!comments) {
      if (line.empty() || comment_only) {
        continue;
      }
      // With comments off, a trailing comment is cut and the rest trimmed, so "int32 x  # note"
      // becomes "int32 x".
      line = trim(line.substr(0, line.find('#')));
    }
    // Empty lines stay unindented when comments are kept.
    out += line.empty() ? "\n" : indent + line + "\n";
    if (const auto nested = nested_type_of_line(package, line)) {
      // Levels 0 through 31 are allowed; a nested type found at depth 31 would reach 32 and throws
      // instead.
      if (depth + 1 >= kMaxNesting) {
        throw PackageError("Interface '" + type + "' nests types too deeply");
      }
      // The nested definition is printed right below the field, one tab deeper, and uses
      // nested_comments instead of the top-level setting.
      show(*nested, options.nested_comments, options, read_file, depth + 1, out);
    }
  }
}

}  // namespace

std::map<std::string, std::map<std::string, std::set<std::string>>> installed_interfaces()
{
  std::map<std::string, std::map<std::string, std::set<std::string>>> interfaces;
  for (const auto & [package, prefix] : ament_resources("rosidl_interfaces")) {
    const auto content = ament_resource_content("rosidl_interfaces", package);
    std::stringstream lines(content.value_or(""));
    for (std::string line; std::getline(lines, line);) {
      const size_t slash = line.find('/');
      // A line such as "msg/Foo.idl" has kind "msg" and key "msg/Foo"; the set keeps one key when
      // a type is listed under several extensions.
      const size_t dot = line.rfind('.');
      // Lines without a slash, without a dot, or with the last dot before the slash are skipped.
      if (slash == std::string::npos || dot == std::string::npos || dot < slash) {
        continue;
      }
      const std::string kind = line.substr(0, slash);
      if (kind == "msg" || kind == "srv" || kind == "action") {
        interfaces[kind][package].insert(line.substr(0, dot));
      }
    }
  }
  return interfaces;
}

fs::path interface_file(const std::string & type)
{
  // "pkg/msg/Foo" resolves to <prefix>/share/pkg/msg/Foo.msg.
  const std::vector<std::string> parts = split(type, '/');
  if (parts.size() != 3) {
    throw PackageError("Invalid name '" + type + "'. Expected three parts separated by '/'");
  }
  for (const std::string & part : parts) {
    // Rejecting empty, "." and ".." parts keeps every part a plain name under the package's share
    // directory.
    if (part.empty() || part == "." || part == "..") {
      throw PackageError("Invalid name '" + type + "'. Expected three parts separated by '/'");
    }
  }
  const auto prefix = package_prefix(parts[0]);
  if (!prefix) {
    std::string searched;
    // The error lists each searched prefix, quoted and comma-separated.
    for (const fs::path & path : ament_prefixes()) {
      searched += (searched.empty() ? "'" : ", '") + path.string() + "'";
    }
    throw PackageError("package '" + parts[0] + "' not found, searching: [" + searched + "]");
  }
  fs::path path = *prefix / "share" / parts[0] / parts[1] / (parts[2] + "." + parts[1]);
  // The error_code overload makes an unreadable path report as not found instead of throwing
  // filesystem_error.
  std::error_code error;
  if (!fs::is_regular_file(path, error)) {
    throw PackageError("Could not find the interface '" + path.string() + "'");
  }
  return path;
}

std::optional<std::string> nested_type_of_line(
  const std::string & package, const std::string & line)
{
  std::stringstream words(trim(line.substr(0, line.find('#'))));
  std::string type;
  std::string name;
  // At least a type and a name are needed; a name holding '=' is a constant like "int32 X=1".
  if (!(words >> type >> name) || name.find('=') != std::string::npos) {
    return std::nullopt;  // a separator, a comment or a constant
  }
  // Array and sequence brackets are dropped: "geometry_msgs/Point[3]" gives "geometry_msgs/Point"
  // and then "geometry_msgs/msg/Point".
  const std::string base = type.substr(0, type.find('['));
  if (base.empty() || is_primitive(base)) {
    return std::nullopt;
  }
  const size_t slash = base.find('/');
  if (slash != std::string::npos) {
    return base.substr(0, slash) + "/msg/" + base.substr(slash + 1);
  }
  // A bare Header is resolved to std_msgs rather than to the current package.
  if (base == "Header") {
    return std::string("std_msgs/msg/Header");
  }
  // Any other unqualified type belongs to the package of the definition being shown.
  return package + "/msg/" + base;
}

std::string show_interface(
  const std::string & type,
  const InterfaceShowOptions & options,
  const std::function<std::string(const fs::path &)> & read_file)
{
  std::string out;
  // Only the top level uses options.comments; nested levels use nested_comments.
  show(type, options.comments, options, read_file, 0, out);
  return out;
}

}  // namespace ros2cli
