// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__NODE_OPTIONS_HPP_
#define RCLCPP__NODE_OPTIONS_HPP_

#include <string>
#include <vector>

#include "rclcpp/context.hpp"
#include "rclcpp/parameter.hpp"
#include "rclcpp/qos.hpp"
#include "rclcpp/visibility_control.hpp"

namespace rclcpp
{

/// Options of a node, with rclcpp's defaults.
class RCLCPP_PUBLIC NodeOptions
{
public:
  // Every setting starts from the member initializers below, and context_ starts empty.
  NodeOptions() = default;

  /// The context the node belongs to; the global default context unless set.
  rclcpp::Context::SharedPtr context() const;
  NodeOptions & context(rclcpp::Context::SharedPtr context);

  /// Command-line style arguments of this node only, e.g. {"--ros-args", "-r", "a:=b"}.
  const std::vector<std::string> & arguments() const
  {
    return arguments_;
  }
  NodeOptions & arguments(const std::vector<std::string> & arguments);

  // This non-const overload returns a mutable reference, so callers can edit the overrides in
  // place without the setter.
  std::vector<rclcpp::Parameter> & parameter_overrides()
  {
    return parameter_overrides_;
  }
  const std::vector<rclcpp::Parameter> & parameter_overrides() const
  {
    return parameter_overrides_;
  }
  NodeOptions & parameter_overrides(const std::vector<rclcpp::Parameter> & parameter_overrides);
  // Wraps `value` in a ParameterValue, so ParameterT must be a type ParameterValue can be built
  // from. It appends without checking the name, so a repeated name leaves two entries in the list.
  template<typename ParameterT>
  NodeOptions & append_parameter_override(const std::string & name, const ParameterT & value)
  {
    parameter_overrides_.emplace_back(name, rclcpp::ParameterValue(value));
    // Returning *this allows chaining, e.g. NodeOptions().append_parameter_override("rate",
    // 10).enable_rosout(false).
    return *this;
  }

  bool use_global_arguments() const
  {
    return use_global_arguments_;
  }
  NodeOptions & use_global_arguments(bool use_global_arguments);

  bool enable_rosout() const
  {
    return enable_rosout_;
  }
  NodeOptions & enable_rosout(bool enable_rosout);

  bool use_intra_process_comms() const
  {
    return use_intra_process_comms_;
  }
  NodeOptions & use_intra_process_comms(bool use_intra_process_comms);

  bool enable_topic_statistics() const
  {
    return enable_topic_statistics_;
  }
  NodeOptions & enable_topic_statistics(bool enable_topic_statistics);

  bool start_parameter_services() const
  {
    return start_parameter_services_;
  }
  NodeOptions & start_parameter_services(bool start_parameter_services);

  bool start_parameter_event_publisher() const
  {
    return start_parameter_event_publisher_;
  }
  NodeOptions & start_parameter_event_publisher(bool start_parameter_event_publisher);

  const rclcpp::QoS & parameter_event_qos() const
  {
    return parameter_event_qos_;
  }
  NodeOptions & parameter_event_qos(const rclcpp::QoS & parameter_event_qos);

  bool allow_undeclared_parameters() const
  {
    return allow_undeclared_parameters_;
  }
  NodeOptions & allow_undeclared_parameters(bool allow_undeclared_parameters);

  bool automatically_declare_parameters_from_overrides() const
  {
    return automatically_declare_parameters_from_overrides_;
  }
  NodeOptions & automatically_declare_parameters_from_overrides(bool value);

private:
  rclcpp::Context::SharedPtr context_;
  std::vector<std::string> arguments_;
  // Kept as a list rather than a map, so the order and any repeated names survive until the node
  // consumes them.
  std::vector<rclcpp::Parameter> parameter_overrides_;
  bool use_global_arguments_ = true;
  bool enable_rosout_ = true;
  bool use_intra_process_comms_ = false;
  bool enable_topic_statistics_ = false;
  // Both flags default to true, while the matching NodeParameters constructor arguments have no
  // defaults; these values are what a node gets unless they are changed here.
  bool start_parameter_services_ = true;
  bool start_parameter_event_publisher_ = true;
  // The same profile that NodeParameters uses by default for its /parameter_events publisher.
  rclcpp::QoS parameter_event_qos_ = rclcpp::ParameterEventsQoS();
  // Both default to false, matching the NodeParameters defaults. With both off, reading or writing
  // an undeclared name throws, and an override has an effect only once code declares that
  // parameter.
  bool allow_undeclared_parameters_ = false;
  bool automatically_declare_parameters_from_overrides_ = false;
};

}  // namespace rclcpp

#endif  // RCLCPP__NODE_OPTIONS_HPP_
