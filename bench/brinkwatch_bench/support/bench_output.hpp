// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH_BENCH__SUPPORT__BENCH_OUTPUT_HPP_
#define BRINKWATCH_BENCH__SUPPORT__BENCH_OUTPUT_HPP_

#include <memory>
#include <string>

#include "process_testing/child_process.hpp"

namespace bench_support
{

/// One figure as the "name value" line that tools/scripts/bench_results.py merges.
void print_figure(const std::string & name, double value);

/// brinkwatch_node with the demonstration escalator's settings (edges of 3 m, unsafe within
/// 2 m), reporting on every scan (only_pub_once off), its log lines discarded.
std::unique_ptr<process_testing::ChildProcess> start_reporting_guardian(
  const std::string & node_executable);

}  // namespace bench_support

#endif  // BRINKWATCH_BENCH__SUPPORT__BENCH_OUTPUT_HPP_
