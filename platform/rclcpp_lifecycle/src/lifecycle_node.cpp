// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rclcpp_lifecycle/lifecycle_node.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lifecycle_communication.hpp"
#include "lifecycle_msgs/msg/state.hpp"
#include "lifecycle_msgs/msg/transition.hpp"
#include "rclcpp/logging.hpp"
#include "state_machine.hpp"

namespace rclcpp_lifecycle
{

using StateMsg = lifecycle_msgs::msg::State;
using TransitionMsg = lifecycle_msgs::msg::Transition;

// Delegates with an empty namespace; the four-argument constructor does all the work.
LifecycleNode::LifecycleNode(
  const std::string & node_name,
  const rclcpp::NodeOptions & options,
  bool enable_communication_interface)
: LifecycleNode(node_name, "", options, enable_communication_interface)
{
}

// node_ is the plain rclcpp node that every accessor below forwards to; the state machine starts
// in unconfigured and logs through that node's logger.
LifecycleNode::LifecycleNode(
  const std::string & node_name,
  const std::string & namespace_,
  const rclcpp::NodeOptions & options,
  bool enable_communication_interface)
: node_(std::make_shared<rclcpp::Node>(
    node_name, namespace_, options, rclcpp::detail::LifecycleNodeParameters())),
  state_machine_(std::make_unique<detail::StateMachine>(node_->get_logger()))
{
  // The lambdas call through the vtable, so the overrides of a derived class are the ones run.
  register_on_configure([this](const rclcpp_lifecycle::State & s) { return on_configure(s); });
  register_on_cleanup([this](const rclcpp_lifecycle::State & s) { return on_cleanup(s); });
  register_on_shutdown([this](const rclcpp_lifecycle::State & s) { return on_shutdown(s); });
  register_on_activate([this](const rclcpp_lifecycle::State & s) { return on_activate(s); });
  register_on_deactivate([this](const rclcpp_lifecycle::State & s) { return on_deactivate(s); });
  // Each registration is keyed by the transition state the callback runs in, so a later
  // register_on_* call replaces the virtual dispatch set up here.
  register_on_error([this](const rclcpp_lifecycle::State & s) { return on_error(s); });
  // Without the interface no services exist and no TransitionEvent is published, but transitions
  // still work through the methods below.
  if (enable_communication_interface) {
    // The communication object keeps a reference to *state_machine_ and installs itself as its
    // step observer.
    communication_ = std::make_unique<detail::LifecycleCommunication>(node_, *state_machine_);
  }
}

// Defaulted in this file, where both detail types are complete.
LifecycleNode::~LifecycleNode() = default;

// Name, namespace and logger all come from the wrapped node, so they match the names its services
// and topics were created under.
const char * LifecycleNode::get_name() const
{
  return node_->get_name();
}

const char * LifecycleNode::get_namespace() const
{
  return node_->get_namespace();
}

const char * LifecycleNode::get_fully_qualified_name() const
{
  return node_->get_fully_qualified_name();
}

rclcpp::Logger LifecycleNode::get_logger() const
{
  return node_->get_logger();
}

const rclcpp::NodeOptions & LifecycleNode::get_node_options() const
{
  return node_->get_node_options();
}

// Hands out a shared pointer to the wrapped node's clock.
rclcpp::Clock::SharedPtr LifecycleNode::get_clock()
{
  return node_->get_clock();
}

rclcpp::Time LifecycleNode::now() const
{
  return node_->now();
}

size_t LifecycleNode::count_publishers(const std::string & topic_name) const
{
  return node_->count_publishers(topic_name);
}

size_t LifecycleNode::count_subscribers(const std::string & topic_name) const
{
  return node_->count_subscribers(topic_name);
}

// Parameter calls go straight to the wrapped node's parameters interface; this class adds no
// lifecycle check, so they work in every state.
const rclcpp::ParameterValue & LifecycleNode::declare_parameter(
  const std::string & name,
  const rclcpp::ParameterValue & default_value,
  const rcl_interfaces::msg::ParameterDescriptor & parameter_descriptor,
  bool ignore_override)
{
  return node_->get_node_parameters_interface()->declare_parameter(
    name, default_value, parameter_descriptor, ignore_override);
}

void LifecycleNode::undeclare_parameter(const std::string & name)
{
  node_->get_node_parameters_interface()->undeclare_parameter(name);
}

bool LifecycleNode::has_parameter(const std::string & name) const
{
  return node_->get_node_parameters_interface()->has_parameter(name);
}

rcl_interfaces::msg::SetParametersResult LifecycleNode::set_parameter(
  const rclcpp::Parameter & parameter)
{
  // Wraps the one parameter in a vector and sets it atomically, so a single SetParametersResult
  // covers it.
  return set_parameters_atomically({parameter});
}

std::vector<rcl_interfaces::msg::SetParametersResult> LifecycleNode::set_parameters(
  const std::vector<rclcpp::Parameter> & parameters)
{
  // Not atomic: each parameter is set and reported on its own, one result per parameter.
  return node_->get_node_parameters_interface()->set_parameters(parameters);
}

rcl_interfaces::msg::SetParametersResult LifecycleNode::set_parameters_atomically(
  const std::vector<rclcpp::Parameter> & parameters)
{
  return node_->get_node_parameters_interface()->set_parameters_atomically(parameters);
}

rclcpp::Parameter LifecycleNode::get_parameter(const std::string & name) const
{
  return node_->get_node_parameters_interface()->get_parameter(name);
}

bool LifecycleNode::get_parameter(const std::string & name, rclcpp::Parameter & parameter) const
{
  return node_->get_node_parameters_interface()->get_parameter(name, parameter);
}

std::vector<rclcpp::Parameter> LifecycleNode::get_parameters(
  const std::vector<std::string> & names) const
{
  return node_->get_node_parameters_interface()->get_parameters(names);
}

rcl_interfaces::msg::ParameterDescriptor LifecycleNode::describe_parameter(
  const std::string & name) const
{
  // at(0) throws std::out_of_range if describe_parameters comes back with an empty vector instead
  // of one descriptor.
  return describe_parameters({name}).at(0);
}

std::vector<rcl_interfaces::msg::ParameterDescriptor> LifecycleNode::describe_parameters(
  const std::vector<std::string> & names) const
{
  return node_->get_node_parameters_interface()->describe_parameters(names);
}

std::vector<uint8_t> LifecycleNode::get_parameter_types(
  const std::vector<std::string> & names) const
{
  return node_->get_node_parameters_interface()->get_parameter_types(names);
}

rcl_interfaces::msg::ListParametersResult LifecycleNode::list_parameters(
  const std::vector<std::string> & prefixes, uint64_t depth) const
{
  return node_->get_node_parameters_interface()->list_parameters(prefixes, depth);
}

rclcpp::node_interfaces::OnSetParametersCallbackHandle::SharedPtr
LifecycleNode::add_on_set_parameters_callback(
  rclcpp::node_interfaces::NodeParametersInterface::OnParametersSetCallbackType callback)
{
  // The returned handle is what remove_on_set_parameters_callback takes to undo this registration.
  return node_->get_node_parameters_interface()->add_on_set_parameters_callback(
    std::move(callback));
}

void LifecycleNode::remove_on_set_parameters_callback(
  const rclcpp::node_interfaces::OnSetParametersCallbackHandle * const handler)
{
  node_->get_node_parameters_interface()->remove_on_set_parameters_callback(handler);
}

// The interface getters hand out the wrapped node's interfaces, so an executor given this base
// interface spins that node's services and timers.
rclcpp::node_interfaces::NodeBaseInterface::SharedPtr LifecycleNode::get_node_base_interface()
{
  return node_->get_node_base_interface();
}

rclcpp::node_interfaces::NodeTimersInterface::SharedPtr LifecycleNode::get_node_timers_interface()
{
  return node_->get_node_timers_interface();
}

rclcpp::node_interfaces::NodeTopicsInterface::SharedPtr LifecycleNode::get_node_topics_interface()
{
  return node_->get_node_topics_interface();
}

rclcpp::node_interfaces::NodeServicesInterface::SharedPtr
LifecycleNode::get_node_services_interface()
{
  return node_->get_node_services_interface();
}

rclcpp::node_interfaces::NodeGraphInterface::SharedPtr LifecycleNode::get_node_graph_interface()
{
  return node_->get_node_graph_interface();
}

rclcpp::node_interfaces::NodeParametersInterface::SharedPtr
LifecycleNode::get_node_parameters_interface()
{
  return node_->get_node_parameters_interface();
}

const rclcpp_lifecycle::State & LifecycleNode::get_current_state() const
{
  // Returns a reference into the state machine, so the value it shows changes with later
  // transitions rather than staying a snapshot.
  return state_machine_->current_state();
}

std::vector<rclcpp_lifecycle::State> LifecycleNode::get_available_states() const
{
  // All eleven states in a fixed order, whatever the current state is.
  return state_machine_->available_states();
}

std::vector<rclcpp_lifecycle::Transition> LifecycleNode::get_available_transitions() const
{
  // Only transitions whose start is the current state; from unconfigured that is configure and the
  // unconfigured shutdown.
  return state_machine_->available_transitions();
}

std::vector<rclcpp_lifecycle::Transition> LifecycleNode::get_transition_graph() const
{
  // All twenty-five steps, including the transition_success, transition_failure and
  // transition_error outcomes.
  return state_machine_->transition_graph();
}

const rclcpp_lifecycle::State & LifecycleNode::trigger_transition(
  const rclcpp_lifecycle::Transition & transition)
{
  // Only the transition's id is used; its label and states are ignored.
  return trigger_transition(transition.id());
}

const rclcpp_lifecycle::State & LifecycleNode::trigger_transition(
  const rclcpp_lifecycle::Transition & transition, CallbackReturn & cb_return_code)
{
  return trigger_transition(transition.id(), cb_return_code);
}

const rclcpp_lifecycle::State & LifecycleNode::trigger_transition(uint8_t transition_id)
{
  // The callback result is discarded; a caller learns the outcome only from the state returned.
  CallbackReturn ignored = CallbackReturn::SUCCESS;
  return trigger_transition(transition_id, ignored);
}

const rclcpp_lifecycle::State & LifecycleNode::trigger_transition(
  uint8_t transition_id, CallbackReturn & cb_return_code)
{
  // The bool from change_state is dropped: a rejected id leaves both the state and cb_return_code
  // unchanged, e.g. activate() while unconfigured logs an error and returns unconfigured.
  state_machine_->change_state(transition_id, cb_return_code);
  return get_current_state();
}

const rclcpp_lifecycle::State & LifecycleNode::trigger_by_label(
  const char * label, CallbackReturn & cb_return_code)
{
  // Resolved against the current state, because one label can name several ids, as "shutdown"
  // does.
  const auto transition_id = state_machine_->transition_id_for_label(label);
  if (!transition_id) {
    // From a state with no step of that label, e.g. shutdown while finalized, this logs and
    // returns the current state without writing cb_return_code.
    RCLCPP_ERROR(
      get_logger(),
      "Unable to start transition %s from current state %s",
      label,
      get_current_state().label().c_str());
    return get_current_state();
  }
  return trigger_transition(*transition_id, cb_return_code);
}

const rclcpp_lifecycle::State & LifecycleNode::configure()
{
  // From unconfigured this ends in inactive on SUCCESS, back in unconfigured on FAILURE, and after
  // ERROR wherever on_error's result leads.
  return trigger_transition(TransitionMsg::TRANSITION_CONFIGURE);
}

const rclcpp_lifecycle::State & LifecycleNode::configure(CallbackReturn & cb_return_code)
{
  return trigger_transition(TransitionMsg::TRANSITION_CONFIGURE, cb_return_code);
}

const rclcpp_lifecycle::State & LifecycleNode::cleanup()
{
  // Starts only from inactive; from any other state change_state logs and the state stays.
  return trigger_transition(TransitionMsg::TRANSITION_CLEANUP);
}

const rclcpp_lifecycle::State & LifecycleNode::cleanup(CallbackReturn & cb_return_code)
{
  return trigger_transition(TransitionMsg::TRANSITION_CLEANUP, cb_return_code);
}

const rclcpp_lifecycle::State & LifecycleNode::activate()
{
  // Starts only from inactive; on FAILURE the node stays inactive.
  return trigger_transition(TransitionMsg::TRANSITION_ACTIVATE);
}

const rclcpp_lifecycle::State & LifecycleNode::activate(CallbackReturn & cb_return_code)
{
  return trigger_transition(TransitionMsg::TRANSITION_ACTIVATE, cb_return_code);
}

const rclcpp_lifecycle::State & LifecycleNode::deactivate()
{
  // Starts only from active; on FAILURE the node stays active.
  return trigger_transition(TransitionMsg::TRANSITION_DEACTIVATE);
}

const rclcpp_lifecycle::State & LifecycleNode::deactivate(CallbackReturn & cb_return_code)
{
  return trigger_transition(TransitionMsg::TRANSITION_DEACTIVATE, cb_return_code);
}

const rclcpp_lifecycle::State & LifecycleNode::shutdown()
{
  // Same path as the overload below; the callback result is thrown away.
  CallbackReturn ignored = CallbackReturn::SUCCESS;
  return shutdown(ignored);
}

const rclcpp_lifecycle::State & LifecycleNode::shutdown(CallbackReturn & cb_return_code)
{
  // Three transitions lead to shuttingdown, one from each primary state; they share the label.
  return trigger_by_label("shutdown", cb_return_code);
}

// Registering again replaces the previous callback, including the virtual dispatch the constructor
// set up; the result is always true.
bool LifecycleNode::register_on_configure(std::function<CallbackReturn(const State &)> fcn)
{
  state_machine_->register_callback(StateMsg::TRANSITION_STATE_CONFIGURING, std::move(fcn));
  return true;
}

bool LifecycleNode::register_on_cleanup(std::function<CallbackReturn(const State &)> fcn)
{
  state_machine_->register_callback(StateMsg::TRANSITION_STATE_CLEANINGUP, std::move(fcn));
  return true;
}

bool LifecycleNode::register_on_shutdown(std::function<CallbackReturn(const State &)> fcn)
{
  // This one callback runs for all three shutdown transitions, since they all pass through the
  // shuttingdown transition state.
  state_machine_->register_callback(StateMsg::TRANSITION_STATE_SHUTTINGDOWN, std::move(fcn));
  return true;
}

bool LifecycleNode::register_on_activate(std::function<CallbackReturn(const State &)> fcn)
{
  state_machine_->register_callback(StateMsg::TRANSITION_STATE_ACTIVATING, std::move(fcn));
  return true;
}

bool LifecycleNode::register_on_deactivate(std::function<CallbackReturn(const State &)> fcn)
{
  state_machine_->register_callback(StateMsg::TRANSITION_STATE_DEACTIVATING, std::move(fcn));
  return true;
}

bool LifecycleNode::register_on_error(std::function<CallbackReturn(const State &)> fcn)
{
  // on_error receives the primary state the failed transition started from, not the transition
  // state in which the error happened.
  state_machine_->register_callback(StateMsg::TRANSITION_STATE_ERRORPROCESSING, std::move(fcn));
  return true;
}

}  // namespace rclcpp_lifecycle
