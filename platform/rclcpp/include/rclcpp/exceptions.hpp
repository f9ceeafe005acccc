// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__EXCEPTIONS_HPP_
#define RCLCPP__EXCEPTIONS_HPP_

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "rclcpp/visibility_control.hpp"

namespace rclcpp
{
namespace exceptions
{

/// A node, namespace, topic or service name failed validation.
class RCLCPP_PUBLIC NameValidationError : public std::invalid_argument
{
public:
  // Keeps its four arguments in the public const fields below, so a handler can read which name
  // failed and where; the four subclasses differ only in the name_type text they pass.
  NameValidationError(
    const char * name_type_, const char * name_, const char * error_msg_, size_t invalid_index_);

  static std::string format_error(
    const char * name_type, const char * name, const char * error_msg, size_t invalid_index);

  // Const and public: set once by the constructor and read by whoever catches the error.
  const std::string name_type;
  const std::string name;
  const std::string error_msg;
  const size_t invalid_index;
};

// Passes "node name" as name_type; catching NameValidationError, or std::invalid_argument, also
// catches this class and the three siblings below.
class RCLCPP_PUBLIC InvalidNodeNameError : public NameValidationError
{
public:
  InvalidNodeNameError(const char * node_name, const char * message, size_t index)
  : NameValidationError("node name", node_name, message, index)
  {
  }
};

class RCLCPP_PUBLIC InvalidNamespaceError : public NameValidationError
{
public:
  InvalidNamespaceError(const char * namespace_, const char * message, size_t index)
  : NameValidationError("namespace", namespace_, message, index)
  {
  }
};

class RCLCPP_PUBLIC InvalidTopicNameError : public NameValidationError
{
public:
  InvalidTopicNameError(const char * topic_name, const char * message, size_t index)
  : NameValidationError("topic name", topic_name, message, index)
  {
  }
};

class RCLCPP_PUBLIC InvalidServiceNameError : public NameValidationError
{
public:
  InvalidServiceNameError(const char * service_name, const char * message, size_t index)
  : NameValidationError("service name", service_name, message, index)
  {
  }
};

/// Failure reported by the middleware layer (DDS entity creation, writes, waits).
class RCLCPP_PUBLIC RCLError : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

/// The command line held ROS arguments this library does not understand.
class RCLCPP_PUBLIC UnknownROSArgsError : public std::runtime_error
{
public:
  // Takes the unrecognised arguments by rvalue reference, so a caller passes a temporary or
  // std::move's its vector. Unlike RCLInvalidROSArgsError it does not derive from RCLError, so a
  // handler for RCLError does not catch it.
  explicit UnknownROSArgsError(std::vector<std::string> && unknown_ros_args_in);

  const std::vector<std::string> unknown_ros_args;
};

/// A ROS argument on the command line is malformed (e.g. a remap rule without ":=").
class RCLCPP_PUBLIC RCLInvalidROSArgsError : public RCLError
{
public:
  using RCLError::RCLError;
};

// The message is the caller's text unchanged; like every parameter exception here, it derives from
// std::runtime_error directly, not from RCLError.
class RCLCPP_PUBLIC InvalidParametersException : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

class RCLCPP_PUBLIC InvalidParameterValueException : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

/// A parameter's value is of another type than the one requested or declared.
class RCLCPP_PUBLIC InvalidParameterTypeException : public std::runtime_error
{
public:
  // Builds the message from both parts: name "rate" and message "expected double" give "parameter
  // 'rate' has invalid type: expected double".
  InvalidParameterTypeException(const std::string & name, const std::string & message)
  : std::runtime_error("parameter '" + name + "' has invalid type: " + message)
  {
  }
};

class RCLCPP_PUBLIC UninitializedStaticallyTypedParameterException : public std::runtime_error
{
public:
  // For name "rate" the message reads "Statically typed parameter 'rate' must be initialized."
  explicit UninitializedStaticallyTypedParameterException(const std::string & name)
  : std::runtime_error("Statically typed parameter '" + name + "' must be initialized.")
  {
  }
};

// Carries only the caller's message; which parameter was already declared is not stored
// separately.
class RCLCPP_PUBLIC ParameterAlreadyDeclaredException : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

class RCLCPP_PUBLIC ParameterNotDeclaredException : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

class RCLCPP_PUBLIC ParameterImmutableException : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

class RCLCPP_PUBLIC ParameterModifiedInCallbackException : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

class RCLCPP_PUBLIC ParameterUninitializedException : public std::runtime_error
{
public:
  // For name "rate" the message reads "parameter 'rate' is not initialized"; the name appears only
  // in the text, not in a field.
  explicit ParameterUninitializedException(const std::string & name)
  : std::runtime_error("parameter '" + name + "' is not initialized")
  {
  }
};

}  // namespace exceptions
}  // namespace rclcpp

#endif  // RCLCPP__EXCEPTIONS_HPP_
