// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__ARGUMENTS_HPP_
#define RCLCPP__ARGUMENTS_HPP_

#include <optional>
#include <string>
#include <vector>

#include "rclcpp/logger.hpp"

namespace rclcpp
{
namespace detail
{

/// One `-r [node:]from:=to` rule.
struct RemapRule
{
  enum class Kind {
    TopicOrService,
    Topic,    // from:=to prefixed with rostopic://
    Service,  // prefixed with rosservice://
    NodeName,
    Namespace,
  };
  Kind kind;
  /// Only nodes with this (original) name are affected; empty for every node.
  std::string node;
  std::string from;
  std::string to;
};

/// The ROS part of a command line, in order of appearance.
struct RosArguments
{
  std::vector<RemapRule> remap_rules;
  /// Every `-p`/`--param` and `--params-file` flag with its value, e.g. {"-p", "a:=1"}.
  std::vector<std::string> parameter_tokens;
  std::optional<std::string> enclave;
  std::optional<Logger::Level> log_level;
  /// `--enable-`/`--disable-stdout-logs` and `-rosout-logs`, the last one given winning.
  bool stdout_logs = true;
  bool rosout_logs = true;
};

/// Parses the `--ros-args ... [--]` blocks of a command line (argv[0] included or not: anything
/// outside the blocks is ignored). Throws exceptions::UnknownROSArgsError listing every unknown
/// ROS argument and exceptions::RCLInvalidROSArgsError for a malformed one.
RosArguments parse_ros_arguments(const std::vector<std::string> & arguments);

/// The arguments outside the ROS blocks, in order.
std::vector<std::string> non_ros_arguments(const std::vector<std::string> & arguments);

/// Node name after `__node`/`__name` rules: local rules first, then global ones, first match wins.
std::string remap_node_name(
  const RosArguments * local, const RosArguments * global, const std::string & node_name);
/// Namespace after `__ns` rules (returned as written; the caller normalises and validates it).
std::optional<std::string> remap_namespace(
  const RosArguments * local, const RosArguments * global, const std::string & original_name);

/// Applies the first topic/service rule whose expanded left side equals `expanded_name`; returns
/// the expanded right side or `expanded_name` when no rule matches.
std::string remap_name(
  const RosArguments * local,
  const RosArguments * global,
  const std::string & expanded_name,
  bool is_service,
  const std::string & node_name,
  const std::string & node_namespace);

}  // namespace detail
}  // namespace rclcpp

#endif  // RCLCPP__ARGUMENTS_HPP_
