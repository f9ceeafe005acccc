// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__INIT_OPTIONS_HPP_
#define RCLCPP__INIT_OPTIONS_HPP_

#include <cstddef>
#include <optional>

#include "rclcpp/visibility_control.hpp"

namespace rclcpp
{

/// Options of Context::init().
class RCLCPP_PUBLIC InitOptions
{
public:
  /// Whether a SIGINT/SIGTERM handled by rclcpp shuts this context down.
  bool shutdown_on_signal = true;

  InitOptions() = default;

  /// Overrides ROS_DOMAIN_ID for this context.
  InitOptions & set_domain_id(size_t domain_id);
  /// The domain id set with set_domain_id(), else the one ROS_DOMAIN_ID gives (0 if unset).
  size_t get_domain_id() const;

  InitOptions & auto_initialize_logging(bool initialize_logging);
  bool auto_initialize_logging() const
  {
    return initialize_logging_;
  }

private:
  std::optional<size_t> domain_id_;
  bool initialize_logging_ = true;
};

}  // namespace rclcpp

#endif  // RCLCPP__INIT_OPTIONS_HPP_
