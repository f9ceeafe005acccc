// SPDX-License-Identifier: Apache-2.0
// Command lines as a node's process receives them: the input is the arguments, separated by NUL
// bytes. They go through the parser, the remapping of names and the `-p` rules, as at start-up.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "arguments.hpp"
#include "rclcpp/detail/parameter_overrides.hpp"
#include "rclcpp/exceptions.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t * data, size_t size)
{
  std::vector<std::string> arguments(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\0') {
      arguments.emplace_back();
    } else {
      arguments.back() += static_cast<char>(data[i]);
    }
  }

  rclcpp::detail::RosArguments parsed;
  try {
    parsed = rclcpp::detail::parse_ros_arguments(arguments);
  } catch (const rclcpp::exceptions::UnknownROSArgsError &) {
    return 0;
  } catch (const rclcpp::exceptions::RCLInvalidROSArgsError &) {
    return 0;
  }
  rclcpp::detail::non_ros_arguments(arguments);

  using rclcpp::detail::remap_name;
  const std::string node = rclcpp::detail::remap_node_name(&parsed, nullptr, "safe_guardian");
  rclcpp::detail::remap_namespace(&parsed, nullptr, "safe_guardian");
  remap_name(&parsed, nullptr, "/filter_scan", false, "safe_guardian", "/");
  remap_name(&parsed, &parsed, "/safe_guardian/get_state", true, "safe_guardian", "/");

  // Parameter files would make the harness read whatever path the input names; the params-file
  // harness covers their contents.
  std::vector<std::string> rules;
  const auto & tokens = parsed.parameter_tokens;
  for (size_t i = 0; i + 1 < tokens.size(); i += 2) {
    if (tokens[i] != "--params-file") {
      rules.push_back(tokens[i]);
      rules.push_back(tokens[i + 1]);
    }
  }
  try {
    rclcpp::detail::resolve_parameter_overrides("/" + node, rules, {});
  } catch (const rclcpp::exceptions::InvalidParametersException &) {
  }
  return 0;
}
