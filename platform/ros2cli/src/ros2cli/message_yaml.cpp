// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "ros2cli/message_yaml.hpp"

#include <cstdint>
#include <string>

#include "ros2cli/python_format.hpp"
#include "ros2cli/yaml_emitter.hpp"
#include "rosidl_typesupport_introspection_cpp/field_types.hpp"

namespace ros2cli
{
namespace
{

namespace introspection = rosidl_typesupport_introspection_cpp;

// Reinterprets the member's type-support data pointer as the nested message's MessageMembers. This
// only holds for ROS_TYPE_MESSAGE members, and every caller checks the type id first.
const introspection::MessageMembers & nested_members(const introspection::MessageMember & member)
{
  return *static_cast<const introspection::MessageMembers *>(member.members_->data);
}

/// Python's len() of a UTF-8 string: its number of code points.
size_t code_point_count(const std::string & utf8)
{
  // The whole string is decoded, so multi-byte characters count once each. For example, "hé" is 3
  // bytes but counts as 2.
  return decode_utf8(utf8).size();
}

// Decodes the string and re-encodes only the first count code points, so a cut never splits a
// multi-byte character. A count past the end returns the whole string; for example, ("héllo", 2)
// gives "hé", which is 3 bytes.
std::string first_code_points(const std::string & utf8, size_t count)
{
  std::string out;
  const std::u32string code_points = decode_utf8(utf8);
  for (size_t i = 0; i < count && i < code_points.size(); ++i) {
    append_utf8(out, code_points[i]);
  }
  return out;
}

// Encodes the value as UTF-8 rather than emitting it as a raw byte. For example, byte 0xE9 becomes
// the two-byte sequence for U+00E9.
std::string one_character(char32_t code_point)
{
  std::string out;
  append_utf8(out, code_point);
  return out;
}

// Joins each high/low surrogate pair into one code point. For example, 0xD83D 0xDE00 gives 0x10000
// + (0x3D << 10) + 0x200 = 0x1F600.
std::string utf16_to_utf8(const std::u16string & text)
{
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (
      c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
      text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      // Skips the low half, since it was consumed with the high half above.
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // A high surrogate with no low one after it, or a stray low one, becomes U+FFFD.
      c = 0xFFFD;
    }
    append_utf8(out, c);
  }
  return out;
}

/// The type name rosidl's Python definitions use, for the array summaries.
std::string element_type_name(const introspection::MessageMember & member)
{
  // Any type id not listed falls to "unknown" and never throws.
  switch (member.type_id_) {
    case introspection::ROS_TYPE_FLOAT:
      return "float";
    case introspection::ROS_TYPE_DOUBLE:
      return "double";
    case introspection::ROS_TYPE_LONG_DOUBLE:
      return "long double";
    case introspection::ROS_TYPE_CHAR:
      return "char";
    case introspection::ROS_TYPE_WCHAR:
      return "wchar";
    case introspection::ROS_TYPE_BOOLEAN:
      return "boolean";
    case introspection::ROS_TYPE_OCTET:
      return "octet";
    case introspection::ROS_TYPE_UINT8:
      return "uint8";
    case introspection::ROS_TYPE_INT8:
      return "int8";
    case introspection::ROS_TYPE_UINT16:
      return "uint16";
    case introspection::ROS_TYPE_INT16:
      return "int16";
    case introspection::ROS_TYPE_UINT32:
      return "uint32";
    case introspection::ROS_TYPE_INT32:
      return "int32";
    case introspection::ROS_TYPE_UINT64:
      return "uint64";
    case introspection::ROS_TYPE_INT64:
      return "int64";
    case introspection::ROS_TYPE_STRING:
      return "string";
    case introspection::ROS_TYPE_WSTRING:
      return "wstring";
    // The namespace's "::" separators become "/". For example, namespace "std_msgs::msg" and name
    // "String" give "std_msgs/msg/String".
    case introspection::ROS_TYPE_MESSAGE: {
      const auto & nested = nested_members(member);
      std::string name = nested.message_namespace_;
      for (size_t pos = name.find("::"); pos != std::string::npos; pos = name.find("::")) {
        name.replace(pos, 2, "/");
      }
      return name + "/" + nested.message_name_;
    }
    default:
      return "unknown";
  }
}

// Holds a reference to the options, so a Converter must not outlive the MessageYamlOptions it was
// built from.
class Converter
{
public:
  explicit Converter(const MessageYamlOptions & options) : options_(options)
  {
  }

  // Walks the fields in declaration order, locating each one by its byte offset_ from the message
  // start. Nested messages recurse back here through single() and element().
  YamlNode message(const introspection::MessageMembers & members, const void * message) const
  {
    YamlNode node = YamlNode::mapping();
    for (uint32_t i = 0; i < members.member_count_; ++i) {
      const introspection::MessageMember & member = members.members_[i];
      const void * field = static_cast<const uint8_t *>(message) + member.offset_;
      node.insert(member.name_, member.is_array_ ? array(member, field) : single(member, field));
    }
    return node;
  }

private:
  // size_function gives the element count for fixed arrays and sequences alike. no_arr replaces
  // the contents with a summary string before any element is read.
  YamlNode array(const introspection::MessageMember & member, const void * field) const
  {
    const size_t size = member.size_function(field);
    if (options_.no_arr) {
      return YamlNode::string(array_summary(member, size));
    }
    // With truncate_length 128 and 200 elements, 128 items are kept and "..." is added. With 5
    // elements, all 5 are kept and no marker is added. A limit of 0 leaves only "..." for any
    // non-empty array.
    const size_t shown =
      options_.truncate_length ? std::min(size, *options_.truncate_length) : size;
    YamlNode node = YamlNode::sequence();
    for (size_t index = 0; index < shown; ++index) {
      node.append(element(member, field, index));
    }
    if (shown < size) {
      node.append(YamlNode::string("..."));
    }
    return node;
  }

  // Three cases. A fixed array gives "<array type: float[3]>". A bounded sequence gives "<sequence
  // type: int32[10], length: 4>". An unbounded one gives "<sequence type: string, length: 2>".
  std::string array_summary(const introspection::MessageMember & member, size_t size) const
  {
    const std::string type = element_type_name(member);
    if (member.array_size_ > 0 && !member.is_upper_bound_) {
      return "<array type: " + type + "[" + std::to_string(member.array_size_) + "]>";
    }
    if (member.is_upper_bound_) {
      return "<sequence type: " + type + "[" + std::to_string(member.array_size_) +
             "], length: " + std::to_string(size) + ">";
    }
    return "<sequence type: " + type + ", length: " + std::to_string(size) + ">";
  }

  /// Sequence elements are copied out with fetch_function where it exists, because a
  /// std::vector<bool> has no addressable elements.
  YamlNode element(
    const introspection::MessageMember & member, const void * field, size_t index) const
  {
    // Messages and strings are read in place through the pointer from get_const_function. Other
    // types are copied into a local buffer.
    if (member.type_id_ == introspection::ROS_TYPE_MESSAGE) {
      return message(nested_members(member), member.get_const_function(field, index));
    }
    if (
      member.type_id_ == introspection::ROS_TYPE_STRING ||
      member.type_id_ == introspection::ROS_TYPE_WSTRING) {
      return single(member, member.get_const_function(field, index));
    }
    // The 16-byte, 16-aligned, zeroed buffer is large enough for every primitive type handled
    // here, long double included.
    alignas(16) unsigned char value[16] = {};
    member.fetch_function(field, index, value);
    return single(member, value);
  }

  // no_str takes precedence over truncation, and both count code points. With limit 3, "abcdef"
  // gives "abc..." while "abc" stays unchanged.
  YamlNode string(const std::string & utf8) const
  {
    if (options_.no_str) {
      return YamlNode::string("<string length: <" + std::to_string(code_point_count(utf8)) + ">>");
    }
    if (options_.truncate_length && code_point_count(utf8) > *options_.truncate_length) {
      return YamlNode::string(first_code_points(utf8, *options_.truncate_length) + "...");
    }
    return YamlNode::string(utf8);
  }

  // The caller must pass a pointer to an object that really is a T; nothing here checks this.
  template<typename T>
  static T read(const void * value)
  {
    return *static_cast<const T *>(value);
  }

  // value points either at the field inside the message or at element()'s fetched buffer. long
  // double is narrowed to double, and an unhandled type id yields a YAML null.
  YamlNode single(const introspection::MessageMember & member, const void * value) const
  {
    switch (member.type_id_) {
      case introspection::ROS_TYPE_FLOAT:
        return YamlNode::floating(read<float>(value));
      case introspection::ROS_TYPE_DOUBLE:
        return YamlNode::floating(read<double>(value));
      case introspection::ROS_TYPE_LONG_DOUBLE:
        return YamlNode::floating(static_cast<double>(read<long double>(value)));
      case introspection::ROS_TYPE_CHAR:
      case introspection::ROS_TYPE_OCTET:
        // Python holds these as one-character strings (bytes decoded code point by code point).
        return YamlNode::string(one_character(read<unsigned char>(value)));
      case introspection::ROS_TYPE_WCHAR:
        return YamlNode::string(one_character(read<char16_t>(value)));
      case introspection::ROS_TYPE_BOOLEAN:
        return YamlNode::boolean(read<bool>(value));
      case introspection::ROS_TYPE_UINT8:
        return YamlNode::unsigned_integer(read<uint8_t>(value));
      case introspection::ROS_TYPE_INT8:
        return YamlNode::integer(read<int8_t>(value));
      case introspection::ROS_TYPE_UINT16:
        return YamlNode::unsigned_integer(read<uint16_t>(value));
      case introspection::ROS_TYPE_INT16:
        return YamlNode::integer(read<int16_t>(value));
      case introspection::ROS_TYPE_UINT32:
        return YamlNode::unsigned_integer(read<uint32_t>(value));
      case introspection::ROS_TYPE_INT32:
        return YamlNode::integer(read<int32_t>(value));
      case introspection::ROS_TYPE_UINT64:
        return YamlNode::unsigned_integer(read<uint64_t>(value));
      case introspection::ROS_TYPE_INT64:
        return YamlNode::integer(read<int64_t>(value));
      case introspection::ROS_TYPE_STRING:
        return string(read<std::string>(value));
      case introspection::ROS_TYPE_WSTRING:
        return string(utf16_to_utf8(read<std::u16string>(value)));
      case introspection::ROS_TYPE_MESSAGE:
        return message(nested_members(member), value);
      default:
        return YamlNode::null();
    }
  }

  // Borrowed reference set once in the constructor and read by array() and string().
  const MessageYamlOptions & options_;
};

}  // namespace

// Builds a temporary Converter for each call, which the options argument outlives.
YamlNode message_to_yaml_node(
  const introspection::MessageMembers & members,
  const void * message,
  const MessageYamlOptions & options)
{
  return Converter(options).message(members, message);
}

std::string message_to_yaml(
  const introspection::MessageMembers & members,
  const void * message,
  const MessageYamlOptions & options)
{
  // Renders the node tree produced above to text with the YAML emitter.
  return to_yaml(message_to_yaml_node(members, message, options));
}

}  // namespace ros2cli
