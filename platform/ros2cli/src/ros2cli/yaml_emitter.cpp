// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "ros2cli/yaml_emitter.hpp"

#include <cstdio>
#include <string>
#include <string_view>

#include "ros2cli/python_format.hpp"
#include "ros2cli/scalar_patterns.hpp"

namespace ros2cli
{
namespace
{

// These are the line breaks analysis and quoting work with: '\n', NEL (0x85), LINE SEPARATOR
// (0x2028) and PARAGRAPH SEPARATOR (0x2029). '\r' is not among them, so it counts only as
// whitespace in is_whitespace_or_end.
bool is_line_break(char32_t c)
{
  return c == U'\n' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// A position past the end counts as whitespace, which lets analyze look at the character after the
// last one without a bounds check. For "a:", the ':' at index 1 is followed by index 2 == size, so
// it counts as followed by whitespace.
bool is_whitespace_or_end(const std::u32string & text, size_t index)
{
  if (index >= text.size()) {
    return true;
  }
  const char32_t c = text[index];
  return c == U'\0' || c == U' ' || c == U'\t' || c == U'\r' || is_line_break(c);
}

/// Characters PyYAML writes as they are, outside double quotes.
bool is_printable(char32_t c, bool allow_unicode)
{
  // Without allow_unicode, only '\n' and ASCII 0x20..0x7E are printable. A tab (0x09) is therefore
  // special, so a string holding a tab can be neither plain nor single-quoted and ends up
  // double-quoted with \t.
  if (c == U'\n' || (c >= 0x20 && c <= 0x7E)) {
    return true;
  }
  return allow_unicode &&
         (c == 0x85 || (c >= 0xA0 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD && c != 0xFEFF) ||
          (c >= 0x10000 && c < 0x10FFFF));
}

/// Which scalar styles can carry the text unchanged (PyYAML's scalar analysis).
struct ScalarAnalysis
{
  // empty is set only for the empty string, and multiline whenever any line break occurs. Both
  // allow flags start true and analyze only ever clears them.
  bool empty = false;
  bool multiline = false;
  bool allow_plain = true;
  bool allow_single_quoted = true;
};

ScalarAnalysis analyze(const std::u32string & text, bool allow_unicode)
{
  ScalarAnalysis result;
  if (text.empty()) {
    result.empty = true;
    result.allow_plain = false;
    return result;
  }
  // Text starting with "---" or "..." is marked as having indicators before the loop, since those
  // read as YAML document markers. The string "..." therefore comes out as '...'.
  bool indicators = text.compare(0, 3, U"---") == 0 || text.compare(0, 3, U"...") == 0;
  bool line_breaks = false;
  bool special_characters = false;
  bool leading_space = false;
  bool leading_break = false;
  bool trailing_space = false;
  bool trailing_break = false;
  bool break_space = false;
  bool space_break = false;
  bool previous_space = false;
  bool previous_break = false;
  // Reset at the end of each iteration to whether the character just examined is whitespace.
  // Inside the loop it therefore describes the previous character: in "a #b" the '#' at index 2
  // follows a space and sets indicators.
  bool preceded_by_whitespace = true;
  for (size_t index = 0; index < text.size(); ++index) {
    const char32_t c = text[index];
    const bool followed_by_whitespace = is_whitespace_or_end(text, index + 1);
    if (index == 0) {
      // These characters start a YAML construct when they come first, so strings such as "*x",
      // "'x" or "[1" cannot stay plain.
      if (std::u32string(U"#,[]{}&*!|>'\"%@`").find(c) != std::u32string::npos) {
        indicators = true;
      }
      // At the start, '?', ':' and '-' only count when whitespace or the end follows them. "-5"
      // passes this test, while "- x" and a lone "-" do not.
      if ((c == U'?' || c == U':' || c == U'-') && followed_by_whitespace) {
        indicators = true;
      }
    } else {
      // After the first character, only ':' followed by whitespace or the end, and '#' preceded by
      // whitespace, count as indicators. "a:b" and "a#b" stay plain, "a: b" and "a #b" do not.
      if ((c == U':' && followed_by_whitespace) || (c == U'#' && preceded_by_whitespace)) {
        indicators = true;
      }
    }
    if (is_line_break(c)) {
      line_breaks = true;
    }
    if (!is_printable(c, allow_unicode)) {
      special_characters = true;
    }
    // Records spaces and breaks at either end of the text, a space right after a break, and a
    // break right after a space. The checks below use these to rule out plain or single-quoted
    // style.
    if (c == U' ') {
      leading_space = leading_space || index == 0;
      trailing_space = trailing_space || index + 1 == text.size();
      break_space = break_space || previous_break;
      previous_space = true;
      previous_break = false;
    } else if (is_line_break(c)) {
      leading_break = leading_break || index == 0;
      trailing_break = trailing_break || index + 1 == text.size();
      space_break = space_break || previous_space;
      previous_space = false;
      previous_break = true;
    } else {
      previous_space = false;
      previous_break = false;
    }
    preceded_by_whitespace = is_whitespace_or_end(text, index);
  }
  // Any leading or trailing space or break, any line break and any indicator rule out plain style.
  // For example, " a" and "a " both come out single-quoted.
  if (
    leading_space || leading_break || trailing_space || trailing_break || line_breaks ||
    indicators) {
    result.allow_plain = false;
  }
  // These cases survive only with escapes, so double quotes are the one style left. "a \nb" has a
  // space before its break and is written double-quoted.
  if (break_space || space_break || special_characters) {
    result.allow_plain = false;
    result.allow_single_quoted = false;
  }
  result.multiline = line_breaks;
  return result;
}

/// True when PyYAML would read the plain text back as something other than a string (YAML 1.1
/// booleans, integers, floats, null, timestamps and the merge/value/tag indicators).
bool resolves_to_non_string(std::string_view text)
{
  // Tests the UTF-8 text as given. The literal comparisons catch one-character indicators and the
  // merge key, so a string "<<", which analyze would allow plain, comes out as '<<'.
  return is_yaml_true(text) || is_yaml_false(text) || is_yaml_null(text) ||
         is_yaml_decimal_int(text) || is_yaml_hex_int(text) || is_yaml_octal_int(text) ||
         is_yaml_binary_int(text) || is_yaml_sexagesimal_int(text) || is_yaml_fixed_float(text) ||
         is_yaml_dot_float(text, DotFloatDigits::kDigitFirst) || is_yaml_sexagesimal_float(text) ||
         is_yaml_inf_or_nan(text) || is_yaml_timestamp(text) || text == "<<" || text == "=" ||
         text == "!" || text == "&" || text == "*";
}

// Single quotes inside are doubled, so "it's" becomes 'it''s'.
std::string single_quoted(const std::u32string & text, size_t continuation_indent)
{
  std::string out = "'";
  size_t index = 0;
  while (index < text.size()) {
    if (is_line_break(text[index])) {
      // A run of line breaks: PyYAML folds, so a '\n' run gets one extra line break to stay
      // the same text when read back, then the next line is indented.
      size_t end = index;
      while (end < text.size() && is_line_break(text[end])) {
        ++end;
      }
      // Only a run that starts with '\n' gets the extra break. With continuation_indent 2, "a\nb"
      // becomes 'a, two newlines, two spaces, b' in quotes. A run that starts with NEL or a
      // separator is copied unchanged.
      if (text[index] == U'\n') {
        out += '\n';
      }
      for (size_t k = index; k < end; ++k) {
        append_utf8(out, text[k]);
      }
      // The indent follows every run, including one at the very end. "a\n" therefore leaves two
      // spaces on the last line before the closing quote.
      out += std::string(continuation_indent, ' ');
      index = end;
      continue;
    }
    if (text[index] == U'\'') {
      out += "''";
    } else {
      append_utf8(out, text[index]);
    }
    ++index;
  }
  return out + "'";
}

// Uses YAML's short escapes where one exists and numeric escapes otherwise. 0xFEFF is escaped even
// with allow_unicode true.
std::string double_quoted(const std::u32string & text, bool allow_unicode)
{
  std::string out = "\"";
  for (char32_t c : text) {
    const char * replacement = nullptr;
    switch (c) {
      case U'\0':
        replacement = "\\0";
        break;
      case 0x07:
        replacement = "\\a";
        break;
      case 0x08:
        replacement = "\\b";
        break;
      case 0x09:
        replacement = "\\t";
        break;
      case 0x0A:
        replacement = "\\n";
        break;
      case 0x0B:
        replacement = "\\v";
        break;
      case 0x0C:
        replacement = "\\f";
        break;
      case 0x0D:
        replacement = "\\r";
        break;
      case 0x1B:
        replacement = "\\e";
        break;
      case U'"':
        replacement = "\\\"";
        break;
      case U'\\':
        replacement = "\\\\";
        break;
      case 0x85:
        replacement = "\\N";
        break;
      case 0xA0:
        replacement = "\\_";
        break;
      case 0x2028:
        replacement = "\\L";
        break;
      case 0x2029:
        replacement = "\\P";
        break;
      default:
        break;
    }
    if (replacement) {
      out += replacement;
    } else if (
      c == 0xFEFF ||
      !((c >= 0x20 && c <= 0x7E) ||
        (allow_unicode && ((c >= 0xA0 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD))))) {
      char buffer[16];
      if (c <= 0xFF) {
        std::snprintf(buffer, sizeof(buffer), "\\x%02X", static_cast<unsigned>(c));
      } else if (c <= 0xFFFF) {
        std::snprintf(buffer, sizeof(buffer), "\\u%04X", static_cast<unsigned>(c));
      } else {
        std::snprintf(buffer, sizeof(buffer), "\\U%08X", static_cast<unsigned>(c));
      }
      out += buffer;
    } else {
      append_utf8(out, c);
    }
  }
  return out + "\"";
}

bool is_empty_collection(const YamlNode & node)
{
  return (node.kind() == YamlNode::Kind::kSequence && node.items().empty()) ||
         (node.kind() == YamlNode::Kind::kMapping && node.entries().empty());
}

std::string empty_collection_text(const YamlNode & node)
{
  return node.kind() == YamlNode::Kind::kSequence ? "[]" : "{}";
}

/// Writes collections in block style. `indent` is the column of the collection's entries;
/// `starts_inline` means the first entry continues a line already begun by "- ".
class BlockWriter
{
public:
  explicit BlockWriter(bool allow_unicode) : allow_unicode_(allow_unicode)
  {
  }

  // Non-string scalars are written as the text YamlNode already rendered. continuation_indent
  // matters only for strings that end up single-quoted.
  std::string scalar(const YamlNode & node, size_t continuation_indent, bool is_key = false) const
  {
    return node.is_string() ?
             yaml_string_scalar(node.text(), continuation_indent, is_key, allow_unicode_) :
             node.text();
  }

  // A nested mapping goes two columns deeper: {a: {b: 1}} at indent 0 gives "a:", newline, "  b:
  // 1". Keys go through the stricter key rules, so a multi-line key is double-quoted.
  void mapping(const YamlNode & node, size_t indent, bool starts_inline, std::string & out) const
  {
    bool first = true;
    for (const auto & [key, value] : node.entries()) {
      // With starts_inline, the first key continues the "- " that sequence already wrote, so only
      // the later keys get the indent.
      if (!(first && starts_inline)) {
        out += std::string(indent, ' ');
      }
      first = false;
      out += yaml_string_scalar(key, indent + 2, true, allow_unicode_) + ":";
      if (value.kind() == YamlNode::Kind::kScalar) {
        out += " " + scalar(value, indent + 2) + "\n";
      } else if (is_empty_collection(value)) {
        out += " " + empty_collection_text(value) + "\n";
      } else if (value.kind() == YamlNode::Kind::kMapping) {
        out += "\n";
        mapping(value, indent + 2, false, out);
      } else {
        // PyYAML does not indent a sequence that is the value of a mapping key.
        out += "\n";
        // The sequence keeps the key's own indent: {a: [1, 2]} gives "a:" then "- 1" and "- 2" at
        // the same column as a.
        sequence(value, indent, false, out);
      }
    }
  }

  void sequence(const YamlNode & node, size_t indent, bool starts_inline, std::string & out) const
  {
    bool first = true;
    for (const YamlNode & item : node.items()) {
      if (!(first && starts_inline)) {
        out += std::string(indent, ' ');
      }
      first = false;
      out += "- ";
      if (item.kind() == YamlNode::Kind::kScalar) {
        out += scalar(item, indent + 2) + "\n";
      } else if (is_empty_collection(item)) {
        out += empty_collection_text(item) + "\n";
      } else if (item.kind() == YamlNode::Kind::kMapping) {
        // A mapping item starts on the dash line, and its later keys line up under the first: [{a:
        // 1, b: 2}] gives "- a: 1" then "  b: 2".
        mapping(item, indent + 2, true, out);
      } else {
        // Nested sequences chain their dashes on one line: [[1, 2]] gives "- - 1" then "  - 2".
        sequence(item, indent + 2, true, out);
      }
    }
  }

private:
  bool allow_unicode_;
};

}  // namespace

// Tries plain, then single-quoted, then double-quoted, and takes the first that keeps the text. A
// key spanning lines skips the first two, so key "a\nb" is written as "a\nb" in double quotes with
// the escape.
std::string yaml_string_scalar(
  const std::string & text, size_t continuation_indent, bool is_key, bool allow_unicode)
{
  const std::u32string code_points = decode_utf8(text);
  const ScalarAnalysis analysis = analyze(code_points, allow_unicode);
  // Checked on the original text, so a string that plain style would read back as a boolean,
  // number, null or timestamp gets quoted.
  const bool plain_reads_back = !resolves_to_non_string(text);
  if (plain_reads_back && analysis.allow_plain && !(is_key && analysis.multiline)) {
    std::string plain;
    for (char32_t c : code_points) {
      append_utf8(plain, c);
    }
    return plain;
  }
  if (analysis.allow_single_quoted && !(is_key && analysis.multiline)) {
    return single_quoted(code_points, continuation_indent);
  }
  return double_quoted(code_points, allow_unicode);
}

// Top-level collections start at column 0. A scalar root uses 2 as its continuation indent.
std::string to_yaml(const YamlNode & root, bool allow_unicode)
{
  const BlockWriter writer(allow_unicode);
  std::string out;
  if (root.kind() == YamlNode::Kind::kScalar) {
    out = writer.scalar(root, 2) + "\n";
    // A plain document that is a single scalar gets an explicit end marker.
    if (!root.is_string() || (out.front() != '\'' && out.front() != '"')) {
      out += "...\n";
    }
  } else if (is_empty_collection(root)) {
    // An empty root collection is written in flow form, "[]" or "{}", with no end marker.
    out = empty_collection_text(root) + "\n";
  } else if (root.kind() == YamlNode::Kind::kMapping) {
    writer.mapping(root, 0, false, out);
  } else {
    writer.sequence(root, 0, false, out);
  }
  return out;
}

}  // namespace ros2cli
