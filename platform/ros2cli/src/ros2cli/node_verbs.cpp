// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "ros2cli/verbs.hpp"

namespace ros2cli {

int run_node_verb(
    const Invocation & invocation, RosSession & session, std::ostream & out, std::ostream & err)
{
  session.collect_discovery();
  const std::vector<std::string> names = session.node_names(invocation.has("--all"));
  if (invocation.has("--count-nodes")) {
    out << names.size() << "\n";
    return 0;
  }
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
