// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROS2CLI__MESSAGE_FILL_HPP_
#define ROS2CLI__MESSAGE_FILL_HPP_

#include <stdexcept>
#include <string>

#include "rosidl_typesupport_introspection_cpp/message_introspection.hpp"

namespace ros2cli
{

/// Values that do not fit the message; the text is what `ros2 topic pub` prints
/// ("The passed value needs to be a dictionary in YAML format", "Failed to populate field: ...").
class MessageFillError : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

/// Sets the fields named in a YAML mapping (e.g. "{header: {frame_id: laser}, ranges: [1.0]}")
/// on an initialised message, as ROS 2's set_message_fields does with PyYAML's reading of the
/// text: plain scalars are typed by YAML 1.1, then converted to the field's type the way Python
/// converts them (int('5'), float(1), str(2.5), bool('x')). Fields not named keep their values.
/// Throws MessageFillError for a value that is not a mapping, an unknown field, a value that
/// does not convert or does not fit the field's range or bound.
void fill_message_from_yaml(
  const rosidl_typesupport_introspection_cpp::MessageMembers & members,
  void * message,
  const std::string & yaml_text);

}  // namespace ros2cli

#endif  // ROS2CLI__MESSAGE_FILL_HPP_
