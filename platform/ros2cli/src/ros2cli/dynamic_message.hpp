// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROS2CLI__DYNAMIC_MESSAGE_HPP_
#define ROS2CLI__DYNAMIC_MESSAGE_HPP_

#include "rosidl_runtime_c/message_type_support_struct.h"
#include "rosidl_typesupport_introspection_cpp/message_introspection.hpp"

namespace ros2cli
{

/// One message object of a type known only through its introspection type support: storage of
/// MessageMembers::size_of_ bytes, constructed by the type's init function and destroyed by its
/// fini function, so it is the same object the generated C++ struct would be.
class DynamicMessage
{
public:
  /// \throws std::invalid_argument if the type support carries no introspection data.
  explicit DynamicMessage(const rosidl_message_type_support_t * type_support);
  ~DynamicMessage();

  DynamicMessage(const DynamicMessage &) = delete;
  DynamicMessage & operator=(const DynamicMessage &) = delete;

  void * data()
  {
    return storage_;
  }
  const void * data() const
  {
    return storage_;
  }
  const rosidl_typesupport_introspection_cpp::MessageMembers & members() const
  {
    return *members_;
  }
  const rosidl_message_type_support_t * type_support() const
  {
    return type_support_;
  }

private:
  const rosidl_message_type_support_t * type_support_;
  const rosidl_typesupport_introspection_cpp::MessageMembers * members_;
  void * storage_;
};

}  // namespace ros2cli

#endif  // ROS2CLI__DYNAMIC_MESSAGE_HPP_
