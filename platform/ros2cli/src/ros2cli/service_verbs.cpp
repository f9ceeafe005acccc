// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include <string>

#include "ros2cli/name_listing.hpp"
#include "ros2cli/verbs.hpp"

namespace ros2cli
{

int run_service_verb(
  const Invocation & invocation, RosSession & session, std::ostream & out, std::ostream &)
{
  session.collect_discovery();
  print_names_and_types(
    session.service_names_and_types(invocation.has("--include-hidden-services")),
    invocation.has("--show-types"),
    invocation.has("--count-services"),
    out);
  return 0;
}

}  // namespace ros2cli
