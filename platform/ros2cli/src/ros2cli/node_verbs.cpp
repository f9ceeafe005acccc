// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "ros2cli/graph_entities.hpp"
#include "ros2cli/verbs.hpp"

namespace ros2cli
{
namespace
{

// Polls the node list until the requested name appears or the lookup limit runs out. names keeps
// the last snapshot taken, and the count below is made on it.
int info(
  const Invocation & invocation, RosSession & session, std::ostream & out, std::ostream & err)
{
  const std::string node = absolute_name(*invocation.positional("node_name"));
  const bool include_hidden = invocation.has("--include-hidden");
  GraphEntities graph(session);
  session.collect_discovery();
  std::vector<std::string> names;
  session.poll_until(
    [&]() {
      names = session.node_names(include_hidden);
      return std::find(names.begin(), names.end(), node) != names.end();
    },
    session.limits().lookup);
  // The graph can list several nodes with one exact name, so count can exceed 1. Only one of them
  // is described, with a warning on err.
  const auto count = std::count(names.begin(), names.end(), node);
  if (count == 0) {
    throw CommandError("Unable to find node '" + node + "'");
  }
  if (count > 1) {
    err << "There are " << count << " nodes in the graph with the exact name \"" << node
        << "\". You are seeing information about only one of them.\n";
  }
  out << node_info_text(node, node_interfaces(graph.endpoints(), node, include_hidden));
  return 0;
}

}  // namespace

// The info verb is handled separately; every other verb lists node names. --all includes hidden
// nodes, and --count-nodes prints only their number.
int run_node_verb(
  const Invocation & invocation, RosSession & session, std::ostream & out, std::ostream & err)
{
  if (invocation.verb == "info") {
    return info(invocation, session, out, err);
  }
  session.collect_discovery();
  const std::vector<std::string> names = session.node_names(invocation.has("--all"));
  if (invocation.has("--count-nodes")) {
    out << names.size() << "\n";
    return 0;
  }
  // Duplicates are detected by comparing neighbouring entries of the returned list; the names are
  // still printed, with a warning.
  if (std::adjacent_find(names.begin(), names.end()) != names.end()) {
    err << "WARNING: Be aware that are nodes in the graph that share an exact name, this "
           "can have unintended side effects.\n";
  }
  for (const std::string & name : names) {
    out << name << "\n";
  }
  return 0;
}

}  // namespace ros2cli
