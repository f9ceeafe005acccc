// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "ros2cli/scalar_patterns.hpp"

#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace ros2cli
{
namespace
{

// Only the ASCII characters '0' through '9' count as digits.
bool is_digit(char c)
{
  return c >= '0' && c <= '9';
}

bool is_nonzero_digit(char c)
{
  return c >= '1' && c <= '9';
}

bool is_hex_digit_or_underscore(char c)
{
  // Letters a-f in either case and '_' all count, so "0x_" passes as a hex run.
  return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == '_';
}

bool is_digit_or_underscore(char c)
{
  return is_digit(c) || c == '_';
}

// Each word is compared exactly and case-sensitively, so "NuLL" matches none of the null words.
bool is_one_of(std::string_view text, std::initializer_list<std::string_view> words)
{
  for (std::string_view word : words) {
    if (text == word) {
      return true;
    }
  }
  return false;
}

// Only the upper-case ASCII letters of text are folded, so the second argument must already be
// lower case: ("InF", "inf") is true, but ("inf", "INF") is false.
bool equals_ignoring_case(std::string_view text, std::string_view lower_case_word)
{
  if (text.size() != lower_case_word.size()) {
    return false;
  }
  for (size_t i = 0; i < text.size(); ++i) {
    const char c =
      (text[i] >= 'A' && text[i] <= 'Z') ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != lower_case_word[i]) {
      return false;
    }
  }
  return true;
}

/// Reads a pattern left to right. The patterns here are built so that taking the longest run at
/// each step never loses a match (what follows a run cannot start with a character of the run),
/// so no step needs to go back.
class Scanner
{
public:
  // The scanner keeps only a view, so the text must outlive it. Every use here scans a parameter
  // within one call.
  explicit Scanner(std::string_view text) : text_(text)
  {
  }

  bool at_end() const
  {
    return position_ == text_.size();
  }

  std::string_view rest() const
  {
    return text_.substr(position_);
  }

  // The ahead argument looks past the current position without consuming anything. A position past
  // the end reads as false, so a lookahead at the end never indexes beyond the text.
  bool peek_is(bool (*predicate)(char), size_t ahead = 0) const
  {
    return position_ + ahead < text_.size() && predicate(text_[position_ + ahead]);
  }

  bool accept(char c)
  {
    if (!at_end() && text_[position_] == c) {
      ++position_;
      return true;
    }
    return false;
  }

  // One character is taken if it is anywhere in the set; an empty set never matches.
  bool accept_any_of(std::string_view characters)
  {
    if (!at_end() && characters.find(text_[position_]) != std::string_view::npos) {
      ++position_;
      return true;
    }
    return false;
  }

  bool accept_if(bool (*predicate)(char))
  {
    if (peek_is(predicate)) {
      ++position_;
      return true;
    }
    return false;
  }

  bool accept_text(std::string_view text)
  {
    // When the rest is shorter than text, substr yields a shorter view that cannot compare equal,
    // so no separate bounds check is needed.
    if (rest().substr(0, text.size()) == text) {
      position_ += text.size();
      return true;
    }
    return false;
  }

  /// Consumes the longest run of characters the predicate accepts; returns its length.
  size_t skip_while(bool (*predicate)(char))
  {
    const size_t start = position_;
    while (accept_if(predicate)) {
    }
    return position_ - start;
  }

  size_t skip_while_any_of(std::string_view characters)
  {
    const size_t start = position_;
    while (accept_any_of(characters)) {
    }
    return position_ - start;
  }

  void skip_sign()
  {
    // At most one sign is taken: for "+-1", the '-' is left for the caller, whose digit test then
    // fails.
    accept_any_of("-+");
  }

  /// [0-9][0-9]?
  bool one_or_two_digits()
  {
    // This is greedy: "12-" takes both digits. Callers rely on the character that must come next
    // (a '-' or ':') never being a digit.
    if (!accept_if(is_digit)) {
      return false;
    }
    accept_if(is_digit);
    return true;
  }

  /// (:[0-5]?[0-9])+
  bool sexagesimal_fields()
  {
    // Counting fields rejects a number with no ':' field at all. "190:20:30" has two fields.
    size_t fields = 0;
    while (accept(':')) {
      // Two digits only when the first is 0-5; one digit followed by another cannot match.
      if (!one_or_two_sexagesimal_digits()) {
        return false;
      }
      ++fields;
    }
    return fields > 0;
  }

  /// ([eE][-+][0-9]+)? followed by the end of the text.
  bool optional_yaml_exponent_then_end()
  {
    // The exponent is optional, but when present it needs a sign and at least one digit: "1.0e+5"
    // passes, while "1.0e5" and "1.0e+" fail.
    if (at_end()) {
      return true;
    }
    return accept_any_of("eE") && accept_any_of("-+") && skip_while(is_digit) > 0 && at_end();
  }

  /// \d(_?\d)*; false (nothing consumed) when no digit comes first.
  bool python_digit_group()
  {
    if (!accept_if(is_digit)) {
      return false;
    }
    while (true) {
      if (accept_if(is_digit)) {
        continue;
      }
      // An underscore is consumed only together with the digit after it. So "1__2" and "1_" stop
      // before the underscore, and the caller's end test fails.
      if (peek_is(is_underscore) && peek_is(is_digit, 1)) {
        position_ += 2;
        continue;
      }
      return true;
    }
  }

private:
  static bool is_underscore(char c)
  {
    return c == '_';
  }

  bool one_or_two_sexagesimal_digits()
  {
    // Two characters are taken only when a digit from 0 to 5 is followed by another digit. ":59"
    // takes "59"; ":69" takes only "6" and leaves "9", which fails the caller's end test.
    if (
      position_ + 1 < text_.size() && text_[position_] >= '0' && text_[position_] <= '5' &&
      is_digit(text_[position_ + 1])) {
      position_ += 2;
      return true;
    }
    return accept_if(is_digit);
  }

  std::string_view text_;
  size_t position_ = 0;
};

// The caller must make sure that begin + count fits inside the text; is_yaml_date checks the size
// of 10 first.
bool is_exact_digits(std::string_view text, size_t begin, size_t count)
{
  for (size_t i = begin; i < begin + count; ++i) {
    if (!is_digit(text[i])) {
      return false;
    }
  }
  return true;
}

/// [0-9]{4}-[0-9]{2}-[0-9]{2}
bool is_yaml_date(std::string_view text)
{
  // All positions are fixed: "2002-12-14" passes. "2002-1-14" fails here; single-digit months and
  // days are accepted only by is_yaml_date_time, and only with a time attached.
  return text.size() == 10 && is_exact_digits(text, 0, 4) && text[4] == '-' &&
         is_exact_digits(text, 5, 2) && text[7] == '-' && is_exact_digits(text, 8, 2);
}

bool is_yaml_date_time(std::string_view text)
{
  Scanner s(text);
  // skip_while takes the whole digit run, so the year must be exactly four digits: "20021-01-01
  // ..." fails.
  if (!(s.skip_while(is_digit) == 4 && s.accept('-') && s.one_or_two_digits() && s.accept('-') &&
        s.one_or_two_digits())) {
    return false;
  }
  // The separator is either 'T'/'t' or one or more blanks, so "2001-12-14t21:59:43" and
  // "2001-12-14 21:59:43" both pass.
  if (!s.accept_any_of("Tt") && s.skip_while_any_of(" \t") == 0) {
    return false;
  }
  // The hour may have one digit, but minutes and seconds need exactly two: "1:02:03" passes, while
  // "1:2:03" fails.
  if (!(s.one_or_two_digits() && s.accept(':') && s.skip_while(is_digit) == 2 && s.accept(':') &&
        s.skip_while(is_digit) == 2)) {
    return false;
  }
  // The fraction may be empty, so a time ending in "43." is accepted.
  if (s.accept('.')) {
    s.skip_while(is_digit);
  }
  if (s.at_end()) {
    return true;
  }
  // The time zone; blanks before it only count when a zone follows them.
  s.skip_while_any_of(" \t");
  if (s.accept('Z')) {
    return s.at_end();
  }
  // An offset is a sign with one or two hour digits, such as "-5" or "+05:30".
  if (!(s.accept_any_of("-+") && s.one_or_two_digits())) {
    return false;
  }
  // If there is no ':', accept fails and the && short-circuits, leaving only the end test; with a
  // ':', exactly two minute digits must follow.
  if (s.accept(':') && s.skip_while(is_digit) != 2) {
    return false;
  }
  return s.at_end();
}

}  // namespace

bool is_yaml_null(std::string_view text)
{
  return is_one_of(text, {"", "~", "null", "Null", "NULL"});
}

bool is_yaml_true(std::string_view text)
{
  return is_one_of(text, {"yes", "Yes", "YES", "true", "True", "TRUE", "on", "On", "ON"});
}

bool is_yaml_false(std::string_view text)
{
  return is_one_of(text, {"no", "No", "NO", "false", "False", "FALSE", "off", "Off", "OFF"});
}

bool is_yaml_decimal_int(std::string_view text)
{
  Scanner s(text);
  s.skip_sign();
  // A leading '0' is an integer only on its own, as in "0" or "-0". "012" fails here and is left
  // to the octal test.
  if (s.accept('0')) {
    return s.at_end();
  }
  if (!s.accept_if(is_nonzero_digit)) {
    return false;
  }
  // Underscores may appear anywhere after the first digit, trailing ones included: "1_000_"
  // passes.
  s.skip_while(is_digit_or_underscore);
  return s.at_end();
}

bool is_yaml_hex_int(std::string_view text)
{
  Scanner s(text);
  s.skip_sign();
  // Only a lower-case "0x" is accepted, so "0X1F" fails.
  return s.accept_text("0x") && s.skip_while(is_hex_digit_or_underscore) > 0 && s.at_end();
}

bool is_yaml_octal_int(std::string_view text)
{
  Scanner s(text);
  s.skip_sign();
  // At least one character must follow the '0', so "0" alone is not octal, but "00" and "0_" are.
  return s.accept('0') && s.skip_while_any_of("01234567_") > 0 && s.at_end();
}

bool is_yaml_binary_int(std::string_view text)
{
  Scanner s(text);
  s.skip_sign();
  // Any non-empty run of 0, 1 and '_' may follow, so "0b_" passes.
  return s.accept_text("0b") && s.skip_while_any_of("01_") > 0 && s.at_end();
}

bool is_yaml_sexagesimal_int(std::string_view text)
{
  Scanner s(text);
  s.skip_sign();
  // Unlike the sexagesimal float, the integer part cannot start with 0, so "0:30" fails here.
  if (!s.accept_if(is_nonzero_digit)) {
    return false;
  }
  s.skip_while(is_digit_or_underscore);
  return s.sexagesimal_fields() && s.at_end();
}

bool is_yaml_fixed_float(std::string_view text)
{
  Scanner s(text);
  s.skip_sign();
  // A leading digit is required, so ".5" is left to is_yaml_dot_float, while "1." passes here.
  if (!s.accept_if(is_digit)) {
    return false;
  }
  s.skip_while(is_digit_or_underscore);
  if (!s.accept('.')) {
    return false;
  }
  s.skip_while(is_digit_or_underscore);
  return s.optional_yaml_exponent_then_end();
}

bool is_yaml_dot_float(std::string_view text, DotFloatDigits digits)
{
  Scanner s(text);
  // No sign is skipped here, so "-.5" fails.
  if (!s.accept('.')) {
    return false;
  }
  // kDigitFirst needs a digit right after the dot, so "._5" fails. kAny only needs a non-empty
  // run, so "._" passes; "." fails under both.
  if (digits == DotFloatDigits::kDigitFirst && !s.accept_if(is_digit)) {
    return false;
  }
  const size_t run = s.skip_while(is_digit_or_underscore);
  if (digits == DotFloatDigits::kAny && run == 0) {
    return false;
  }
  return s.optional_yaml_exponent_then_end();
}

bool is_yaml_sexagesimal_float(std::string_view text)
{
  Scanner s(text);
  s.skip_sign();
  if (!s.accept_if(is_digit)) {
    return false;
  }
  s.skip_while(is_digit_or_underscore);
  // The dot of the fraction is required: "1:30.5" passes, while "1:30" does not.
  if (!(s.sexagesimal_fields() && s.accept('.'))) {
    return false;
  }
  s.skip_while(is_digit_or_underscore);
  return s.at_end();
}

bool is_yaml_inf_or_nan(std::string_view text)
{
  // NaN takes no sign, so "-.nan" fails while "-.inf" passes.
  if (is_one_of(text, {".nan", ".NaN", ".NAN"})) {
    return true;
  }
  Scanner s(text);
  s.skip_sign();
  return is_one_of(s.rest(), {".inf", ".Inf", ".INF"});
}

bool is_yaml_timestamp(std::string_view text)
{
  return is_yaml_date(text) || is_yaml_date_time(text);
}

bool is_python_int_literal(std::string_view text)
{
  Scanner s(text);
  s.skip_sign();
  // "1_000" and "-7" pass, while "1_" and "_1" fail.
  return s.python_digit_group() && s.at_end();
}

bool is_python_float_shape(std::string_view text)
{
  Scanner s(text);
  s.skip_sign();
  // After the sign, the whole rest must be one of these words, in any case: "-Infinity" and "NaN"
  // pass. "infx" falls through to the digit scan and fails there.
  for (std::string_view word : {"inf", "infinity", "nan"}) {
    if (equals_ignoring_case(s.rest(), word)) {
      return true;
    }
  }
  // Every part is optional: digits, a dot, digits, an exponent with digits.
  s.python_digit_group();
  s.accept('.');
  s.python_digit_group();
  // An exponent marker must be followed by digits: "1e" and "1e+" fail, while "1e5" and ".5E-3"
  // pass.
  if (s.accept_any_of("eE")) {
    s.skip_sign();
    if (!s.python_digit_group()) {
      return false;
    }
  }
  // Strings with no digit, such as "" and ".", get here with nothing (or only the dot) consumed,
  // and they pass.
  return s.at_end();
}

}  // namespace ros2cli
