// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "ros2cli/parameter_format.hpp"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "rcl_interfaces/msg/parameter_type.hpp"
#include "ros2cli/python_format.hpp"
#include "ros2cli/yaml_emitter.hpp"

namespace ros2cli
{
namespace
{

using rcl_interfaces::msg::ParameterType;
using rcl_interfaces::msg::ParameterValue;

// Builds Python's list repr by passing each element through `repr` and joining with ", " inside
// brackets. An empty vector gives "[]", and {1, 2} with integer_repr gives "[1, 2]".
template<typename T, typename Repr>
std::string python_list(const std::vector<T> & values, Repr repr)
{
  std::string out = "[";
  for (size_t i = 0; i < values.size(); ++i) {
    out += (i ? ", " : "") + repr(values[i]);
  }
  return out + "]";
}

/// Python's repr() of an array.array, which is how integer and double arrays reach ros2cli.
template<typename T, typename Repr>
std::string python_array(char typecode, const std::vector<T> & values, Repr repr)
{
  // An empty array prints as "array('q')" with no list at all. A non-empty one wraps the list,
  // e.g. "array('d', [1.0, 2.5])".
  const std::string head = std::string("array('") + typecode + "'";
  return values.empty() ? head + ")" : head + ", " + python_list(values, repr) + ")";
}

// A named function taking int64_t, so it can be handed to python_array as the Repr for integer
// arrays, just as python_float_repr is for doubles.
std::string integer_repr(int64_t value)
{
  return std::to_string(value);
}

// Maps each parameter type to one YAML node. Scalars become scalars and every array type becomes a
// sequence of its elements. A not-set or unrecognised type becomes YAML null.
YamlNode yaml_value(const ParameterValue & value)
{
  // Declared before the switch because a case label may not jump past an initialised local. Only
  // the array cases use it.
  YamlNode list = YamlNode::sequence();
  switch (value.type) {
    case ParameterType::PARAMETER_BOOL:
      return YamlNode::boolean(value.bool_value);
    case ParameterType::PARAMETER_INTEGER:
      return YamlNode::integer(value.integer_value);
    case ParameterType::PARAMETER_DOUBLE:
      return YamlNode::floating(value.double_value);
    case ParameterType::PARAMETER_STRING:
      return YamlNode::string(value.string_value);
    case ParameterType::PARAMETER_BYTE_ARRAY:
      for (uint8_t b : value.byte_array_value) {
        // Bytes are written as unsigned integers, not as characters.
        list.append(YamlNode::unsigned_integer(b));
      }
      return list;
    case ParameterType::PARAMETER_BOOL_ARRAY:
      for (bool b : value.bool_array_value) {
        list.append(YamlNode::boolean(b));
      }
      return list;
    case ParameterType::PARAMETER_INTEGER_ARRAY:
      for (int64_t v : value.integer_array_value) {
        list.append(YamlNode::integer(v));
      }
      return list;
    case ParameterType::PARAMETER_DOUBLE_ARRAY:
      for (double v : value.double_array_value) {
        list.append(YamlNode::floating(v));
      }
      return list;
    case ParameterType::PARAMETER_STRING_ARRAY:
      for (const std::string & v : value.string_array_value) {
        list.append(YamlNode::string(v));
      }
      return list;
    default:
      return YamlNode::null();
  }
}

/// Parameters grouped by the dots in their names; std::map gives the sorted order PyYAML uses.
struct ParameterTree
{
  // When set, this node is a parameter and to_node returns it, ignoring any children.
  std::optional<YamlNode> value;
  // Keyed by one name segment, the text between two dots.
  std::map<std::string, ParameterTree> children;

  // Splits at the first dot and recurses with the rest, so "a.b.c" lands in
  // children["a"].children["b"].children["c"].value.
  void insert(const std::string & name, const YamlNode & leaf)
  {
    const size_t dot = name.find('.');
    if (dot != std::string::npos) {
      auto head = children.find(name.substr(0, dot));
      // A name that is both a parameter and a prefix of others stays whole rather than lost.
      if (head == children.end() || !head->second.value) {
        children[name.substr(0, dot)].insert(name.substr(dot + 1), leaf);
        return;
      }
    }
    // Reached when there is no dot, or when the head segment is already a parameter. With "a"
    // already set, inserting "a.b" stores the key "a.b" beside "a".
    children[name].value = leaf;
  }

  YamlNode to_node() const
  {
    if (value) {
      return *value;
    }
    // An interior node becomes a mapping whose keys follow the std::map order.
    YamlNode node = YamlNode::mapping();
    for (const auto & [key, child] : children) {
      node.insert(key, child.to_node());
    }
    return node;
  }
};

}  // namespace

// Picks a label and a Python-style repr for the value's type, and returns only the repr when
// `hide_type` is set.
std::string parameter_get_text(const ParameterValue & value, bool hide_type)
{
  std::string label;
  std::string text;
  switch (value.type) {
    case ParameterType::PARAMETER_BOOL:
      label = "Boolean value is:";
      text = python_bool_repr(value.bool_value);
      break;
    case ParameterType::PARAMETER_INTEGER:
      label = "Integer value is:";
      text = std::to_string(value.integer_value);
      break;
    case ParameterType::PARAMETER_DOUBLE:
      label = "Double value is:";
      text = python_float_repr(value.double_value);
      break;
    case ParameterType::PARAMETER_STRING:
      label = "String value is:";
      // A plain string prints raw and unquoted, while string array elements go through
      // python_str_repr.
      text = value.string_value;
      break;
    case ParameterType::PARAMETER_BYTE_ARRAY:
      label = "Byte values are:";
      // Each byte becomes its own one-byte bytes object, so {65, 10} gives "[b'A', b'\n']".
      text = python_list(value.byte_array_value, [](uint8_t b) { return python_bytes_repr({b}); });
      break;
    case ParameterType::PARAMETER_BOOL_ARRAY:
      label = "Boolean values are:";
      text = python_list(value.bool_array_value, python_bool_repr);
      break;
    case ParameterType::PARAMETER_INTEGER_ARRAY:
      label = "Integer values are:";
      text = python_array('q', value.integer_array_value, integer_repr);
      break;
    case ParameterType::PARAMETER_DOUBLE_ARRAY:
      label = "Double values are:";
      text = python_array('d', value.double_array_value, python_float_repr);
      break;
    case ParameterType::PARAMETER_STRING_ARRAY:
      label = "String values are:";
      text = python_list(value.string_array_value, python_str_repr);
      break;
    default:
      // Returned early so the not-set text never gets a label in front of it.
      return hide_type ? "None" : "Parameter not set.";
  }
  // For example, a double 1.0 gives "Double value is: 1.0".
  return hide_type ? text : label + " " + text;
}

std::string parameter_dump_yaml(
  const std::string & node_fqn,
  const std::vector<std::string> & names,
  const std::vector<ParameterValue> & values)
{
  // Sorted insertion puts a parameter "a" before "a.b", which the tree relies on.
  std::map<std::string, YamlNode> sorted;
  // Entries past the shorter vector's length are ignored. For a duplicate name, emplace keeps the
  // first value.
  for (size_t i = 0; i < names.size() && i < values.size(); ++i) {
    sorted.emplace(names[i], yaml_value(values[i]));
  }
  ParameterTree parameters;
  for (const auto & [name, value] : sorted) {
    parameters.insert(name, value);
  }
  YamlNode node_entry = YamlNode::mapping();
  // The tree sits under "ros__parameters", which sits under the node's name at the root.
  node_entry.insert("ros__parameters", parameters.to_node());
  YamlNode root = YamlNode::mapping();
  root.insert(node_fqn, node_entry);
  // ros2 param dump leaves PyYAML at its default of escaping non-ASCII text.
  return to_yaml(root, false);
}

}  // namespace ros2cli
