// SPDX-License-Identifier: Apache-2.0

#include "replay_options.hpp"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace brinkwatch_replay
{

const char * const kUsage =
  "usage: brinkwatch_replay BAG [--params-file FILE] [-p name:=value]... [--topic TOPIC]\n"
  "                         [--out DIR] [--draw all|hits|first|N,M,...]\n"
  "  BAG                 a rosbag2 bag directory (sqlite3) with sensor_msgs/msg/LaserScan\n"
  "  --params-file FILE  the guardian's parameters, ROS 2 YAML (node name safe_guardian or /**)\n"
  "  -p name:=value      one parameter, applied after the files (repeatable)\n"
  "  --topic TOPIC       the scan topic in the bag (default: /scan)\n"
  "  --out DIR           where scans.csv and the pictures go (default: replay)\n"
  "  --draw WHICH        scans drawn as PNG and SVG: all, hits (those with a nearby feature),\n"
  "                      first (the first with one), or indices as in scans.csv (default: none)\n";

// kNone leaves the switch and returns false; first_hit is worked out by the caller, not here.
bool DrawSelection::wants(std::size_t index, bool nearby_feature, bool first_hit) const
{
  switch (kind) {
    case Kind::kAll:
      return true;
    case Kind::kHits:
      return nearby_feature;
    case Kind::kFirstHit:
      return first_hit;
    case Kind::kListed:
      return listed.count(index) > 0;
    case Kind::kNone:
      break;
  }
  return false;
}

namespace
{

bool parse_index(const std::string & text, std::size_t & index)
{
  // Only digits pass: strtoull alone would accept leading spaces or a sign, turning "-1" into the
  // largest value.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  errno = 0;
  char * end = nullptr;
  const unsigned long long value = std::strtoull(text.c_str(), &end, 10);  // NOLINT(runtime/int)
  // Values above what unsigned long long holds set ERANGE and are refused.
  if (errno == ERANGE || *end != '\0') {
    return false;
  }
  index = static_cast<std::size_t>(value);
  return true;
}

bool parse_draw(const std::string & text, DrawSelection & draw)
{
  // The keywords are tried first; any other text is read as a comma-separated list of indices.
  if (text == "all") {
    draw.kind = DrawSelection::Kind::kAll;
    return true;
  }
  if (text == "hits") {
    draw.kind = DrawSelection::Kind::kHits;
    return true;
  }
  if (text == "first") {
    draw.kind = DrawSelection::Kind::kFirstHit;
    return true;
  }
  draw.kind = DrawSelection::Kind::kListed;
  std::istringstream items(text);
  std::string item;
  // An empty item, as in "3,,5", fails parse_index and refuses the whole list.
  while (std::getline(items, item, ',')) {
    std::size_t index = 0;
    if (!parse_index(item, index)) {
      return false;
    }
    draw.listed.insert(index);
  }
  // getline yields no empty last item for "3,5,", so a trailing comma is checked separately; an
  // empty text leaves the list empty and is refused.
  return !draw.listed.empty() && text.back() != ',';
}

}  // namespace

std::optional<ReplayOptions> parse_options(
  const std::vector<std::string> & arguments, std::string & error)
{
  ReplayOptions options;
  std::vector<std::string> positionals;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string & word = arguments[i];
    // Words from "--ros-args" onwards are ignored.
    if (word == "--ros-args") {
      break;
    }
    const bool takes_value = word == "--params-file" || word == "-p" || word == "--topic" ||
                             word == "--out" || word == "--draw";
    // Each option that takes a value must be followed by another word, or parsing stops with an
    // error.
    if (takes_value && i + 1 == arguments.size()) {
      error = word + " needs a value";
      return std::nullopt;
    }
    if (word == "--params-file") {
      options.parameter_arguments.push_back("--params-file");
      // Parameter files and -p rules are kept together in command-line order.
      options.parameter_arguments.push_back(arguments[++i]);
    } else if (word == "-p") {
      const std::string & assignment = arguments[++i];
      const auto separator = assignment.find(":=");
      // The ":=" must be present and not first: "rate:=5" passes, ":=5" and "rate=5" are refused.
      if (separator == std::string::npos || separator == 0) {
        error = "-p takes name:=value, not '" + assignment + "'";
        return std::nullopt;
      }
      options.parameter_arguments.push_back("-p");
      options.parameter_arguments.push_back(assignment);
    } else if (word == "--topic") {
      // A later --topic replaces an earlier one; a name without a leading slash gains one, so
      // "scan" becomes "/scan".
      options.topic = arguments[++i];
      if (options.topic.empty()) {
        error = "--topic needs a topic name";
        return std::nullopt;
      }
      if (options.topic[0] != '/') {
        options.topic.insert(0, "/");
      }
    } else if (word == "--out") {
      options.out_dir = arguments[++i];
      if (options.out_dir.empty()) {
        error = "--out needs a directory";
        return std::nullopt;
      }
    } else if (word == "--draw") {
      if (!parse_draw(arguments[++i], options.draw)) {
        error = "--draw takes all, hits, first or scan indices N,M,..., not '" + arguments[i] + "'";
        return std::nullopt;
      }
    } else if (!word.empty() && word[0] == '-') {
      error = "unknown option " + word;
      return std::nullopt;
    } else {
      positionals.push_back(word);
    }
  }
  // Exactly one positional, the bag, is required.
  if (positionals.size() != 1) {
    error = positionals.empty() ? "no bag given" : "more than one bag given";
    return std::nullopt;
  }
  options.bag = positionals[0];
  return options;
}

}  // namespace brinkwatch_replay
