// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// Talks to another process's parameter services, as a command-line tool would:
//   parameter_test_client NODE get NAME...                  one "<type> <value>" line per value
//   parameter_test_client NODE set NAME VALUE...            one "<0|1> <reason>" line per parameter
//   parameter_test_client NODE set_atomically NAME VALUE... one "<0|1> <reason>" line
//   parameter_test_client NODE list                         one name per line
// VALUE is typed as on the command line (`2` integer, `2.0` double, `'2'` string).
// Exits 1 on bad usage and 2 when the services do not answer.

#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "rcl_interfaces/srv/get_parameters.hpp"
#include "rcl_interfaces/srv/list_parameters.hpp"
#include "rcl_interfaces/srv/set_parameters.hpp"
#include "rcl_interfaces/srv/set_parameters_atomically.hpp"
#include "rclcpp/detail/parameter_overrides.hpp"
#include "rclcpp/executors/single_threaded_executor.hpp"
#include "rclcpp/node.hpp"
#include "rclcpp/utilities.hpp"

namespace
{

constexpr auto kTimeout = std::chrono::seconds(10);

/// Sends one request and waits for its reply; null if the service never answered.
template<typename ServiceT>
std::shared_ptr<typename ServiceT::Response> call(
  const std::shared_ptr<rclcpp::Node> & node,
  const std::string & service_name,
  const std::shared_ptr<typename ServiceT::Request> & request)
{
  auto client = node->create_client<ServiceT>(service_name);
  if (!client->wait_for_service(kTimeout)) {
    return nullptr;
  }
  auto future = client->async_send_request(request);
  rclcpp::executors::SingleThreadedExecutor executor;
  executor.add_node(node);
  if (
    executor.spin_until_future_complete(future.future, kTimeout) !=
    rclcpp::FutureReturnCode::SUCCESS) {
    return nullptr;
  }
  return future.get();
}

std::vector<rcl_interfaces::msg::Parameter> parameters_from(
  const std::vector<std::string> & names_and_values)
{
  std::vector<rcl_interfaces::msg::Parameter> parameters;
  for (size_t i = 0; i + 1 < names_and_values.size(); i += 2) {
    parameters.push_back(
      rclcpp::Parameter(
        names_and_values[i], rclcpp::detail::parse_parameter_value(names_and_values[i + 1]))
        .to_parameter_msg());
  }
  return parameters;
}

void print(const rcl_interfaces::msg::SetParametersResult & result)
{
  std::cout << (result.successful ? 1 : 0) << " " << result.reason << "\n";
}

int run(const std::shared_ptr<rclcpp::Node> & node, const std::vector<std::string> & args)
{
  const std::string & target = args.at(0);
  const std::string & verb = args.at(1);
  const std::vector<std::string> rest(args.begin() + 2, args.end());
  if (verb == "get") {
    auto request = std::make_shared<rcl_interfaces::srv::GetParameters::Request>();
    request->names = rest;
    auto reply =
      call<rcl_interfaces::srv::GetParameters>(node, target + "/get_parameters", request);
    if (!reply) {
      return 2;
    }
    for (const auto & value : reply->values) {
      const rclcpp::ParameterValue typed(value);
      std::cout << rclcpp::to_string(typed.get_type()) << " " << rclcpp::to_string(typed) << "\n";
    }
    return 0;
  }
  if (verb == "set") {
    auto request = std::make_shared<rcl_interfaces::srv::SetParameters::Request>();
    request->parameters = parameters_from(rest);
    auto reply =
      call<rcl_interfaces::srv::SetParameters>(node, target + "/set_parameters", request);
    if (!reply) {
      return 2;
    }
    for (const auto & result : reply->results) {
      print(result);
    }
    return 0;
  }
  if (verb == "set_atomically") {
    auto request = std::make_shared<rcl_interfaces::srv::SetParametersAtomically::Request>();
    request->parameters = parameters_from(rest);
    auto reply = call<rcl_interfaces::srv::SetParametersAtomically>(
      node, target + "/set_parameters_atomically", request);
    if (!reply) {
      return 2;
    }
    print(reply->result);
    return 0;
  }
  if (verb == "list") {
    auto request = std::make_shared<rcl_interfaces::srv::ListParameters::Request>();
    auto reply =
      call<rcl_interfaces::srv::ListParameters>(node, target + "/list_parameters", request);
    if (!reply) {
      return 2;
    }
    for (const auto & name : reply->result.names) {
      std::cout << name << "\n";
    }
    return 0;
  }
  std::cerr << "unknown verb '" << verb << "'\n";
  return 1;
}

}  // namespace

int main(int argc, char ** argv)
{
  if (argc < 3) {
    std::cerr << "usage: parameter_test_client NODE get|set|set_atomically|list [ARGS...]\n";
    return 1;
  }
  int status = 2;
  try {
    rclcpp::init(1, argv);
    auto node = std::make_shared<rclcpp::Node>(
      "parameter_test_client",
      rclcpp::NodeOptions().start_parameter_services(false).start_parameter_event_publisher(false));
    status = run(node, std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception & error) {
    // The test reads this line and the exit status instead of an abort.
    std::cerr << "parameter_test_client: " << error.what() << "\n";
  }
  rclcpp::shutdown();
  return status;
}
