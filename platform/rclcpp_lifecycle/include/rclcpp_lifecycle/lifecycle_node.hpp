// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP_LIFECYCLE__LIFECYCLE_NODE_HPP_
#define RCLCPP_LIFECYCLE__LIFECYCLE_NODE_HPP_

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rcl_interfaces/msg/list_parameters_result.hpp"
#include "rcl_interfaces/msg/parameter_descriptor.hpp"
#include "rcl_interfaces/msg/set_parameters_result.hpp"
#include "rclcpp/clock.hpp"
#include "rclcpp/logger.hpp"
#include "rclcpp/macros.hpp"
#include "rclcpp/node.hpp"
#include "rclcpp/node_interfaces/node_base_interface.hpp"
#include "rclcpp/node_interfaces/node_graph_interface.hpp"
#include "rclcpp/node_interfaces/node_parameters_interface.hpp"
#include "rclcpp/node_interfaces/node_services_interface.hpp"
#include "rclcpp/node_interfaces/node_timers_interface.hpp"
#include "rclcpp/node_interfaces/node_topics_interface.hpp"
#include "rclcpp/node_options.hpp"
#include "rclcpp/parameter.hpp"
#include "rclcpp/parameter_value.hpp"
#include "rclcpp/time.hpp"
#include "rclcpp/timer.hpp"
#include "rclcpp_lifecycle/node_interfaces/lifecycle_node_interface.hpp"
#include "rclcpp_lifecycle/state.hpp"
#include "rclcpp_lifecycle/transition.hpp"
#include "rclcpp_lifecycle/visibility_control.h"

namespace rclcpp_lifecycle
{

namespace detail
{
class StateMachine;
class LifecycleCommunication;
}  // namespace detail

/// A node with the ROS 2 lifecycle: it starts unconfigured and moves through configure, activate,
/// deactivate, cleanup and shutdown, running the matching on_* callback of each transition.
/**
 * With the communication interface enabled, other processes drive it through the services
 * "<node>/change_state", "get_state", "get_available_states", "get_available_transitions" and
 * "get_transition_graph", and it reports every state change on "<node>/transition_event".
 * Topics, services and parameters work as on rclcpp::Node.
 */
class RCLCPP_LIFECYCLE_PUBLIC LifecycleNode : public node_interfaces::LifecycleNodeInterface,
                                              public std::enable_shared_from_this<LifecycleNode>
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS(LifecycleNode)

  /// \param[in] enable_communication_interface offer the lifecycle services and transition events.
  explicit LifecycleNode(
    const std::string & node_name,
    const rclcpp::NodeOptions & options = rclcpp::NodeOptions(),
    bool enable_communication_interface = true);

  LifecycleNode(
    const std::string & node_name,
    const std::string & namespace_,
    const rclcpp::NodeOptions & options = rclcpp::NodeOptions(),
    bool enable_communication_interface = true);

  ~LifecycleNode() override;

  LifecycleNode(const LifecycleNode &) = delete;
  LifecycleNode & operator=(const LifecycleNode &) = delete;

  const char * get_name() const;
  const char * get_namespace() const;
  const char * get_fully_qualified_name() const;
  rclcpp::Logger get_logger() const;
  const rclcpp::NodeOptions & get_node_options() const;
  rclcpp::Clock::SharedPtr get_clock();
  rclcpp::Time now() const;
  size_t count_publishers(const std::string & topic_name) const;
  size_t count_subscribers(const std::string & topic_name) const;

  /// Same as rclcpp::Node::create_publisher.
  template<typename MessageT, typename... Args>
  auto create_publisher(Args &&... args)
  {
    return node_->template create_publisher<MessageT>(std::forward<Args>(args)...);
  }

  /// Same as rclcpp::Node::create_subscription.
  template<typename MessageT, typename... Args>
  auto create_subscription(Args &&... args)
  {
    return node_->template create_subscription<MessageT>(std::forward<Args>(args)...);
  }

  /// Same as rclcpp::Node::create_wall_timer.
  template<typename DurationRepT = int64_t, typename DurationT = std::milli, typename CallbackT>
  typename rclcpp::WallTimer<CallbackT>::SharedPtr create_wall_timer(
    std::chrono::duration<DurationRepT, DurationT> period,
    CallbackT callback,
    rclcpp::CallbackGroup::SharedPtr group = nullptr)
  {
    return node_->create_wall_timer(period, std::move(callback), std::move(group));
  }

  /// Same as rclcpp::Node::create_service.
  template<typename ServiceT, typename... Args>
  auto create_service(Args &&... args)
  {
    return node_->template create_service<ServiceT>(std::forward<Args>(args)...);
  }

  /// Same as rclcpp::Node::create_client.
  template<typename ServiceT, typename... Args>
  auto create_client(Args &&... args)
  {
    return node_->template create_client<ServiceT>(std::forward<Args>(args)...);
  }

  /// \sa rclcpp::node_interfaces::NodeParametersInterface::declare_parameter
  const rclcpp::ParameterValue & declare_parameter(
    const std::string & name,
    const rclcpp::ParameterValue & default_value,
    const rcl_interfaces::msg::ParameterDescriptor & parameter_descriptor =
      rcl_interfaces::msg::ParameterDescriptor(),
    bool ignore_override = false);

  /// Declares a parameter of type ParameterT and returns its value as ParameterT.
  /// \throws rclcpp::exceptions::InvalidParameterTypeException if an override has another type.
  template<typename ParameterT>
  auto declare_parameter(
    const std::string & name,
    const ParameterT & default_value,
    const rcl_interfaces::msg::ParameterDescriptor & parameter_descriptor =
      rcl_interfaces::msg::ParameterDescriptor(),
    bool ignore_override = false)
  {
    const rclcpp::ParameterValue & value = declare_parameter(
      name, rclcpp::ParameterValue(default_value), parameter_descriptor, ignore_override);
    try {
      return value.template get<ParameterT>();
    } catch (const rclcpp::ParameterTypeException & ex) {
      throw rclcpp::exceptions::InvalidParameterTypeException(name, ex.what());
    }
  }

  void undeclare_parameter(const std::string & name);
  bool has_parameter(const std::string & name) const;

  rcl_interfaces::msg::SetParametersResult set_parameter(const rclcpp::Parameter & parameter);
  std::vector<rcl_interfaces::msg::SetParametersResult> set_parameters(
    const std::vector<rclcpp::Parameter> & parameters);
  rcl_interfaces::msg::SetParametersResult set_parameters_atomically(
    const std::vector<rclcpp::Parameter> & parameters);

  /// \throws rclcpp::exceptions::ParameterNotDeclaredException if not declared.
  rclcpp::Parameter get_parameter(const std::string & name) const;
  bool get_parameter(const std::string & name, rclcpp::Parameter & parameter) const;

  /// Reads a declared parameter as ParameterT; false if it is not declared or has no value.
  /// \throws rclcpp::exceptions::InvalidParameterTypeException if it holds another type.
  template<typename ParameterT>
  bool get_parameter(const std::string & name, ParameterT & parameter) const
  {
    rclcpp::Parameter found;
    if (!get_parameter(name, found)) {
      return false;
    }
    parameter = static_cast<ParameterT>(found.get_value<ParameterT>());
    return true;
  }

  /// Reads a parameter as ParameterT, or gives `alternative_value` if it is not set.
  template<typename ParameterT>
  bool get_parameter_or(
    const std::string & name, ParameterT & value, const ParameterT & alternative_value) const
  {
    const bool found = get_parameter(name, value);
    if (!found) {
      value = alternative_value;
    }
    return found;
  }

  std::vector<rclcpp::Parameter> get_parameters(const std::vector<std::string> & names) const;

  /// \throws rclcpp::exceptions::ParameterNotDeclaredException if not declared.
  rcl_interfaces::msg::ParameterDescriptor describe_parameter(const std::string & name) const;
  std::vector<rcl_interfaces::msg::ParameterDescriptor> describe_parameters(
    const std::vector<std::string> & names) const;
  std::vector<uint8_t> get_parameter_types(const std::vector<std::string> & names) const;

  rcl_interfaces::msg::ListParametersResult list_parameters(
    const std::vector<std::string> & prefixes, uint64_t depth) const;

  rclcpp::node_interfaces::OnSetParametersCallbackHandle::SharedPtr add_on_set_parameters_callback(
    rclcpp::node_interfaces::NodeParametersInterface::OnParametersSetCallbackType callback);
  void remove_on_set_parameters_callback(
    const rclcpp::node_interfaces::OnSetParametersCallbackHandle * const handler);

  rclcpp::node_interfaces::NodeBaseInterface::SharedPtr get_node_base_interface();
  rclcpp::node_interfaces::NodeTopicsInterface::SharedPtr get_node_topics_interface();
  rclcpp::node_interfaces::NodeServicesInterface::SharedPtr get_node_services_interface();
  rclcpp::node_interfaces::NodeTimersInterface::SharedPtr get_node_timers_interface();
  rclcpp::node_interfaces::NodeGraphInterface::SharedPtr get_node_graph_interface();
  rclcpp::node_interfaces::NodeParametersInterface::SharedPtr get_node_parameters_interface();

  /// The primary state the node is in (a transition state only while a callback runs).
  const State & get_current_state() const;

  /// All states of the lifecycle graph.
  std::vector<State> get_available_states() const;

  /// The transitions that may start from the current state.
  std::vector<Transition> get_available_transitions() const;

  /// All transitions of the lifecycle graph.
  std::vector<Transition> get_transition_graph() const;

  /// Runs a transition by id; one not possible from the current state is refused (logged, no
  /// state change). \return the state reached.
  const State & trigger_transition(const Transition & transition);
  const State & trigger_transition(const Transition & transition, CallbackReturn & cb_return_code);
  const State & trigger_transition(uint8_t transition_id);
  const State & trigger_transition(uint8_t transition_id, CallbackReturn & cb_return_code);

  const State & configure();
  const State & configure(CallbackReturn & cb_return_code);
  const State & cleanup();
  const State & cleanup(CallbackReturn & cb_return_code);
  const State & activate();
  const State & activate(CallbackReturn & cb_return_code);
  const State & deactivate();
  const State & deactivate(CallbackReturn & cb_return_code);
  /// From unconfigured, inactive or active to finalized.
  const State & shutdown();
  const State & shutdown(CallbackReturn & cb_return_code);

  /// Replace the on_* method of a transition by a function. \return true.
  bool register_on_configure(std::function<CallbackReturn(const State &)> fcn);
  bool register_on_cleanup(std::function<CallbackReturn(const State &)> fcn);
  bool register_on_shutdown(std::function<CallbackReturn(const State &)> fcn);
  bool register_on_activate(std::function<CallbackReturn(const State &)> fcn);
  bool register_on_deactivate(std::function<CallbackReturn(const State &)> fcn);
  bool register_on_error(std::function<CallbackReturn(const State &)> fcn);

private:
  const State & trigger_by_label(const char * label, CallbackReturn & cb_return_code);

  std::shared_ptr<rclcpp::Node> node_;
  std::unique_ptr<detail::StateMachine> state_machine_;
  std::unique_ptr<detail::LifecycleCommunication> communication_;
};

}  // namespace rclcpp_lifecycle

#endif  // RCLCPP_LIFECYCLE__LIFECYCLE_NODE_HPP_
