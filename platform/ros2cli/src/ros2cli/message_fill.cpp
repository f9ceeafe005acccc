// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "ros2cli/message_fill.hpp"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "ros2cli/python_format.hpp"
#include "ros2cli/scalar_patterns.hpp"
#include "rosidl_typesupport_introspection_cpp/field_types.hpp"

namespace ros2cli
{
namespace
{

namespace introspection = rosidl_typesupport_introspection_cpp;

/// Wide enough for every integer field's range and for telling "too big" apart, as Python's
/// unbounded integers can.
__extension__ typedef __int128 Int128;
// kInt128Max is 2^127-1: shifting all-ones right by one bit clears the sign bit.
__extension__ typedef unsigned __int128 UInt128;
constexpr Int128 kInt128Max = static_cast<Int128>(~static_cast<UInt128>(0) >> 1);

/// A scalar as PyYAML hands it to Python.
struct PyValue
{
  // Only the member that matches kind holds a meaningful value. A default PyValue is None.
  enum class Kind { kNone, kBool, kInt, kFloat, kStr };
  Kind kind = Kind::kNone;
  bool boolean = false;
  /// Integers beyond 64 bits are out of every field's range; `too_big` says so.
  Int128 integer = 0;
  bool too_big = false;
  double floating = 0.0;
  std::string text;

  // These are Python's class names, used in error texts such as "'NoneType' object has no
  // attribute 'items'".
  const char * type_name() const
  {
    switch (kind) {
      case Kind::kNone:
        return "NoneType";
      case Kind::kBool:
        return "bool";
      case Kind::kInt:
        return "int";
      case Kind::kFloat:
        return "float";
      default:
        return "str";
    }
  }
};

[[noreturn]] void fail(const std::string & message)
{
  throw MessageFillError("Failed to populate field: " + message);
}

// YAML 1.1 and Python both allow underscore digit grouping, so "1_000" becomes "1000" before
// parsing.
std::string without_underscores(std::string text)
{
  text.erase(std::remove(text.begin(), text.end(), '_'), text.end());
  return text;
}

/// Parses digits in `base` with an optional sign; false when they do not fit 127 bits.
bool parse_integer(const std::string & text, int base, Int128 & value)
{
  // The text must already match one of the integer patterns. For non-decimal bases the two-letter
  // prefix after the sign is skipped: "-0x1F" reads 1 and then 1*16+15=31, and the sign gives -31.
  bool negative = false;
  size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i++] == '-';
  }
  if (base != 10) {
    i += 2;  // 0x, 0o, 0b
  }
  value = 0;
  for (; i < text.size(); ++i) {
    const int digit = std::isdigit(static_cast<unsigned char>(text[i])) ?
                        text[i] - '0' :
                        std::tolower(static_cast<unsigned char>(text[i])) - 'a' + 10;
    // The check tests value*base+digit <= kInt128Max as value > (max-digit)/base, so the check
    // itself cannot overflow. Negating a magnitude of at most 2^127-1 is always in range.
    if (value > (kInt128Max - digit) / base) {
      return false;
    }
    value = value * base + digit;
  }
  value = negative ? -value : value;
  return true;
}

/// YAML 1.1's typing of a plain scalar, as PyYAML's safe loader resolves it.
PyValue resolve_plain(const std::string & text)
{
  // Tests run in resolver order: null, then bool, then int, then float, and only then string. A
  // scalar like "true" therefore never becomes a string.
  PyValue value;
  if (is_yaml_null(text)) {
    return value;
  }
  if (is_yaml_true(text) || is_yaml_false(text)) {
    value.kind = PyValue::Kind::kBool;
    value.boolean = is_yaml_true(text);
    return value;
  }
  // The patterns are matched on the original text; only the numeric parse uses the underscore-free
  // copy.
  const std::string digits = without_underscores(text);
  const struct
  {
    bool (*matches)(std::string_view);
    int base;
  } integers[] = {
    {is_yaml_decimal_int, 10},
    {is_yaml_hex_int, 16},
    {is_yaml_binary_int, 2},
    {is_yaml_octal_int, 8}};
  for (const auto & integer : integers) {
    if (integer.matches(text)) {
      value.kind = PyValue::Kind::kInt;
      std::string body = digits;
      // The "o" goes right after the first '0': "017" becomes "0o17" and parses as 15, and "-017"
      // becomes "-0o17" and parses as -15. The prefix skip in parse_integer then lands on the
      // digits.
      if (integer.base == 8) {  // "017": YAML 1.1 octal without the "0o" letter
        const size_t zero = body.find('0');
        body.insert(zero + 1, "o");
      }
      // Overflow is recorded here, not raised. Only the conversions that need the integer report
      // it.
      value.too_big = !parse_integer(body, integer.base, value.integer);
      return value;
    }
  }
  if (
    is_yaml_fixed_float(text) || is_yaml_dot_float(text, DotFloatDigits::kAny) ||
    is_yaml_inf_or_nan(text)) {
    value.kind = PyValue::Kind::kFloat;
    // NaN is recognised by its spelling and infinity by an i or I, with its sign taken from the
    // first character. Any other float goes through strtod on the underscore-free text, so
    // "1_000.5" gives 1000.5.
    if (
      text.find("nan") != std::string::npos || text.find("NaN") != std::string::npos ||
      text.find("NAN") != std::string::npos) {
      value.floating = std::numeric_limits<double>::quiet_NaN();
    } else if (text.find_first_of("iI") != std::string::npos) {
      value.floating = (text[0] == '-' ? -1 : 1) * std::numeric_limits<double>::infinity();
    } else {
      value.floating = std::strtod(digits.c_str(), nullptr);
    }
    return value;
  }
  value.kind = PyValue::Kind::kStr;
  value.text = text;
  return value;
}

PyValue scalar_of(const YAML::Node & node)
{
  if (node.IsNull()) {
    return PyValue();
  }
  // yaml-cpp tags quoted scalars "!", so "'5'" stays the string "5" while a plain 5 resolves to an
  // int.
  if (node.Tag() == "!") {  // quoted: always a string
    PyValue value;
    value.kind = PyValue::Kind::kStr;
    value.text = node.Scalar();
    return value;
  }
  return resolve_plain(node.Scalar());
}

std::string trim(const std::string & text)
{
  // This is Python's ASCII whitespace, which int() and float() ignore around a number: int(' 5 ')
  // gives 5.
  const size_t begin = text.find_first_not_of(" \t\n\r\f\v");
  return begin == std::string::npos ?
           "" :
           text.substr(begin, text.find_last_not_of(" \t\n\r\f\v") - begin + 1);
}

/// Python's int(value).
Int128 to_int(const PyValue & value, bool & too_big)
{
  // bool gives 0 or 1, and float truncates toward zero (2.7 gives 2, -2.7 gives -2). Floats of
  // magnitude 1e38 or more are flagged too_big instead of cast, since Int128 ends near 1.7e38.
  too_big = false;
  switch (value.kind) {
    case PyValue::Kind::kBool:
      return value.boolean ? 1 : 0;
    case PyValue::Kind::kInt:
      too_big = value.too_big;
      return value.integer;
    case PyValue::Kind::kFloat:
      if (std::isnan(value.floating)) {
        fail("cannot convert float NaN to integer");
      }
      if (std::isinf(value.floating)) {
        fail("cannot convert float infinity to integer");
      }
      too_big = std::fabs(value.floating) >= 1e38;
      return too_big ? 0 : static_cast<Int128>(std::trunc(value.floating));
    case PyValue::Kind::kStr: {
      const std::string text = trim(value.text);
      Int128 result = 0;
      // The error message quotes the untrimmed original text, as Python's ValueError does.
      if (!is_python_int_literal(text)) {
        fail("invalid literal for int() with base 10: " + python_str_repr(value.text));
      }
      too_big = !parse_integer(without_underscores(text), 10, result);
      return result;
    }
    default:
      fail(
        "int() argument must be a string, a bytes-like object or a real number, not "
        "'NoneType'");
  }
}

/// Python's float(value).
double to_float(const PyValue & value)
{
  switch (value.kind) {
    case PyValue::Kind::kBool:
      return value.boolean ? 1.0 : 0.0;
    case PyValue::Kind::kInt:
      return static_cast<double>(value.integer);
    case PyValue::Kind::kFloat:
      return value.floating;
    case PyValue::Kind::kStr: {
      const std::string text = trim(value.text);
      // A string is rejected when it is empty, has the wrong shape, is a lone ".", or has no digit
      // and no i or n letter. Forms like "inf" and "nan" pass and are read by strtod.
      if (
        text.empty() || !is_python_float_shape(text) || text == "." ||
        text.find_first_of("0123456789iInN") == std::string::npos) {
        fail("could not convert string to float: " + python_str_repr(value.text));
      }
      return std::strtod(without_underscores(text).c_str(), nullptr);
    }
    default:
      fail("float() argument must be a string or a real number, not 'NoneType'");
  }
}

/// Python's str(value).
std::string to_str(const PyValue & value)
{
  switch (value.kind) {
    case PyValue::Kind::kNone:
      return "None";
    case PyValue::Kind::kBool:
      return python_bool_repr(value.boolean);
    case PyValue::Kind::kInt: {
      // A too_big integer holds no usable value, so it cannot be printed.
      if (value.too_big) {
        fail("integer too large to convert to a string here");
      }
      // Digits are built least-significant first. The do-while makes 0 print "0", and -42 becomes
      // "42" with a "-" in front.
      Int128 magnitude = value.integer < 0 ? -value.integer : value.integer;
      std::string digits;
      do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
      } while (magnitude > 0);
      return (value.integer < 0 ? "-" : "") + digits;
    }
    case PyValue::Kind::kFloat:
      return python_float_repr(value.floating);
    default:
      return value.text;
  }
}

/// Python's bool(value).
bool to_bool(const PyValue & value)
{
  // This is Python truthiness, so a quoted "false" is a non-empty string and gives true. None
  // gives false.
  switch (value.kind) {
    case PyValue::Kind::kBool:
      return value.boolean;
    case PyValue::Kind::kInt:
      return value.integer != 0;
    case PyValue::Kind::kFloat:
      return value.floating != 0.0;
    case PyValue::Kind::kStr:
      return !value.text.empty();
    default:
      return false;
  }
}

// std::to_string has no __int128 overload, so range bounds are printed through to_str.
std::string int128_text(Int128 value)
{
  PyValue integer;
  integer.kind = PyValue::Kind::kInt;
  integer.integer = value;
  return to_str(integer);
}

template<typename T>
T checked_integer(const PyValue & value, const std::string & field)
{
  bool too_big = false;
  // Both bounds are widened to Int128, so the comparisons stay exact even at the uint64 maximum
  // and the int64 minimum. For example, 256 in a uint8 field fails with "must be an integer in [0,
  // 255]".
  const Int128 integer = to_int(value, too_big);
  // For int8 fields T is signed char, used as the number it is: widening keeps its sign.
  // NOLINTNEXTLINE(bugprone-signed-char-misuse)
  const Int128 low = std::numeric_limits<T>::min();
  const Int128 high = std::numeric_limits<T>::max();
  if (too_big || integer < low || integer > high) {
    fail(
      "The '" + field + "' field must be an integer in [" + int128_text(low) + ", " +
      int128_text(high) + "]");
  }
  return static_cast<T>(integer);
}

// Code points from U+10000 up become surrogate pairs. U+1F600 minus 0x10000 is 0xF600, which gives
// high 0xD800+0x3D=0xD83D and low 0xDC00+0x200=0xDE00.
std::u16string to_utf16(const std::string & utf8)
{
  std::u16string out;
  for (char32_t c : decode_utf8(utf8)) {
    if (c >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

// Filler walks the introspection members and the YAML tree together. message, array and single
// call each other, and depth_ counts the message levels currently open.
class Filler
{
public:
  void message(
    const introspection::MessageMembers & members, void * message, const YAML::Node & node)
  {
    // A non-mapping value fails with Python's AttributeError wording, e.g. "'list' object has no
    // attribute 'items'".
    if (!node.IsMap()) {
      fail(std::string("'") + python_type(node) + "' object has no attribute 'items'");
    }
    // Nesting deeper than 64 messages fails instead of recursing on. depth_ is not restored when
    // fail throws, but each Filler serves only one fill.
    if (++depth_ > kMaxDepth) {
      fail("values nested too deeply");
    }
    for (const auto & entry : node) {
      // A non-scalar key becomes the empty string, which matches no member name and so fails as an
      // unknown attribute.
      const std::string key = entry.first.IsScalar() ? entry.first.Scalar() : "";
      const introspection::MessageMember * member = nullptr;
      for (uint32_t i = 0; i < members.member_count_; ++i) {
        if (key == members.members_[i].name_) {
          member = &members.members_[i];
        }
      }
      if (!member) {
        fail("'" + std::string(members.message_name_) + "' object has no attribute '" + key + "'");
      }
      // The field's address is the message's base address plus the member's offset.
      void * field = static_cast<uint8_t *>(message) + member->offset_;
      if (member->is_array_) {
        array(*member, field, entry.second);
      } else {
        single(*member, field, entry.second);
      }
    }
    --depth_;
  }

private:
  static constexpr int kMaxDepth = 64;

  static const char * python_type(const YAML::Node & node)
  {
    if (node.IsSequence()) {
      return "list";
    }
    if (node.IsMap()) {
      return "dict";
    }
    return scalar_of(node).type_name();
  }

  void array(const introspection::MessageMember & member, void * field, const YAML::Node & node)
  {
    if (!node.IsSequence()) {
      fail("The '" + std::string(member.name_) + "' field must be a set or sequence");
    }
    const size_t size = node.size();
    // A fixed array has a nonzero size and no upper bound, a bounded sequence caps its size, and
    // an unbounded one has array_size_ 0. Two items for float64[3] fail with "length 3"; three
    // items for a sequence bounded by 2 fail with "at most 2 elements".
    const bool fixed = member.array_size_ > 0 && !member.is_upper_bound_;
    if (
      (fixed && size != member.array_size_) ||
      (member.is_upper_bound_ && size > member.array_size_)) {
      fail(
        "The '" + std::string(member.name_) + "' field must be a sequence with " +
        (fixed ? "length " : "at most ") + std::to_string(member.array_size_) +
        (fixed ? "" : " elements"));
    }
    // Only sequences are resized. Resizing comes before filling, so get_function and
    // assign_function always index existing elements.
    if (!fixed) {
      member.resize_function(field, size);
    }
    for (size_t i = 0; i < size; ++i) {
      if (member.type_id_ == introspection::ROS_TYPE_MESSAGE) {
        message(nested(member), member.get_function(field, i), node[i]);
        continue;
      }
      // The scratch buffer is zeroed and 16-byte aligned, which is wide and aligned enough for the
      // scalar types stored into it, long double included.
      alignas(16) unsigned char value[16] = {};
      if (member.type_id_ == introspection::ROS_TYPE_STRING) {
        std::string text;
        single(member, &text, node[i]);
        member.assign_function(field, i, &text);
      } else if (member.type_id_ == introspection::ROS_TYPE_WSTRING) {
        std::u16string text;
        single(member, &text, node[i]);
        member.assign_function(field, i, &text);
      } else {
        // Copied in by assign_function: a std::vector<bool> has no addressable elements.
        single(member, value, node[i]);
        member.assign_function(field, i, value);
      }
    }
  }

  // For ROS_TYPE_MESSAGE members, members_->data holds the nested type's MessageMembers.
  static const introspection::MessageMembers & nested(const introspection::MessageMember & member)
  {
    return *static_cast<const introspection::MessageMembers *>(member.members_->data);
  }

  template<typename T>
  static void store(void * field, T value)
  {
    *static_cast<T *>(field) = value;
  }

  void single(const introspection::MessageMember & member, void * field, const YAML::Node & node)
  {
    const std::string name = member.name_;
    if (member.type_id_ == introspection::ROS_TYPE_MESSAGE) {
      message(nested(member), field, node);
      return;
    }
    // A null value is allowed through; its conversion then fails, or gives "None" for a string and
    // false for a bool.
    if (!node.IsScalar() && !node.IsNull()) {
      fail("The '" + name + "' field must be a single value, got a " + python_type(node));
    }
    const PyValue value = scalar_of(node);
    switch (member.type_id_) {
      case introspection::ROS_TYPE_FLOAT: {
        const double number = to_float(value);
        // Finite values beyond the float range fail, e.g. 1e39. Infinity and NaN pass into the
        // float unchanged.
        if (std::isfinite(number) && std::fabs(number) > std::numeric_limits<float>::max()) {
          fail("The '" + name + "' field must be a float in [-3.402823e+38, 3.402823e+38]");
        }
        return store(field, static_cast<float>(number));
      }
      case introspection::ROS_TYPE_DOUBLE:
        return store(field, to_float(value));
      case introspection::ROS_TYPE_LONG_DOUBLE:
        return store(field, static_cast<long double>(to_float(value)));
      case introspection::ROS_TYPE_BOOLEAN:
        return store(field, to_bool(value));
      case introspection::ROS_TYPE_OCTET:
      // octet, char and uint8 all take the 0 to 255 range.
      case introspection::ROS_TYPE_CHAR:
      case introspection::ROS_TYPE_UINT8:
        return store(field, checked_integer<uint8_t>(value, name));
      case introspection::ROS_TYPE_INT8:
        return store(field, checked_integer<int8_t>(value, name));
      case introspection::ROS_TYPE_WCHAR:
      case introspection::ROS_TYPE_UINT16:
        return store(field, checked_integer<uint16_t>(value, name));
      case introspection::ROS_TYPE_INT16:
        return store(field, checked_integer<int16_t>(value, name));
      case introspection::ROS_TYPE_UINT32:
        return store(field, checked_integer<uint32_t>(value, name));
      case introspection::ROS_TYPE_INT32:
        return store(field, checked_integer<int32_t>(value, name));
      case introspection::ROS_TYPE_UINT64:
        return store(field, checked_integer<uint64_t>(value, name));
      case introspection::ROS_TYPE_INT64:
        return store(field, checked_integer<int64_t>(value, name));
      case introspection::ROS_TYPE_STRING:
      // The bound counts code points of the UTF-8 text, not bytes: "é" counts as 1. The same count
      // applies to wstrings.
      case introspection::ROS_TYPE_WSTRING: {
        const std::string text = to_str(value);
        if (
          member.string_upper_bound_ > 0 && decode_utf8(text).size() > member.string_upper_bound_) {
          fail(
            "The '" + name + "' field must be string value not longer than " +
            std::to_string(member.string_upper_bound_));
        }
        if (member.type_id_ == introspection::ROS_TYPE_STRING) {
          return store(field, text);
        }
        return store(field, to_utf16(text));
      }
      default:
        fail("The '" + name + "' field has a type that cannot be set");
    }
  }

  int depth_ = 0;
};

}  // namespace

void fill_message_from_yaml(
  const introspection::MessageMembers & members, void * message, const std::string & yaml_text)
{
  // Parse errors are rewrapped as MessageFillError, so callers see a single exception type.
  YAML::Node document;
  try {
    document = YAML::Load(yaml_text);
  } catch (const YAML::Exception & error) {
    throw MessageFillError(std::string("Could not read the values as YAML: ") + error.what());
  }
  // The top level must be a mapping. A fresh Filler starts each fill at depth 0.
  if (!document.IsMap()) {
    throw MessageFillError("The passed value needs to be a dictionary in YAML format");
  }
  Filler().message(members, message, document);
}

}  // namespace ros2cli
