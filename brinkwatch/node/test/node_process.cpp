// SPDX-License-Identifier: Apache-2.0

#include "node_process.hpp"

#include <memory>
#include <string>
#include <vector>

namespace brinkwatch_test
{

// Builds the command line brinkwatch_node --ros-args -p p1 -p p2 and starts it with logging to
// standard output at info level without systemd; each entry of environment replaces the default of
// the same name or adds a new one.
std::unique_ptr<process_testing::ChildProcess> start_node(
  const std::vector<std::string> & parameters, const process_testing::Environment & environment)
{
  std::vector<std::string> argv{BRINKWATCH_NODE_EXECUTABLE, "--ros-args"};
  for (const auto & p : parameters) {
    argv.push_back("-p");
    argv.push_back(p);
  }
  process_testing::Options options;
  options.environment = {
    {"SPDLOG_STDOUT", "true"}, {"SPDLOG_SYSTEMD", "false"}, {"SPDLOG_LEVEL", "info"}};
  for (const auto & [name, value] : environment) {
    options.environment[name] = value;
  }
  return std::make_unique<process_testing::ChildProcess>(argv, options);
}

}  // namespace brinkwatch_test
