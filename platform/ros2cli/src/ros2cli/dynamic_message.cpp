// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "ros2cli/dynamic_message.hpp"

#include <new>
#include <stdexcept>

namespace ros2cli
{

DynamicMessage::DynamicMessage(const rosidl_message_type_support_t * type_support)
: type_support_(type_support),
  members_(
    type_support ? static_cast<const rosidl_typesupport_introspection_cpp::MessageMembers *>(
                     type_support->data) :
                   nullptr),
  storage_(nullptr)
{
  if (!members_) {
    throw std::invalid_argument("a message needs a type support with introspection data");
  }
  // operator new aligns for every fundamental type, which is all a generated struct needs.
  storage_ = ::operator new(members_->size_of_);
  members_->init_function(storage_, rosidl_runtime_cpp::MessageInitialization::ALL);
}

DynamicMessage::~DynamicMessage()
{
  members_->fini_function(storage_);
  ::operator delete(storage_);
}

}  // namespace ros2cli
