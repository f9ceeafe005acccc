// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "lifecycle_msgs/msg/transition_description.hpp"
#include "lifecycle_msgs/srv/change_state.hpp"
#include "lifecycle_msgs/srv/get_available_transitions.hpp"
#include "lifecycle_msgs/srv/get_state.hpp"
#include "ros2cli/verbs.hpp"

namespace ros2cli
{
namespace
{

using lifecycle_msgs::msg::TransitionDescription;
using lifecycle_msgs::srv::ChangeState;
using lifecycle_msgs::srv::GetAvailableTransitions;
using lifecycle_msgs::srv::GetState;

/// Nodes offering the lifecycle state service; the graph tells them apart from plain nodes.
std::vector<std::string> lifecycle_node_names(RosSession & session, bool include_hidden)
{
  // Services are read once and checked against every node name. A node counts only when it offers
  // "<node>/get_state" and that service's type list includes lifecycle_msgs/srv/GetState, so a
  // plain node with an unrelated get_state service is left out.
  const auto services = session.service_names_and_types(true);
  std::vector<std::string> nodes;
  for (const std::string & node : session.node_names(include_hidden)) {
    const auto it = services.find(node + "/get_state");
    if (
      it != services.end() &&
      std::find(it->second.begin(), it->second.end(), "lifecycle_msgs/srv/GetState") !=
        it->second.end()) {
      nodes.push_back(node);
    }
  }
  return nodes;
}

/// Waits up to the lookup limit for the node to show up with its lifecycle services.
std::string require_lifecycle_node(
  RosSession & session, const std::string & name, bool include_hidden)
{
  // The name goes through absolute_name before comparing, so it matches the form of the names that
  // lifecycle_node_names returns from the graph.
  std::string node = absolute_name(name);
  // The predicate reads the graph again on each poll, until the node appears or the lookup limit
  // runs out. A false result means the node never showed up with its GetState service.
  const bool found = session.poll_until(
    [&]() {
      const auto nodes = lifecycle_node_names(session, include_hidden);
      return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
    },
    session.limits().lookup);
  if (!found) {
    throw CommandError("Node not found: " + node + " (no lifecycle node of that name)");
  }
  return node;
}

// The node's own transition list is queried. list asks get_transition_graph under --all (the whole
// state machine) and get_available_transitions otherwise. set always asks the latter, so only
// transitions valid from the current state can match.
std::vector<TransitionDescription> transitions(
  RosSession & session, const std::string & node, const std::string & service)
{
  return session
    .call<GetAvailableTransitions>(
      node + "/" + service, std::make_shared<GetAvailableTransitions::Request>())
    ->available_transitions;
}

// A state with label "active" and id 3 prints as "active [3]".
std::string state_text(const lifecycle_msgs::msg::State & state)
{
  return state.label + " [" + std::to_string(state.id) + "]";
}

int nodes(const Invocation & invocation, RosSession & session, std::ostream & out)
{
  // Discovery is collected first, so the single graph read below sees the nodes announced so far;
  // nothing waits for a particular node.
  session.collect_discovery();
  const auto names = lifecycle_node_names(session, invocation.has("--all"));
  // With --count-nodes only the number is printed, e.g. "2", and not the names.
  if (invocation.has("--count-nodes")) {
    out << names.size() << "\n";
    return 0;
  }
  for (const std::string & name : names) {
    out << name << "\n";
  }
  return 0;
}

int get(const Invocation & invocation, RosSession & session, std::ostream & out)
{
  const bool include_hidden = invocation.has("--include-hidden-nodes");
  // With a node name, the command waits for that node and prints its bare state. Without one,
  // every lifecycle node found right now is called in turn, and each line is prefixed with its
  // name, e.g. "/talker: active [3]".
  if (const auto name = invocation.positional("node_name")) {
    const std::string node = require_lifecycle_node(session, *name, include_hidden);
    const auto response =
      session.call<GetState>(node + "/get_state", std::make_shared<GetState::Request>());
    out << state_text(response->current_state) << "\n";
    return 0;
  }
  session.collect_discovery();
  for (const std::string & node : lifecycle_node_names(session, include_hidden)) {
    const auto response =
      session.call<GetState>(node + "/get_state", std::make_shared<GetState::Request>());
    out << node << ": " << state_text(response->current_state) << "\n";
  }
  return 0;
}

int list(const Invocation & invocation, RosSession & session, std::ostream & out)
{
  // The node_name positional is dereferenced without a check, so the invocation must carry it.
  const std::string node = require_lifecycle_node(
    session, *invocation.positional("node_name"), invocation.has("--include-hidden-nodes"));
  const auto descriptions = transitions(
    session, node, invocation.has("--all") ? "get_transition_graph" : "get_available_transitions");
  for (const TransitionDescription & t : descriptions) {
    // The id is cast to int because ostream would print a uint8 as a character. Each entry prints
    // as "- configure [1]", then tab-indented Start and Goal lines.
    out << "- " << t.transition.label << " [" << static_cast<int>(t.transition.id) << "]\n"
        << "\tStart: " << t.start_state.label << "\n"
        << "\tGoal: " << t.goal_state.label << "\n";
  }
  return 0;
}

int set(const Invocation & invocation, RosSession & session, std::ostream & out, std::ostream & err)
{
  const std::string node = require_lifecycle_node(
    session, *invocation.positional("node_name"), invocation.has("--include-hidden-nodes"));
  // The transition positional is dereferenced without a check as well.
  const std::string requested = *invocation.positional("transition");
  const auto available = transitions(session, node, "get_available_transitions");
  // A label wins over an id, as in ROS 2's tool.
  auto match = std::find_if(available.begin(), available.end(), [&](const auto & t) {
    return t.transition.label == requested;
  });
  // The id fallback compares decimal text, so "1" matches id 1 and "01" matches nothing.
  if (match == available.end()) {
    match = std::find_if(available.begin(), available.end(), [&](const auto & t) {
      return std::to_string(t.transition.id) == requested;
    });
  }
  // When neither a label nor an id matches, the error lists every transition available from the
  // current state, one "- label [id]" per line.
  if (match == available.end()) {
    std::string message = "Unknown transition requested, available ones are:";
    for (const auto & t : available) {
      message += "\n- " + t.transition.label + " [" + std::to_string(t.transition.id) + "]";
    }
    throw CommandError(message);
  }
  auto request = std::make_shared<ChangeState::Request>();
  // The node's own Transition description, with both id and label, is sent rather than the user's
  // text, so an id match still carries the right label.
  request->transition = match->transition;
  // A refused transition is reported on err with exit code 1, not thrown.
  if (!session.call<ChangeState>(node + "/change_state", request)->success) {
    err << "Transitioning failed\n";
    return 1;
  }
  out << "Transitioning successful\n";
  return 0;
}

}  // namespace

// Any verb other than nodes, get or list falls through to set.
int run_lifecycle_verb(
  const Invocation & invocation, RosSession & session, std::ostream & out, std::ostream & err)
{
  if (invocation.verb == "nodes") {
    return nodes(invocation, session, out);
  }
  if (invocation.verb == "get") {
    return get(invocation, session, out);
  }
  if (invocation.verb == "list") {
    return list(invocation, session, out);
  }
  return set(invocation, session, out, err);
}

}  // namespace ros2cli
