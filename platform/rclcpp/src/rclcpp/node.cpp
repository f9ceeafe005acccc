// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rclcpp/node.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qos_parameters.hpp"
#include "rcl_interfaces/msg/log.hpp"
#include "rclcpp/create_publisher.hpp"
#include "rclcpp/detail/parameter_overrides.hpp"
#include "rclcpp/node_interfaces/node_base.hpp"
#include "rclcpp/node_interfaces/node_graph.hpp"
#include "rclcpp/node_interfaces/node_parameters.hpp"
#include "rclcpp/node_interfaces/node_services.hpp"
#include "rclcpp/node_interfaces/node_timers.hpp"
#include "rclcpp/node_interfaces/node_topics.hpp"
#include "rosout.hpp"
#include "time_source.hpp"

namespace rclcpp
{

// The empty namespace is normalized to "/" by NodeBase.
Node::Node(const std::string & node_name, const NodeOptions & options)
: Node(node_name, "", options)
{
}

// Plain nodes pass true, so the parameter-event QoS parameters get declared.
Node::Node(
  const std::string & node_name, const std::string & namespace_, const NodeOptions & options)
: Node(node_name, namespace_, options, true)
{
}

// The lifecycle tag selects false and skips declaring the QoS parameters.
Node::Node(
  const std::string & node_name,
  const std::string & namespace_,
  const NodeOptions & options,
  detail::LifecycleNodeParameters)
: Node(node_name, namespace_, options, false)
{
}

Node::Node(
  const std::string & node_name,
  const std::string & namespace_,
  const NodeOptions & options,
  bool show_parameter_event_qos)
: node_options_(options)
{
  // NodeBase is built first because it validates the name, namespace and context and may throw
  // before any other part exists. The graph, topics, services and timers interfaces receive a raw
  // pointer to it, so node_base_ must outlive them.
  auto node_base =
    std::make_shared<node_interfaces::NodeBase>(node_name, namespace_, options.context(), options);
  node_base_ = node_base;
  node_graph_ = std::make_shared<node_interfaces::NodeGraph>(node_base_.get());
  node_topics_ = std::make_shared<node_interfaces::NodeTopics>(node_base_.get());
  node_services_ = std::make_shared<node_interfaces::NodeServices>(node_base_.get());
  node_timers_ = std::make_shared<node_interfaces::NodeTimers>(node_base_.get());
  // The /rosout publisher exists only when both the node option and the process-wide output switch
  // allow it. It is registered under the node's dotted logger name.
  if (options.enable_rosout() && detail::rosout_logs_enabled()) {
    rosout_ = std::make_unique<detail::RosoutRegistration>(
      get_logger().get_name(),
      rclcpp::create_publisher<rcl_interfaces::msg::Log>(node_topics_, "/rosout", RosoutQoS()));
  }
  // This one clock is shared by the parameters interface, the time source and get_clock().
  clock_ = std::make_shared<rclcpp::Clock>(RCL_ROS_TIME);
  // Overrides are resolved for the fully qualified name, which is already remapped. They draw on
  // the parameter tokens NodeBase gathered, global before local, together with the overrides given
  // in the options.
  const auto overrides = detail::resolve_parameter_overrides(
    node_base->get_fully_qualified_name(),
    node_base->get_parameter_arguments(),
    options.parameter_overrides());
  // The parameters interface takes the topics and services interfaces, so both must exist before
  // this point.
  auto node_parameters = std::make_shared<node_interfaces::NodeParameters>(
    node_base_,
    node_topics_,
    node_services_,
    clock_,
    overrides,
    options.start_parameter_services(),
    options.start_parameter_event_publisher(),
    options.parameter_event_qos(),
    options.allow_undeclared_parameters(),
    options.automatically_declare_parameters_from_overrides());
  node_parameters_ = node_parameters;
  // The time source takes node_parameters, so it can only be built after the parameters interface.
  time_source_ = std::make_unique<detail::TimeSource>(node_base_, node_parameters, clock_);
  // The QoS parameters are keyed by the resolved name of /parameter_events, so any remapping of
  // that topic shows up in the parameter names.
  if (show_parameter_event_qos) {
    // Declared by plain nodes whether or not they publish parameter events; lifecycle nodes
    // do without them.
    detail::declare_qos_parameters(
      *node_parameters_,
      node_topics_->resolve_topic_name("/parameter_events"),
      "publisher",
      options.parameter_event_qos());
  }
}

Node::~Node()
{
  // The time source's thread and the rosout publisher go first; parameter services and
  // publishers go before the interfaces they were created through.
  time_source_.reset();
  // node_graph_, clock_ and node_base_ are not reset in this body. They are released later by
  // ordinary member destruction.
  rosout_.reset();
  node_parameters_.reset();
  node_services_.reset();
  node_timers_.reset();
  node_topics_.reset();
}

const char * Node::get_name() const
{
  return node_base_->get_name();
}
const char * Node::get_namespace() const
{
  return node_base_->get_namespace();
}
const char * Node::get_fully_qualified_name() const
{
  return node_base_->get_fully_qualified_name();
}

rclcpp::Logger Node::get_logger() const
{
  // ROS 2 names a node's logger after its namespace and name, with dots.
  std::string name = node_base_->get_fully_qualified_name();
  // Dropping the leading '/' and turning the rest into dots makes "/robot/talker" into
  // "robot.talker" and "/talker" into "talker". Each call builds a new Logger, but levels persist
  // because they are looked up by name.
  name = name.substr(1);
  for (char & c : name) {
    c = c == '/' ? '.' : c;
  }
  return rclcpp::get_logger(name);
}

const rclcpp::NodeOptions & Node::get_node_options() const
{
  return node_options_;
}

const rclcpp::ParameterValue & Node::declare_parameter(
  const std::string & name,
  const rclcpp::ParameterValue & default_value,
  const rcl_interfaces::msg::ParameterDescriptor & parameter_descriptor,
  bool ignore_override)
{
  return node_parameters_->declare_parameter(
    name, default_value, parameter_descriptor, ignore_override);
}

const rclcpp::ParameterValue & Node::declare_parameter(
  const std::string & name,
  rclcpp::ParameterType type,
  const rcl_interfaces::msg::ParameterDescriptor & parameter_descriptor,
  bool ignore_override)
{
  return node_parameters_->declare_parameter(name, type, parameter_descriptor, ignore_override);
}

void Node::undeclare_parameter(const std::string & name)
{
  node_parameters_->undeclare_parameter(name);
}

bool Node::has_parameter(const std::string & name) const
{
  return node_parameters_->has_parameter(name);
}

rcl_interfaces::msg::SetParametersResult Node::set_parameter(const rclcpp::Parameter & parameter)
{
  // A single parameter goes through the atomic path, so the caller gets one result rather than a
  // vector.
  return set_parameters_atomically({parameter});
}

std::vector<rcl_interfaces::msg::SetParametersResult> Node::set_parameters(
  const std::vector<rclcpp::Parameter> & parameters)
{
  return node_parameters_->set_parameters(parameters);
}

rcl_interfaces::msg::SetParametersResult Node::set_parameters_atomically(
  const std::vector<rclcpp::Parameter> & parameters)
{
  return node_parameters_->set_parameters_atomically(parameters);
}

rclcpp::Parameter Node::get_parameter(const std::string & name) const
{
  return node_parameters_->get_parameter(name);
}

bool Node::get_parameter(const std::string & name, rclcpp::Parameter & parameter) const
{
  return node_parameters_->get_parameter(name, parameter);
}

std::vector<rclcpp::Parameter> Node::get_parameters(const std::vector<std::string> & names) const
{
  return node_parameters_->get_parameters(names);
}

rcl_interfaces::msg::ParameterDescriptor Node::describe_parameter(const std::string & name) const
{
  // at(0) throws std::out_of_range if the call returns no descriptor.
  return node_parameters_->describe_parameters({name}).at(0);
}

std::vector<rcl_interfaces::msg::ParameterDescriptor> Node::describe_parameters(
  const std::vector<std::string> & names) const
{
  return node_parameters_->describe_parameters(names);
}

std::vector<uint8_t> Node::get_parameter_types(const std::vector<std::string> & names) const
{
  return node_parameters_->get_parameter_types(names);
}

rcl_interfaces::msg::ListParametersResult Node::list_parameters(
  const std::vector<std::string> & prefixes, uint64_t depth) const
{
  return node_parameters_->list_parameters(prefixes, depth);
}

std::vector<std::string> Node::get_node_names() const
{
  // The graph queries here forward to node_graph_ unchanged.
  return node_graph_->get_node_names();
}

std::map<std::string, std::vector<std::string>> Node::get_topic_names_and_types() const
{
  return node_graph_->get_topic_names_and_types();
}

std::map<std::string, std::vector<std::string>> Node::get_service_names_and_types() const
{
  return node_graph_->get_service_names_and_types();
}

size_t Node::count_publishers(const std::string & topic_name) const
{
  return node_graph_->count_publishers(topic_name);
}

size_t Node::count_subscribers(const std::string & topic_name) const
{
  return node_graph_->count_subscribers(topic_name);
}

rclcpp::Clock::SharedPtr Node::get_clock()
{
  // The returned clock is the same shared instance the time source and parameters hold.
  return clock_;
}

rclcpp::Time Node::now() const
{
  // The time read here follows whatever the shared clock currently reports.
  return clock_->now();
}

rclcpp::node_interfaces::NodeBaseInterface::SharedPtr Node::get_node_base_interface()
{
  return node_base_;
}

rclcpp::node_interfaces::NodeGraphInterface::SharedPtr Node::get_node_graph_interface()
{
  return node_graph_;
}

rclcpp::node_interfaces::NodeTopicsInterface::SharedPtr Node::get_node_topics_interface()
{
  return node_topics_;
}

rclcpp::node_interfaces::NodeServicesInterface::SharedPtr Node::get_node_services_interface()
{
  return node_services_;
}

rclcpp::node_interfaces::NodeTimersInterface::SharedPtr Node::get_node_timers_interface()
{
  return node_timers_;
}

rclcpp::node_interfaces::NodeParametersInterface::SharedPtr Node::get_node_parameters_interface()
{
  return node_parameters_;
}

}  // namespace rclcpp
