// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rclcpp/parameter_service.hpp"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "rclcpp/create_service.hpp"
#include "rclcpp/exceptions.hpp"
#include "rclcpp/logger.hpp"
#include "rclcpp/logging.hpp"

namespace rclcpp
{
namespace
{

using rcl_interfaces::msg::SetParametersResult;

rclcpp::Logger service_logger()
{
  // Every service handler logs through the shared "rclcpp" logger.
  return rclcpp::get_logger("rclcpp");
}

/// Far more names, prefixes or parameters than any node has: a request beyond it would cost
/// memory and time in proportion (a 6 MB describe request named 300,000 parameters and got a
/// 14 MB reply), so it gets an empty reply instead.
constexpr size_t kMaxEntriesPerRequest = 10000;

bool within_request_limit(const char * service, size_t entries)
{
  // The limit is inclusive: 10,000 entries are served and 10,001 are not.
  if (entries <= kMaxEntriesPerRequest) {
    return true;
  }
  // A function-local static, so one throttle is shared by every service and every ParameterService
  // instance.
  static detail::LogThrottle oversized_requests;
  detail::warn_throttled(
    oversized_requests,
    std::string("ignored a '") + service + "' request with " + std::to_string(entries) +
      " entries (at most " + std::to_string(kMaxEntriesPerRequest) + " are served)");
  return false;
}

/// Converts wire parameters; a message with an unknown type byte is refused as a whole.
std::vector<Parameter> from_messages(const std::vector<rcl_interfaces::msg::Parameter> & messages)
{
  std::vector<Parameter> parameters;
  parameters.reserve(messages.size());
  for (const auto & message : messages) {
    parameters.push_back(Parameter::from_parameter_msg(message));
  }
  return parameters;
}

// Gives the same shape of result NodeParameters returns on refusal, so clients cannot tell the two
// apart.
SetParametersResult refused(const std::string & reason)
{
  SetParametersResult result;
  result.successful = false;
  result.reason = reason;
  return result;
}

}  // namespace

ParameterService::ParameterService(
  const std::shared_ptr<node_interfaces::NodeBaseInterface> & node_base,
  const std::shared_ptr<node_interfaces::NodeServicesInterface> & node_services,
  node_interfaces::NodeParametersInterface * node_params,
  const rclcpp::QoS & qos_profile)
{
  // Each service is named after the node, such as "<node name>/get_parameters".
  const std::string prefix = std::string(node_base->get_name()) + "/";

  get_parameters_service_ = create_service<rcl_interfaces::srv::GetParameters>(
    node_base,
    node_services,
    prefix + "get_parameters",
    [node_params](
      const std::shared_ptr<rcl_interfaces::srv::GetParameters::Request> request,
      std::shared_ptr<rcl_interfaces::srv::GetParameters::Response> response) {
      // An oversized request gets an empty reply rather than an error.
      if (!within_request_limit("get_parameters", request->names.size())) {
        return;
      }
      try {
        for (const auto & parameter : node_params->get_parameters(request->names)) {
          response->values.push_back(parameter.get_value_message());
        }
      } catch (const exceptions::ParameterNotDeclaredException & ex) {
        // An undeclared name leaves the whole reply empty, as ROS tools expect.
        response->values.clear();
        RCLCPP_DEBUG(service_logger(), "Failed to get parameters: %s", ex.what());
      }
    },
    qos_profile,
    nullptr);

  get_parameter_types_service_ = create_service<rcl_interfaces::srv::GetParameterTypes>(
    node_base,
    node_services,
    prefix + "get_parameter_types",
    [node_params](
      const std::shared_ptr<rcl_interfaces::srv::GetParameterTypes::Request> request,
      std::shared_ptr<rcl_interfaces::srv::GetParameterTypes::Response> response) {
      if (!within_request_limit("get_parameter_types", request->names.size())) {
        return;
      }
      try {
        // If a name is undeclared, the assignment never happens and the reply's types stay empty.
        response->types = node_params->get_parameter_types(request->names);
      } catch (const exceptions::ParameterNotDeclaredException & ex) {
        RCLCPP_DEBUG(service_logger(), "Failed to get parameter types: %s", ex.what());
      }
    },
    qos_profile,
    nullptr);

  set_parameters_service_ = create_service<rcl_interfaces::srv::SetParameters>(
    node_base,
    node_services,
    prefix + "set_parameters",
    [node_params](
      const std::shared_ptr<rcl_interfaces::srv::SetParameters::Request> request,
      std::shared_ptr<rcl_interfaces::srv::SetParameters::Response> response) {
      if (!within_request_limit("set_parameters", request->parameters.size())) {
        return;
      }
      // Each parameter on its own: one refusal does not stop the others.
      for (const auto & message : request->parameters) {
        try {
          // Each message is wrapped in a one-element atomic set. The conversion is inside the try,
          // so a bad message becomes a refused result too. The reply always holds one result per
          // request parameter.
          response->results.push_back(
            node_params->set_parameters_atomically({Parameter::from_parameter_msg(message)}));
        } catch (const std::exception & ex) {
          RCLCPP_DEBUG(service_logger(), "Failed to set parameter: %s", ex.what());
          response->results.push_back(refused(ex.what()));
        }
      }
    },
    qos_profile,
    nullptr);

  set_parameters_atomically_service_ = create_service<rcl_interfaces::srv::SetParametersAtomically>(
    node_base,
    node_services,
    prefix + "set_parameters_atomically",
    [node_params](
      const std::shared_ptr<rcl_interfaces::srv::SetParametersAtomically::Request> request,
      std::shared_ptr<rcl_interfaces::srv::SetParametersAtomically::Response> response) {
      if (!within_request_limit("set_parameters_atomically", request->parameters.size())) {
        // Unlike the other services, an oversized request here gets an explicit refusal, since the
        // reply carries a single result.
        response->result = refused("Too many parameters in one request");
        return;
      }
      try {
        // The whole batch is applied or refused together; a conversion error on any message
        // refuses all of them.
        response->result =
          node_params->set_parameters_atomically(from_messages(request->parameters));
      } catch (const exceptions::ParameterNotDeclaredException & ex) {
        RCLCPP_DEBUG(service_logger(), "Failed to set parameters atomically: %s", ex.what());
        // Undeclared names get a fixed reason; any other exception passes its own text back.
        response->result = refused("One or more parameters were not declared before setting");
      } catch (const std::exception & ex) {
        RCLCPP_DEBUG(service_logger(), "Failed to set parameters atomically: %s", ex.what());
        response->result = refused(ex.what());
      }
    },
    qos_profile,
    nullptr);

  describe_parameters_service_ = create_service<rcl_interfaces::srv::DescribeParameters>(
    node_base,
    node_services,
    prefix + "describe_parameters",
    [node_params](
      const std::shared_ptr<rcl_interfaces::srv::DescribeParameters::Request> request,
      std::shared_ptr<rcl_interfaces::srv::DescribeParameters::Response> response) {
      if (!within_request_limit("describe_parameters", request->names.size())) {
        return;
      }
      try {
        // An undeclared name leaves the descriptors empty, because the assignment is skipped.
        response->descriptors = node_params->describe_parameters(request->names);
      } catch (const exceptions::ParameterNotDeclaredException & ex) {
        RCLCPP_DEBUG(service_logger(), "Failed to describe parameters: %s", ex.what());
      }
    },
    qos_profile,
    nullptr);

  list_parameters_service_ = create_service<rcl_interfaces::srv::ListParameters>(
    node_base,
    node_services,
    prefix + "list_parameters",
    [node_params](
      const std::shared_ptr<rcl_interfaces::srv::ListParameters::Request> request,
      std::shared_ptr<rcl_interfaces::srv::ListParameters::Response> response) {
      // The limit counts prefixes only; the reply may still list every parameter of the node.
      if (!within_request_limit("list_parameters", request->prefixes.size())) {
        return;
      }
      // The depth from the request is passed through unchanged, so DEPTH_RECURSIVE lists every
      // level.
      response->result = node_params->list_parameters(request->prefixes, request->depth);
    },
    qos_profile,
    nullptr);
}

}  // namespace rclcpp
