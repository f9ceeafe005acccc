// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH_LIVE_VIEW__MSG_SCHEMA_HPP_
#define BRINKWATCH_LIVE_VIEW__MSG_SCHEMA_HPP_

#include <functional>
#include <optional>
#include <string>

namespace live_view
{

/// Reads the `.msg` text of a type such as "std_msgs/msg/Header"; empty when it is not installed.
using MsgSource = std::function<std::optional<std::string>(const std::string & type)>;

/// The `.msg` files that ROS 2 packages install, under share/<pkg>/msg/ of the package's prefix
/// in the ament index.
std::optional<std::string> installed_msg(const std::string & type);

/// The "ros2msg" schema of a type, as Foxglove clients read it: the type's `.msg` text, then, for
/// each type it uses (depth first, each once), a line of 80 '=', a line "MSG: pkg/Type" and that
/// type's text. The MSG lines name each type as the fields of `.msg` files do ("std_msgs/Header"),
/// since clients match the two by name. Empty when a type cannot be found.
/**
 * \param[in] type e.g. "sensor_msgs/msg/LaserScan"
 */
std::optional<std::string> ros2msg_schema(
  const std::string & type, const MsgSource & source = installed_msg);

}  // namespace live_view

#endif  // BRINKWATCH_LIVE_VIEW__MSG_SCHEMA_HPP_
