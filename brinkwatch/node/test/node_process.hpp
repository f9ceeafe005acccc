// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH_NODE__TEST__NODE_PROCESS_HPP_
#define BRINKWATCH_NODE__TEST__NODE_PROCESS_HPP_

#include <memory>
#include <string>
#include <vector>

#include "process_testing/child_process.hpp"

namespace brinkwatch_test
{

/// brinkwatch_node started as a separate process with `-p` for each of \p parameters, its
/// numbered log lines on standard output (read with output() and wait_for_output()). \p environment
/// adds to or replaces the logger's settings.
std::unique_ptr<process_testing::ChildProcess> start_node(
  const std::vector<std::string> & parameters,
  const process_testing::Environment & environment = {});

}  // namespace brinkwatch_test

#endif  // BRINKWATCH_NODE__TEST__NODE_PROCESS_HPP_
