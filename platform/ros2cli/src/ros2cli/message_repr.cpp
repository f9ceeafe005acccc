// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "ros2cli/message_repr.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ros2cli/python_format.hpp"
#include "rosidl_typesupport_introspection_cpp/field_types.hpp"

namespace ros2cli
{
namespace
{

namespace introspection = rosidl_typesupport_introspection_cpp;

/// numpy's default print width.
constexpr size_t kNumpyLineWidth = 75;

// For message members, members_->data holds the nested type's MessageMembers.
const introspection::MessageMembers & nested(const introspection::MessageMember & member)
{
  return *static_cast<const introspection::MessageMembers *>(member.members_->data);
}

template<typename T>
T read(const void * value)
{
  return *static_cast<const T *>(value);
}

// long double, bool, octet, char and wchar are not numeric here, so arrays of them are never
// printed as numpy arrays.
bool is_numeric(uint8_t type_id)
{
  switch (type_id) {
    case introspection::ROS_TYPE_FLOAT:
    case introspection::ROS_TYPE_DOUBLE:
    case introspection::ROS_TYPE_INT8:
    case introspection::ROS_TYPE_UINT8:
    case introspection::ROS_TYPE_INT16:
    case introspection::ROS_TYPE_UINT16:
    case introspection::ROS_TYPE_INT32:
    case introspection::ROS_TYPE_UINT32:
    case introspection::ROS_TYPE_INT64:
    case introspection::ROS_TYPE_UINT64:
      return true;
    default:
      return false;
  }
}

bool is_float(uint8_t type_id)
{
  return type_id == introspection::ROS_TYPE_FLOAT || type_id == introspection::ROS_TYPE_DOUBLE;
}

/// Python's repr of a float32 held as the Python float it was given: the shortest digits of
/// the float32 value.
std::string float32_repr(float value)
{
  // Non-finite values pass straight through. to_chars without a format gives the shortest text
  // that reads back as the same float: 0.1f gives "0.1" rather than 0.10000000149011612.
  if (!std::isfinite(value)) {
    return python_float_repr(value);
  }
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return python_float_repr(std::strtod(std::string(buffer, result.ptr).c_str(), nullptr));
}

std::string integer_text(uint8_t type_id, const void * value)
{
  switch (type_id) {
    case introspection::ROS_TYPE_INT8:
      return std::to_string(read<int8_t>(value));
    case introspection::ROS_TYPE_UINT8:
      return std::to_string(read<uint8_t>(value));
    case introspection::ROS_TYPE_INT16:
      return std::to_string(read<int16_t>(value));
    case introspection::ROS_TYPE_UINT16:
      return std::to_string(read<uint16_t>(value));
    case introspection::ROS_TYPE_INT32:
      return std::to_string(read<int32_t>(value));
    case introspection::ROS_TYPE_UINT32:
      return std::to_string(read<uint32_t>(value));
    case introspection::ROS_TYPE_INT64:
      return std::to_string(read<int64_t>(value));
    // The default branch is uint64.
    default:
      return std::to_string(read<uint64_t>(value));
  }
}

/// numpy's dtype for the type, and whether its repr names it (float64 and int64 go unnamed).
std::string numpy_dtype_suffix(uint8_t type_id)
{
  // float64, int64 and non-numeric types give "", and no dtype is appended for them.
  switch (type_id) {
    case introspection::ROS_TYPE_FLOAT:
      return "float32";
    case introspection::ROS_TYPE_INT8:
      return "int8";
    case introspection::ROS_TYPE_UINT8:
      return "uint8";
    case introspection::ROS_TYPE_INT16:
      return "int16";
    case introspection::ROS_TYPE_UINT16:
      return "uint16";
    case introspection::ROS_TYPE_INT32:
      return "int32";
    case introspection::ROS_TYPE_UINT32:
      return "uint32";
    case introspection::ROS_TYPE_UINT64:
      return "uint64";
    default:
      return "";
  }
}

/// numpy's texts of float elements: shortest digits, whole numbers as "1.", padded to a common
/// width on both sides of the decimal point.
std::vector<std::string> numpy_elements(uint8_t type_id, const std::vector<double> & values)
{
  // The values 1.0, 2.5 and 10.25 give "1.", "2.5" and "10.25". That makes left 2 and right 3, so
  // the padded texts are " 1.  ", " 2.5 " and "10.25".
  std::vector<std::string> texts;
  size_t left = 0;
  size_t right = 0;
  for (double v : values) {
    std::string text = type_id == introspection::ROS_TYPE_FLOAT ?
                         float32_repr(static_cast<float>(v)) :
                         python_float_repr(v);
    if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0) {
      text.pop_back();  // numpy writes whole numbers as "1."
    }
    texts.push_back(text);
    // Texts without a dot, such as "nan" or "inf", count as all left part.
    const size_t dot = std::min(text.find('.'), text.size());
    left = std::max(left, dot);
    right = std::max(right, text.size() - dot);
  }
  for (std::string & text : texts) {
    const size_t dot = std::min(text.find('.'), text.size());
    text = std::string(left - dot, ' ') + text + std::string(right - (text.size() - dot), ' ');
  }
  return texts;
}

/// numpy's repr of a 1-D array, wrapped at its line width as numpy wraps it.
std::string numpy_array_repr(std::vector<std::string> elements, uint8_t type_id)
{
  size_t width = 0;
  for (const std::string & element : elements) {
    width = std::max(width, element.size());
  }
  // Integers are right-aligned to the widest element; float texts were already padded by
  // numpy_elements.
  if (!is_float(type_id)) {
    for (std::string & element : elements) {
      element = std::string(width - element.size(), ' ') + element;
    }
  }
  const std::string hanging(7, ' ');  // under "array(["
  // A line breaks before any element that would push it past 73 columns, but never before the
  // first element on a line.
  const size_t element_width = kNumpyLineWidth - 1 - 1;
  std::string text;
  std::string line = hanging;
  for (size_t i = 0; i < elements.size(); ++i) {
    if (line.size() + elements[i].size() > element_width && line.size() > hanging.size()) {
      // The trailing spaces of the padded float texts are cut before each line break.
      const size_t end = line.find_last_not_of(' ');
      text += line.substr(0, end + 1) + "\n";
      line = hanging;
    }
    line += elements[i];
    if (i + 1 < elements.size()) {
      line += ", ";
    }
  }
  text += line;
  // The first line's 7-space hanging indent is replaced by "array([", which is exactly as wide.
  std::string repr = "array([" + text.substr(hanging.size()) + "])";
  const std::string dtype = numpy_dtype_suffix(type_id);
  if (!dtype.empty()) {
    // last_line is the length of the final line. The dtype follows it after ", " unless that would
    // pass 75 columns; then it starts a new line indented by six spaces.
    const size_t last_line =
      repr.size() - (repr.rfind('\n') == std::string::npos ? 0 : repr.rfind('\n') + 1);
    repr.pop_back();
    const std::string dtype_text = "dtype=" + dtype + ")";
    repr += "," +
            std::string(last_line + dtype_text.size() + 1 > kNumpyLineWidth ? "\n      " : " ") +
            dtype_text;
  }
  return repr;
}

class Repr
{
public:
  std::string message(const introspection::MessageMembers & members, const void * message) const
  {
    // The C++ namespace becomes a Python module path: "geometry_msgs::msg" gives
    // "geometry_msgs.msg.Vector3(x=0.0, y=0.0, z=0.0)".
    std::string type = members.message_namespace_;
    for (size_t at = type.find("::"); at != std::string::npos; at = type.find("::")) {
      type.replace(at, 2, ".");
    }
    std::string out = type + "." + members.message_name_ + "(";
    for (uint32_t i = 0; i < members.member_count_; ++i) {
      const introspection::MessageMember & member = members.members_[i];
      const void * field = static_cast<const uint8_t *>(message) + member.offset_;
      out += (i ? ", " : "") + std::string(member.name_) + "=" +
             (member.is_array_ ? array(member, field) : single(member, field, false));
    }
    return out + ")";
  }

private:
  std::string array(const introspection::MessageMember & member, const void * field) const
  {
    // Message and string elements are read in place. Primitives are copied out by fetch_function,
    // since a std::vector<bool> has no addressable elements.
    const size_t size = member.size_function(field);
    std::vector<std::string> elements;
    std::vector<double> values;
    for (size_t i = 0; i < size; ++i) {
      if (member.type_id_ == introspection::ROS_TYPE_MESSAGE) {
        elements.push_back(message(nested(member), member.get_const_function(field, i)));
      } else if (
        member.type_id_ == introspection::ROS_TYPE_STRING ||
        member.type_id_ == introspection::ROS_TYPE_WSTRING) {
        elements.push_back(single(member, member.get_const_function(field, i), true));
      } else {
        alignas(16) unsigned char value[16] = {};
        member.fetch_function(field, i, value);
        elements.push_back(single(member, value, true));
        if (member.type_id_ == introspection::ROS_TYPE_FLOAT) {
          values.push_back(read<float>(value));
        } else if (member.type_id_ == introspection::ROS_TYPE_DOUBLE) {
          values.push_back(read<double>(value));
        }
      }
    }
    // Only fixed-size numeric arrays print as numpy arrays; sequences and other arrays print as
    // Python lists, e.g. "[1, 2]".
    const bool fixed = member.array_size_ > 0 && !member.is_upper_bound_;
    if (fixed && is_numeric(member.type_id_)) {
      if (is_float(member.type_id_)) {
        elements = numpy_elements(member.type_id_, values);
      }
      return numpy_array_repr(elements, member.type_id_);
    }
    std::string out = "[";
    for (size_t i = 0; i < elements.size(); ++i) {
      out += (i ? ", " : "") + elements[i];
    }
    return out + "]";
  }

  /// `in_array`: float32 values of Python arrays are read back widened, scalars were given.
  std::string single(
    const introspection::MessageMember & member, const void * value, bool in_array) const
  {
    switch (member.type_id_) {
      case introspection::ROS_TYPE_FLOAT:
        // In arrays a float32 prints at its full widened value (0.1f prints as
        // 0.10000000149011612); as a scalar it prints as its shortest digits, 0.1.
        return in_array ? python_float_repr(read<float>(value)) : float32_repr(read<float>(value));
      case introspection::ROS_TYPE_DOUBLE:
        return python_float_repr(read<double>(value));
      case introspection::ROS_TYPE_LONG_DOUBLE:
        return python_float_repr(static_cast<double>(read<long double>(value)));
      case introspection::ROS_TYPE_BOOLEAN:
        return python_bool_repr(read<bool>(value));
      case introspection::ROS_TYPE_OCTET:
        return python_bytes_repr({read<uint8_t>(value)});
      case introspection::ROS_TYPE_CHAR: {
        std::string text;
        // A char prints as the one code point its byte value stands for.
        append_utf8(text, read<unsigned char>(value));
        return python_str_repr(text);
      }
      case introspection::ROS_TYPE_WCHAR: {
        std::string text;
        append_utf8(text, read<char16_t>(value));
        return python_str_repr(text);
      }
      case introspection::ROS_TYPE_STRING:
        return python_str_repr(read<std::string>(value));
      case introspection::ROS_TYPE_WSTRING: {
        std::string text;
        for (char16_t c : read<std::u16string>(value)) {
          append_utf8(text, c);
        }
        return python_str_repr(text);
      }
      case introspection::ROS_TYPE_MESSAGE:
        return message(nested(member), value);
      default:
        // The remaining integer types print as plain decimals.
        return integer_text(member.type_id_, value);
    }
  }
};

}  // namespace

std::string message_repr(const introspection::MessageMembers & members, const void * message)
{
  // Repr holds no state; a fresh one serves each call.
  return Repr().message(members, message);
}

}  // namespace ros2cli
