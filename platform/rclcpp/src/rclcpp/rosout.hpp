// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__ROSOUT_HPP_
#define RCLCPP__ROSOUT_HPP_

#include <cstdint>
#include <memory>
#include <string>

#include "rcl_interfaces/msg/log.hpp"
#include "rclcpp/logger.hpp"
#include "rclcpp/publisher.hpp"

namespace rclcpp
{
namespace detail
{

/// Publishes a logged line as rcl_interfaces/msg/Log through the /rosout publisher registered
/// for `logger_name`, if there is one; lines of other loggers (children included, as in rcl)
/// stay off /rosout. Safe from any thread. A line logged while this thread is already
/// publishing one (by the publish path itself) is not published, so logging never recurses;
/// no lock is held while publishing.
void publish_to_rosout(
  const char * logger_name,
  uint8_t level,
  int64_t stamp_ns,
  const std::string & text,
  const LogLocation & location);

/// Makes a node's /rosout publisher the one for its logger name for as long as this lives. A
/// second node with a name already taken publishes nothing of its own: the lines of that
/// logger go out through the first node's publisher, as rcl has it.
class RosoutRegistration
{
public:
  using LogPublisher = rclcpp::Publisher<rcl_interfaces::msg::Log>;

  RosoutRegistration(std::string logger_name, std::shared_ptr<LogPublisher> publisher);
  ~RosoutRegistration();

  RosoutRegistration(const RosoutRegistration &) = delete;
  RosoutRegistration & operator=(const RosoutRegistration &) = delete;

private:
  std::string logger_name_;
  std::shared_ptr<LogPublisher> publisher_;
  bool registered_ = false;
};

}  // namespace detail
}  // namespace rclcpp

#endif  // RCLCPP__ROSOUT_HPP_
