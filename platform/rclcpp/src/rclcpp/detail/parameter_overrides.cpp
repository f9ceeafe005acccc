// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rclcpp/detail/parameter_overrides.hpp"

#include <yaml-cpp/yaml.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "rclcpp/exceptions.hpp"

namespace rclcpp
{
namespace detail
{
namespace
{

/// One value aimed at the nodes whose name matches `node_key` (which may hold * and **).
struct ParameterEntry
{
  std::string node_key;
  std::string name;
  ParameterValue value;
};

/// Key below which a params file lists a node's parameters.
constexpr char kParametersKey[] = "ros__parameters";

/// Node key used for a `-p` rule that names no node.
constexpr char kAllNodesKey[] = "/**";

[[noreturn]] void fail(const std::string & message)
{
  throw exceptions::InvalidParametersException(message);
}

bool is_one_of(const std::string & text, std::initializer_list<const char *> words)
{
  for (const char * word : words) {
    if (text == word) {
      return true;
    }
  }
  return false;
}

/// The value of a plain (unquoted) scalar, typed the way ROS params files type it.
ParameterValue typed_plain_scalar(const std::string & text)
{
  if (is_one_of(text, {"Y", "y", "yes", "Yes", "YES", "true", "True", "TRUE", "on", "On", "ON"})) {
    return ParameterValue(true);
  }
  if (is_one_of(
        text, {"N", "n", "no", "No", "NO", "false", "False", "FALSE", "off", "Off", "OFF"})) {
    return ParameterValue(false);
  }
  char * end = nullptr;
  errno = 0;
  const long long integer = std::strtoll(text.c_str(), &end, 0);  // NOLINT(runtime/int)
  if (errno == 0 && end != text.c_str() && *end == '\0') {
    return ParameterValue(static_cast<int64_t>(integer));
  }
  if (is_one_of(text, {".nan", ".NaN", ".NAN"})) {
    return ParameterValue(std::numeric_limits<double>::quiet_NaN());
  }
  if (is_one_of(text, {".inf", ".Inf", ".INF", "+.inf", "+.Inf", "+.INF"})) {
    return ParameterValue(std::numeric_limits<double>::infinity());
  }
  if (is_one_of(text, {"-.inf", "-.Inf", "-.INF"})) {
    return ParameterValue(-std::numeric_limits<double>::infinity());
  }
  errno = 0;
  const double real = std::strtod(text.c_str(), &end);
  if (errno == 0 && end != text.c_str() && *end == '\0') {
    return ParameterValue(real);
  }
  return ParameterValue(text);
}

/// Where a YAML node sits, for error messages: "<origin> at line N".
std::string where(const std::string & origin, const YAML::Mark & mark)
{
  if (mark.is_null()) {
    return origin;
  }
  return origin + " at line " + std::to_string(mark.line + 1);
}

ParameterValue typed_scalar(const YAML::Node & node)
{
  // Quoted scalars carry the non-specific tag "!" and are strings whatever they look like.
  if (node.Tag() == "!") {
    return ParameterValue(node.Scalar());
  }
  return typed_plain_scalar(node.Scalar());
}

template<typename T>
std::vector<T> elements_of(const std::vector<ParameterValue> & values)
{
  std::vector<T> out;
  out.reserve(values.size());
  for (const auto & value : values) {
    out.push_back(value.get<T>());
  }
  return out;
}

ParameterValue typed_sequence(const YAML::Node & node, const std::string & origin)
{
  if (node.size() == 0) {
    fail(where(origin, node.Mark()) + ": an empty sequence has no element type");
  }
  std::vector<ParameterValue> elements;
  for (const auto & element : node) {
    if (!element.IsScalar()) {
      fail(where(origin, element.Mark()) + ": sequence elements must be plain values");
    }
    elements.push_back(typed_scalar(element));
    if (elements.back().get_type() != elements.front().get_type()) {
      fail(
        where(origin, element.Mark()) + ": all elements of a sequence must have the same type, " +
        "found " + to_string(elements.front().get_type()) + " and " +
        to_string(elements.back().get_type()));
    }
  }
  switch (elements.front().get_type()) {
    case PARAMETER_BOOL:
      return ParameterValue(elements_of<bool>(elements));
    case PARAMETER_INTEGER:
      return ParameterValue(elements_of<int64_t>(elements));
    case PARAMETER_DOUBLE:
      return ParameterValue(elements_of<double>(elements));
    default:
      return ParameterValue(elements_of<std::string>(elements));
  }
}

ParameterValue typed_value(const YAML::Node & node, const std::string & origin)
{
  switch (node.Type()) {
    case YAML::NodeType::Scalar:
      return typed_scalar(node);
    case YAML::NodeType::Sequence:
      return typed_sequence(node, origin);
    case YAML::NodeType::Map:
      fail(where(origin, node.Mark()) + ": a map is not a parameter value");
    default:
      fail(where(origin, node.Mark()) + ": no value");
  }
}

/// Collects the parameters below `ros__parameters`; nested maps make dotted names.
void collect_parameters(
  const YAML::Node & node,
  const std::string & prefix,
  const std::string & node_key,
  const std::string & origin,
  std::vector<ParameterEntry> & entries)
{
  if (!node.IsMap()) {
    fail(where(origin, node.Mark()) + ": '" + kParametersKey + "' must hold a map of parameters");
  }
  for (const auto & item : node) {
    const std::string key = item.first.as<std::string>();
    const std::string name = prefix.empty() ? key : prefix + "." + key;
    if (item.second.IsMap()) {
      collect_parameters(item.second, name, node_key, origin, entries);
    } else if (item.second.IsNull()) {
      // A missing value has no position of its own; the key's line is the one to fix.
      fail(where(origin, item.first.Mark()) + ": no value (parameter '" + name + "')");
    } else {
      try {
        entries.push_back({node_key, name, typed_value(item.second, origin)});
      } catch (const exceptions::InvalidParametersException & ex) {
        fail(std::string(ex.what()) + " (parameter '" + name + "')");
      }
    }
  }
}

/// A node key as rcl spells it: leading "/", one "/" between the nesting levels.
std::string join_node_key(const std::string & outer, const std::string & key)
{
  std::string trimmed = key;
  while (!trimmed.empty() && trimmed.front() == '/') {
    trimmed.erase(0, 1);
  }
  while (!trimmed.empty() && trimmed.back() == '/') {
    trimmed.pop_back();
  }
  return outer + "/" + trimmed;
}

/// Walks node names (possibly nested by namespace) down to `ros__parameters`.
void collect_nodes(
  const YAML::Node & node,
  const std::string & node_key,
  const std::string & origin,
  std::vector<ParameterEntry> & entries)
{
  if (!node.IsMap()) {
    fail(
      where(origin, node.Mark()) + ": expected a node name with '" + kParametersKey + "' below it");
  }
  for (const auto & item : node) {
    const std::string key = item.first.as<std::string>();
    if (key == kParametersKey) {
      if (node_key.empty()) {
        fail(where(origin, item.first.Mark()) + ": '" + kParametersKey + "' without a node name");
      }
      collect_parameters(item.second, "", node_key, origin, entries);
    } else {
      collect_nodes(item.second, join_node_key(node_key, key), origin, entries);
    }
  }
}

void parse_params_file(const std::string & path, std::vector<ParameterEntry> & entries)
{
  const std::string origin = "parameters file '" + path + "'";
  YAML::Node root;
  try {
    root = YAML::LoadFile(path);
  } catch (const YAML::BadFile &) {
    fail("cannot open " + origin);
  } catch (const YAML::Exception & ex) {
    fail(where(origin, ex.mark) + ": " + ex.msg);
  }
  if (root.IsNull()) {
    return;  // an empty file (or one of comments only) sets nothing
  }
  try {
    collect_nodes(root, "", origin, entries);
  } catch (const YAML::Exception & ex) {
    fail(where(origin, ex.mark) + ": " + ex.msg);
  }
}

/// Name tokens joined by "." or "/" (the latter for names such as
/// "qos_overrides./scan.subscription.depth"); no empty token.
bool is_valid_parameter_name(const std::string & name)
{
  const auto is_separator = [](char c) { return c == '.' || c == '/'; };
  if (name.empty() || is_separator(name.front()) || is_separator(name.back())) {
    return false;
  }
  char previous = '.';
  for (const char c : name) {
    const bool word = std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    if (!word && !(is_separator(c) && (previous != c) && !(previous == '/' && c == '.'))) {
      return false;
    }
    previous = c;
  }
  return true;
}

void parse_param_rule(const std::string & rule, std::vector<ParameterEntry> & entries)
{
  const std::string origin = "parameter rule '" + rule + "'";
  const size_t assign = rule.find(":=");
  if (assign == std::string::npos) {
    fail("invalid " + origin + ": expected [node:]name:=value");
  }
  std::string name = rule.substr(0, assign);
  std::string node_key = kAllNodesKey;
  const size_t colon = name.find(':');
  if (colon != std::string::npos) {
    node_key = join_node_key("", name.substr(0, colon));
    name = name.substr(colon + 1);
    if (node_key == "/") {
      fail("invalid " + origin + ": empty node name");
    }
  }
  if (!is_valid_parameter_name(name)) {
    fail("invalid " + origin + ": '" + name + "' is not a valid parameter name");
  }
  try {
    entries.push_back({node_key, name, parse_parameter_value(rule.substr(assign + 2))});
  } catch (const exceptions::InvalidParametersException & ex) {
    fail("invalid " + origin + ": " + ex.what());
  }
}

std::vector<std::string> split_name(const std::string & fully_qualified)
{
  std::vector<std::string> tokens;
  size_t start = 0;
  while (start <= fully_qualified.size()) {
    size_t end = fully_qualified.find('/', start);
    if (end == std::string::npos) {
      end = fully_qualified.size();
    }
    if (end > start) {
      tokens.push_back(fully_qualified.substr(start, end - start));
    }
    start = end + 1;
  }
  return tokens;
}

/// Wildcard match of `pattern` against `text`, element by element: a star element stands for any
/// run of elements (none included), any other element must `match` exactly one. On a mismatch
/// the last star takes one more element and matching resumes after it; earlier stars never need
/// to change, so the cost is at most pattern length times text length, whatever the stars.
template<typename Sequence, typename IsStar, typename Matches>
bool wildcard_match(const Sequence & pattern, const Sequence & text, IsStar is_star, Matches match)
{
  size_t p = 0;
  size_t t = 0;
  size_t star = pattern.size();  // none yet
  size_t star_text = 0;
  while (t < text.size()) {
    if (p < pattern.size() && is_star(pattern[p])) {
      star = p++;
      star_text = t;
    } else if (p < pattern.size() && match(pattern[p], text[t])) {
      ++p;
      ++t;
    } else if (star != pattern.size()) {
      p = star + 1;
      t = ++star_text;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && is_star(pattern[p])) {
    ++p;
  }
  return p == pattern.size();
}

/// `*` inside a token stands for any run of characters of one name token.
bool token_matches(const std::string & pattern, const std::string & token)
{
  return wildcard_match(
    pattern, token, [](char c) { return c == '*'; }, [](char a, char b) { return a == b; });
}

/// A key token "**" stands for any number of name tokens (none included), "*" for exactly one.
bool tokens_match(const std::vector<std::string> & key, const std::vector<std::string> & name)
{
  return wildcard_match(
    key,
    name,
    [](const std::string & token) { return token == "**"; },
    [](const std::string & pattern, const std::string & token) {
      return token_matches(pattern, token);
    });
}

bool node_key_matches(const std::string & node_key, const std::string & node_fqn)
{
  return tokens_match(split_name(node_key), split_name(node_fqn));
}

}  // namespace

ParameterValue parse_parameter_value(const std::string & yaml_text)
{
  const std::string origin = "value '" + yaml_text + "'";
  YAML::Node node;
  try {
    node = YAML::Load(yaml_text);
  } catch (const YAML::Exception & ex) {
    fail(origin + ": " + ex.msg);
  }
  if (node.IsNull() || !node.IsDefined()) {
    fail(origin + ": no value");
  }
  return typed_value(node, origin);
}

std::map<std::string, ParameterValue> resolve_parameter_overrides(
  const std::string & node_fqn,
  const std::vector<std::string> & parameter_arguments,
  const std::vector<Parameter> & parameter_overrides)
{
  std::vector<ParameterEntry> entries;
  for (size_t i = 0; i < parameter_arguments.size(); ++i) {
    const std::string & flag = parameter_arguments[i];
    const bool is_rule = flag == "-p" || flag == "--param";
    if (!is_rule && flag != "--params-file") {
      fail("unexpected parameter argument '" + flag + "'");
    }
    if (i + 1 == parameter_arguments.size()) {
      fail("argument '" + flag + "' needs a value after it");
    }
    const std::string & operand = parameter_arguments[++i];
    if (is_rule) {
      parse_param_rule(operand, entries);
    } else {
      parse_params_file(operand, entries);
    }
  }

  std::map<std::string, ParameterValue> result;
  for (const auto & entry : entries) {
    if (node_key_matches(entry.node_key, node_fqn)) {
      result[entry.name] = entry.value;
    }
  }
  for (const auto & parameter : parameter_overrides) {
    result[parameter.get_name()] = parameter.get_parameter_value();
  }
  return result;
}

}  // namespace detail
}  // namespace rclcpp
