// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "arguments.hpp"

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "names.hpp"
#include "rclcpp/exceptions.hpp"

namespace rclcpp
{
namespace detail
{

namespace
{

// Everything from this flag up to the next kEndOfRosArgs (or the end of the command line) is a ROS
// block. Several blocks may appear, and tokens between blocks are not ROS arguments.
const char kRosArgs[] = "--ros-args";
const char kEndOfRosArgs[] = "--";

bool starts_with(const std::string & text, const std::string & prefix)
{
  return text.compare(0, prefix.size(), prefix) == 0;
}

// Splits "[node:]from:=to" at the first ":=". For example, "talker:chatter:=news" gives node
// "talker", from "chatter" and to "news". A rule with nothing before or after ":=" is rejected.
// The validators used here report an error as a true value.
RemapRule parse_remap_rule(const std::string & rule)
{
  const size_t assign = rule.find(":=");
  if (assign == std::string::npos || assign == 0 || assign + 2 == rule.size()) {
    throw exceptions::RCLInvalidROSArgsError("Couldn't parse remap rule: '" + rule + "'");
  }
  std::string from = rule.substr(0, assign);
  RemapRule parsed{RemapRule::Kind::TopicOrService, "", "", rule.substr(assign + 2)};
  // An optional "node:" prefix; the "://" of the rostopic:// and rosservice:// schemes is not one.
  const size_t colon = from.find(':');
  if (colon != std::string::npos && from.compare(colon, 3, "://") != 0) {
    parsed.node = from.substr(0, colon);
    from = from.substr(colon + 1);
    if (names::validate_node_name(parsed.node)) {
      throw exceptions::RCLInvalidROSArgsError("Couldn't parse remap rule: '" + rule + "'");
    }
  }
  // Node-name rules check only their right side here. Namespace rules are kept as written for the
  // caller to check.
  if (from == "__node" || from == "__name") {
    parsed.kind = RemapRule::Kind::NodeName;
    if (names::validate_node_name(parsed.to)) {
      throw exceptions::RCLInvalidROSArgsError("Invalid node name in remap rule: '" + rule + "'");
    }
  } else if (from == "__ns") {
    parsed.kind = RemapRule::Kind::Namespace;
  } else if (starts_with(from, "rostopic://")) {
    parsed.kind = RemapRule::Kind::Topic;
    from = from.substr(11);
  } else if (starts_with(from, "rosservice://")) {
    parsed.kind = RemapRule::Kind::Service;
    from = from.substr(13);
  }
  // Both sides of every topic or service rule must pass topic-name validation, whether or not a
  // scheme was given.
  if (
    parsed.kind != RemapRule::Kind::NodeName && parsed.kind != RemapRule::Kind::Namespace &&
    (names::validate_topic_name(from, "topic") || names::validate_topic_name(parsed.to, "topic"))) {
    throw exceptions::RCLInvalidROSArgsError("Couldn't parse remap rule: '" + rule + "'");
  }
  parsed.from = from;
  return parsed;
}

std::optional<Logger::Level> parse_log_level(const std::string & text)
{
  std::string level;
  // The whole text is the level when it has no ':'. Otherwise only the part after the last ':' is
  // read. It is lowercased, so "WARN" and "Warn" both give Warn.
  for (char c : text.substr(text.find(':') == std::string::npos ? 0 : text.rfind(':') + 1)) {
    level += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (level == "debug") {
    return Logger::Level::Debug;
  }
  if (level == "info") {
    return Logger::Level::Info;
  }
  if (level == "warn") {
    return Logger::Level::Warn;
  }
  if (level == "error") {
    return Logger::Level::Error;
  }
  if (level == "fatal") {
    return Logger::Level::Fatal;
  }
  return std::nullopt;
}

/// Applies an `--enable-`/`--disable-` logging switch; false if `token` is none.
bool apply_switch(const std::string & token, RosArguments & parsed)
{
  // Each name is tried with both prefixes. The external-lib-logs switch is accepted and consumed
  // but changes nothing.
  const std::pair<const char *, bool *> outputs[] = {
    {"rosout-logs", &parsed.rosout_logs},
    {"stdout-logs", &parsed.stdout_logs},
    {"external-lib-logs", nullptr},  // no external logging library here
  };
  for (const auto & [name, flag] : outputs) {
    for (const bool enable : {true, false}) {
      if (token == std::string(enable ? "--enable-" : "--disable-") + name) {
        if (flag != nullptr) {
          *flag = enable;
        }
        return true;
      }
    }
  }
  return false;
}

}  // namespace

RosArguments parse_ros_arguments(const std::vector<std::string> & arguments)
{
  RosArguments parsed;
  std::vector<std::string> unknown;
  // Every token is skipped until a kRosArgs is seen, so argv[0] and application arguments never
  // reach the checks below.
  bool in_block = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string & token = arguments[i];
    if (token == kRosArgs) {
      in_block = true;
      continue;
    }
    if (!in_block) {
      continue;
    }
    if (token == kEndOfRosArgs) {
      in_block = false;
      continue;
    }
    // Each of these flags consumes the next token as its value. --log-config-file is consumed with
    // its value and otherwise has no branch below.
    const bool takes_value = token == "-r" || token == "--remap" || token == "-p" ||
                             token == "--param" || token == "--params-file" || token == "-e" ||
                             token == "--enclave" || token == "--log-level" ||
                             token == "--log-config-file";
    // An unrecognised token is collected rather than thrown at once. This lets the error list
    // every unknown argument. Malformed known flags still throw immediately, before any unknown
    // ones are reported.
    if (!takes_value) {
      if (!apply_switch(token, parsed)) {
        unknown.push_back(token);
      }
      continue;
    }
    // A value that is itself "--" or "--ros-args" counts as missing. This keeps "-r --" from
    // swallowing the block terminator.
    if (
      i + 1 >= arguments.size() || arguments[i + 1] == kEndOfRosArgs ||
      arguments[i + 1] == kRosArgs) {
      throw exceptions::RCLInvalidROSArgsError("Couldn't parse trailing " + token + " flag");
    }
    const std::string & value = arguments[++i];
    if (token == "-r" || token == "--remap") {
      parsed.remap_rules.push_back(parse_remap_rule(value));
    } else if (token == "-p" || token == "--param") {
      // Only the presence of ":=" is checked. The parameter name and value are kept as raw tokens,
      // in command-line order, for later parsing.
      if (value.find(":=") == std::string::npos) {
        throw exceptions::RCLInvalidROSArgsError(
          "Couldn't parse parameter override rule: '" + value + "'");
      }
      parsed.parameter_tokens.push_back(token);
      parsed.parameter_tokens.push_back(value);
    } else if (token == "--params-file") {
      parsed.parameter_tokens.push_back(token);
      parsed.parameter_tokens.push_back(value);
    } else if (token == "-e" || token == "--enclave") {
      parsed.enclave = value;
    } else if (token == "--log-level") {
      parsed.log_level = parse_log_level(value);
      if (!parsed.log_level) {
        throw exceptions::RCLInvalidROSArgsError("Couldn't parse log level: '" + value + "'");
      }
    }
  }
  if (!unknown.empty()) {
    throw exceptions::UnknownROSArgsError(std::move(unknown));
  }
  return parsed;
}

// Mirrors the block tracking of parse_ros_arguments. For {"prog", "--ros-args", "-r", "a:=b",
// "--", "x"} this gives {"prog", "x"}. A "--" outside a block is kept as an ordinary argument.
std::vector<std::string> non_ros_arguments(const std::vector<std::string> & arguments)
{
  std::vector<std::string> out;
  bool in_block = false;
  for (const std::string & token : arguments) {
    if (token == kRosArgs) {
      in_block = true;
    } else if (in_block && token == kEndOfRosArgs) {
      in_block = false;
    } else if (!in_block) {
      out.push_back(token);
    }
  }
  return out;
}

namespace
{

/// Local rules first, then global ones; `visit` returns true to stop.
template<typename Visit>
void for_each_rule(const RosArguments * local, const RosArguments * global, Visit visit)
{
  // Local rules are visited before global ones, so a node's own rules override the context-wide
  // rules.
  for (const RosArguments * arguments : {local, global}) {
    if (arguments == nullptr) {
      continue;
    }
    for (const RemapRule & rule : arguments->remap_rules) {
      if (visit(rule)) {
        return;
      }
    }
  }
}

}  // namespace

std::string remap_node_name(
  const RosArguments * local, const RosArguments * global, const std::string & node_name)
{
  std::string result = node_name;
  for_each_rule(local, global, [&](const RemapRule & rule) {
    // A rule with a node prefix applies only when that prefix equals the name the node was given,
    // not a name produced by remapping.
    if (rule.kind != RemapRule::Kind::NodeName || (!rule.node.empty() && rule.node != node_name)) {
      return false;
    }
    result = rule.to;
    return true;
  });
  return result;
}

std::optional<std::string> remap_namespace(
  const RosArguments * local, const RosArguments * global, const std::string & original_name)
{
  std::optional<std::string> result;
  for_each_rule(local, global, [&](const RemapRule & rule) {
    // Namespace rules are matched against the node's original name, the same way node-name rules
    // are.
    if (
      rule.kind != RemapRule::Kind::Namespace ||
      (!rule.node.empty() && rule.node != original_name)) {
      return false;
    }
    result = rule.to;
    return true;
  });
  return result;
}

std::string remap_name(
  const RosArguments * local,
  const RosArguments * global,
  const std::string & expanded_name,
  bool is_service,
  const std::string & node_name,
  const std::string & node_namespace)
{
  std::string result = expanded_name;
  for_each_rule(local, global, [&](const RemapRule & rule) {
    const bool applies = rule.kind == RemapRule::Kind::TopicOrService ||
                         (rule.kind == RemapRule::Kind::Topic && !is_service) ||
                         (rule.kind == RemapRule::Kind::Service && is_service);
    if (!applies || (!rule.node.empty() && rule.node != node_name)) {
      return false;
    }
    std::string from;
    // The left side is expanded against this node's name and namespace before comparison, so a
    // relative rule can match an absolute expanded name. A side that fails to expand makes the
    // rule be skipped instead of raising an error.
    if (
      names::expand_topic_name(rule.from, node_name, node_namespace, from) ||
      from != expanded_name) {
      return false;
    }
    std::string to;
    if (names::expand_topic_name(rule.to, node_name, node_namespace, to)) {
      return false;
    }
    result = to;
    return true;
  });
  return result;
}

}  // namespace detail
}  // namespace rclcpp
