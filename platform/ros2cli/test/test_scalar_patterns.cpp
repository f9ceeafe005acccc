// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// The recognisers replace regular expressions that the tool used before (std::regex recursed once
// per character and crashed on long strings). Each is compared here with its regular expression,
// which only ever sees short generated strings: every string of up to three characters over an
// alphabet that reaches every branch, every sequence of up to three pieces of the patterns, and
// random longer ones.

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "ros2cli/scalar_patterns.hpp"

namespace ros2cli
{
namespace
{

// Checks each recogniser from scalar_patterns against a std::regex for the same language, using
// std::regex_match so the regex has to cover the whole string. Pattern pairs a label with a
// recogniser and its reference. patterns() builds the table, and expect_same_as_reference asserts
// that every entry agrees on one string. The tests differ only in where their strings come from:
// all short strings over a small alphabet, joined fragments of the patterns plus a seeded random
// sample, timestamp combinations, and a hand-picked list.
struct Pattern
{
  const char * name;
  bool (*recognise)(std::string_view);
  std::regex reference;
};

std::vector<Pattern> patterns()
{
  // Only the Python float shape ignores case, so "Infinity" and "+nAn" can match it but never the
  // YAML inf-or-nan pattern, which needs a leading dot.
  const auto icase = std::regex::ECMAScript | std::regex::icase;
  // The null regex's empty alternative makes "" a null. "._5" separates the two dot-float forms,
  // since only kAny lets an underscore follow the dot. A date alone needs a two-digit month and
  // day, while with a time one digit each is allowed. The Python float shape has every part
  // optional, so it also matches "", "+" and "."; the recogniser must accept these too.
  return {
    {"null", is_yaml_null, std::regex("~|null|Null|NULL|")},
    {"true", is_yaml_true, std::regex("yes|Yes|YES|true|True|TRUE|on|On|ON")},
    {"false", is_yaml_false, std::regex("no|No|NO|false|False|FALSE|off|Off|OFF")},
    {"decimal", is_yaml_decimal_int, std::regex("[-+]?(0|[1-9][0-9_]*)")},
    {"hex", is_yaml_hex_int, std::regex("[-+]?0x[0-9a-fA-F_]+")},
    {"octal", is_yaml_octal_int, std::regex("[-+]?0[0-7_]+")},
    {"binary", is_yaml_binary_int, std::regex("[-+]?0b[0-1_]+")},
    {"sexagesimal int", is_yaml_sexagesimal_int, std::regex("[-+]?[1-9][0-9_]*(:[0-5]?[0-9])+")},
    {"fixed float",
     is_yaml_fixed_float,
     std::regex("[-+]?[0-9][0-9_]*\\.[0-9_]*([eE][-+][0-9]+)?")},
    {"dot float, digit first",
     [](std::string_view text) { return is_yaml_dot_float(text, DotFloatDigits::kDigitFirst); },
     std::regex("\\.[0-9][0-9_]*([eE][-+][0-9]+)?")},
    {"dot float, any digits",
     [](std::string_view text) { return is_yaml_dot_float(text, DotFloatDigits::kAny); },
     std::regex("\\.[0-9_]+([eE][-+][0-9]+)?")},
    {"sexagesimal float",
     is_yaml_sexagesimal_float,
     std::regex("[-+]?[0-9][0-9_]*(:[0-5]?[0-9])+\\.[0-9_]*")},
    {"inf or nan", is_yaml_inf_or_nan, std::regex("[-+]?\\.(inf|Inf|INF)|\\.(nan|NaN|NAN)")},
    {"timestamp",
     is_yaml_timestamp,
     std::regex("[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]"
                "|[0-9][0-9][0-9][0-9]-[0-9][0-9]?-[0-9][0-9]?([Tt]|[ "
                "\\t]+)[0-9][0-9]?:[0-9][0-9]:[0-9][0-9]"
                "(\\.[0-9]*)?([ \\t]*(Z|[-+][0-9][0-9]?(:[0-9][0-9])?))?")},
    {"python int", is_python_int_literal, std::regex("[-+]?[0-9](_?[0-9])*")},
    {"python float",
     is_python_float_shape,
     std::regex(
       "[-+]?(((\\d(_?\\d)*)?\\.?(\\d(_?\\d)*)?([eE][-+]?\\d(_?\\d)*)?)|inf|infinity|nan)", icase)},
  };
}

void expect_same_as_reference(const std::vector<Pattern> & all, const std::string & text)
{
  for (const Pattern & pattern : all) {
    // ASSERT_EQ inside a helper returns only from the helper. One mismatch therefore skips the
    // remaining patterns for that text, but the test goes on.
    ASSERT_EQ(pattern.recognise(text), std::regex_match(text, pattern.reference))
      << pattern.name << " on '" << text << "'";
  }
}

TEST(ScalarPatterns, EveryShortStringIsClassifiedAsItsRegularExpressionDoes)
{
  const std::vector<Pattern> all = patterns();
  // The 19 characters are digits, signs, separators, the letters the patterns need, a space and a
  // tab.
  const std::string alphabet = "0157_.:-+eExbZT \taI";
  std::vector<std::string> strings = {""};
  for (size_t length = 1; length <= 3; ++length) {
    std::vector<std::string> longer;
    for (const std::string & prefix : strings) {
      // Only strings one shorter than length are extended, giving 1 + 19 + 361 + 6859 = 7240
      // strings.
      if (prefix.size() + 1 == length) {
        for (char c : alphabet) {
          longer.push_back(prefix + c);
        }
      }
    }
    strings.insert(strings.end(), longer.begin(), longer.end());
  }
  for (const std::string & text : strings) {
    expect_same_as_reference(all, text);
  }
}

TEST(ScalarPatterns, StringsBuiltFromTheirPiecesAreClassifiedAsTheirRegularExpressionDoes)
{
  const std::vector<Pattern> all = patterns();
  // Pieces of the patterns, so that the strings often nearly match: every sequence of up to three
  // pieces, then random sequences of four to eight.
  const std::vector<std::string> pieces = {"0", "1", "5", "6", "9",   "59",  "60",  "_",       ".",
                                           ":", "-", "+", "e", "E",   "e+",  "0x",  "0b",      "fF",
                                           "7", "T", " ", "Z", "inf", "nan", "NaN", "Infinity"};
  std::vector<std::string> sequences = {""};
  for (size_t begin = 0, round = 0; round < 3; ++round) {
    const size_t end = sequences.size();
    // Each round extends only the sequences added by the previous round, between begin and end.
    // With 26 pieces this gives 1 + 26 + 676 + 17576 sequences, some of them equal as strings.
    for (size_t i = begin; i < end; ++i) {
      for (const std::string & piece : pieces) {
        sequences.push_back(sequences[i] + piece);
      }
    }
    begin = end;
  }
  for (const std::string & text : sequences) {
    expect_same_as_reference(all, text);
  }
  // A fixed seed gives the same 20000 strings on every run, so any failure reproduces.
  std::mt19937 random(20260401u);
  std::uniform_int_distribution<size_t> piece(0, pieces.size() - 1);
  std::uniform_int_distribution<int> count(4, 8);
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    for (int n = count(random); n > 0; --n) {
      text += pieces[piece(random)];
    }
    expect_same_as_reference(all, text);
  }
}

TEST(ScalarPatterns, TimestampsAndTheirNearMissesAreClassifiedAsTheirRegularExpressionDoes)
{
  const std::vector<Pattern> all = patterns();
  for (const char * date : {"2001-12-14", "2001-1-4", "2001-12-1", "201-1-1", "2001-123-1"}) {
    for (const char * separator : {"T", "t", " ", " \t ", "\t", " T", ""}) {
      for (const char * time : {"21:59:43", "1:59:43", "21:5:43", "21:59:4", "21:59:431"}) {
        for (const char * fraction : {"", ".", ".10"}) {
          for (const char * zone : {"", "Z", " Z", "-05:00", "+5", " -5:0", " ", "Z ", "+123"}) {
            // 5 dates, 7 separators, 5 times, 3 fractions and 9 zones give 4725 strings. Many are
            // near misses, such as a three-digit year or seconds written as 431.
            expect_same_as_reference(all, std::string(date) + separator + time + fraction + zone);
          }
        }
      }
    }
  }
}

TEST(ScalarPatterns, ValuesOfEveryOtherShapeAreClassifiedAsTheirRegularExpressionDoes)
{
  const std::vector<Pattern> all = patterns();
  for (const char * text :
       {"190:20:30",
        "190:20:30.15",
        "-1_0:5",
        "+0x_1F",
        "-0b1_0",
        "0_17",
        "6.8523015e+5",
        "685.230_15e+03",
        "._5",
        ".5e-3",
        "-.INF",
        "1_000.5E-1_0",
        "Infinity",
        "+nAn"}) {
    expect_same_as_reference(all, text);
  }
}

}  // namespace
}  // namespace ros2cli
