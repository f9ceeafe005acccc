// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__NODE_INTERFACES__NODE_PARAMETERS_HPP_
#define RCLCPP__NODE_INTERFACES__NODE_PARAMETERS_HPP_

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "rcl_interfaces/msg/parameter_descriptor.hpp"
#include "rcl_interfaces/msg/parameter_event.hpp"
#include "rclcpp/clock.hpp"
#include "rclcpp/macros.hpp"
#include "rclcpp/node_interfaces/node_base_interface.hpp"
#include "rclcpp/node_interfaces/node_parameters_interface.hpp"
#include "rclcpp/node_interfaces/node_services_interface.hpp"
#include "rclcpp/node_interfaces/node_topics_interface.hpp"
#include "rclcpp/parameter.hpp"
#include "rclcpp/parameter_value.hpp"
#include "rclcpp/publisher.hpp"
#include "rclcpp/qos.hpp"
#include "rclcpp/visibility_control.hpp"

namespace rclcpp
{

class ParameterService;

namespace node_interfaces
{

/// What the node keeps for one declared parameter.
struct ParameterInfo
{
  /// Current value; PARAMETER_NOT_SET for a typed parameter declared without any value.
  rclcpp::ParameterValue value;
  /// Name, fixed type (unless dynamic_typing), ranges, read-only flag, description.
  rcl_interfaces::msg::ParameterDescriptor descriptor;
};

/// The node's parameter store, its parameter services and its /parameter_events publisher.
class RCLCPP_PUBLIC NodeParameters : public NodeParametersInterface
{
public:
  RCLCPP_SMART_PTR_ALIASES_ONLY(NodeParameters)

  /**
   * \param[in] clock the node's clock, which stamps the parameter events.
   * \param[in] parameter_overrides initial values by name (see detail::resolve_parameter_overrides).
   * \param[in] start_parameter_services offer get_parameters, set_parameters, ... under the node.
      * \param[in] start_parameter_event_publisher publish each change on /parameter_events.
   * \param[in] parameter_event_qos QoS of the /parameter_events publisher.
   * \param[in] allow_undeclared_parameters let reads of undeclared names give "not set" values
   *   and writes declare them, instead of throwing ParameterNotDeclaredException.
   * \param[in] automatically_declare_parameters_from_overrides declare every override at once,
   *   dynamically typed.
   */
  NodeParameters(
    const NodeBaseInterface::SharedPtr & node_base,
    const NodeTopicsInterface::SharedPtr & node_topics,
    const NodeServicesInterface::SharedPtr & node_services,
    rclcpp::Clock::SharedPtr clock,
    const std::map<std::string, rclcpp::ParameterValue> & parameter_overrides,
    bool start_parameter_services,
    bool start_parameter_event_publisher,
    const rclcpp::QoS & parameter_event_qos = rclcpp::ParameterEventsQoS(),
    bool allow_undeclared_parameters = false,
    bool automatically_declare_parameters_from_overrides = false);

  ~NodeParameters() override;

  RCLCPP_DISABLE_COPY(NodeParameters)

  const rclcpp::ParameterValue & declare_parameter(
    const std::string & name,
    const rclcpp::ParameterValue & default_value,
    const rcl_interfaces::msg::ParameterDescriptor & parameter_descriptor =
      rcl_interfaces::msg::ParameterDescriptor(),
    bool ignore_override = false) override;

  const rclcpp::ParameterValue & declare_parameter(
    const std::string & name,
    rclcpp::ParameterType type,
    const rcl_interfaces::msg::ParameterDescriptor & parameter_descriptor =
      rcl_interfaces::msg::ParameterDescriptor(),
    bool ignore_override = false) override;

  void undeclare_parameter(const std::string & name) override;

  bool has_parameter(const std::string & name) const override;

  std::vector<rcl_interfaces::msg::SetParametersResult> set_parameters(
    const std::vector<rclcpp::Parameter> & parameters) override;

  rcl_interfaces::msg::SetParametersResult set_parameters_atomically(
    const std::vector<rclcpp::Parameter> & parameters) override;

  std::vector<rclcpp::Parameter> get_parameters(
    const std::vector<std::string> & names) const override;

  rclcpp::Parameter get_parameter(const std::string & name) const override;

  bool get_parameter(const std::string & name, rclcpp::Parameter & parameter) const override;

  bool get_parameters_by_prefix(
    const std::string & prefix,
    std::map<std::string, rclcpp::Parameter> & parameters) const override;

  std::vector<rcl_interfaces::msg::ParameterDescriptor> describe_parameters(
    const std::vector<std::string> & names) const override;

  std::vector<uint8_t> get_parameter_types(const std::vector<std::string> & names) const override;

  rcl_interfaces::msg::ListParametersResult list_parameters(
    const std::vector<std::string> & prefixes, uint64_t depth) const override;

  OnSetParametersCallbackHandle::SharedPtr add_on_set_parameters_callback(
    OnParametersSetCallbackType callback) override;

  void remove_on_set_parameters_callback(
    const OnSetParametersCallbackHandle * const handler) override;

  const std::map<std::string, rclcpp::ParameterValue> & get_parameter_overrides() const override;

  /// Receives every parameter event of this node right after it is published (also without an
  /// events publisher), on the thread that changed the parameter and with the parameters
  /// locked: it may read and declare parameters. Replaces the previous observer; an empty
  /// function removes it, and once that returns no call is in progress.
  using EventObserver = std::function<void(const rcl_interfaces::msg::ParameterEvent &)>;
  void set_event_observer(EventObserver observer);

private:
  using ParameterStore = std::map<std::string, ParameterInfo>;

  const rclcpp::ParameterValue & declare_with_type(
    const std::string & name,
    rclcpp::ParameterType type,
    const rclcpp::ParameterValue & default_value,
    rcl_interfaces::msg::ParameterDescriptor descriptor,
    bool ignore_override);

  /// Outcome of apply_atomically. `wrong_type` tells a value of another type than the declared
  /// one apart from other refusals (range, set callbacks): a declaration throws a different
  /// exception for each.
  struct ApplyResult
  {
    rcl_interfaces::msg::SetParametersResult result;
    bool wrong_type = false;
  };

  /// Checks types, ranges and the set callbacks, then writes the values into `store`.
  ApplyResult apply_atomically(
    const std::vector<rclcpp::Parameter> & parameters, ParameterStore & store);

  rcl_interfaces::msg::SetParametersResult ask_set_callbacks(
    const std::vector<rclcpp::Parameter> & parameters);

  void publish_event(rcl_interfaces::msg::ParameterEvent & event) const;

  NodeBaseInterface::SharedPtr node_base_;
  rclcpp::Clock::SharedPtr clock_;
  std::map<std::string, rclcpp::ParameterValue> parameter_overrides_;
  bool allow_undeclared_;

  mutable std::recursive_mutex mutex_;
  ParameterStore parameters_;
  std::list<OnSetParametersCallbackHandle::WeakPtr> on_set_callbacks_;
  /// False while set callbacks run: a callback that changes parameters would recurse.
  bool modification_allowed_ = true;

  std::shared_ptr<rclcpp::Publisher<rcl_interfaces::msg::ParameterEvent>> events_publisher_;
  std::shared_ptr<ParameterService> parameter_service_;
  EventObserver event_observer_;
};

}  // namespace node_interfaces
}  // namespace rclcpp

#endif  // RCLCPP__NODE_INTERFACES__NODE_PARAMETERS_HPP_
