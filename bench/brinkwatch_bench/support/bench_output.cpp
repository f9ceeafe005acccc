// SPDX-License-Identifier: Apache-2.0

#include "support/bench_output.hpp"

#include <iomanip>
#include <iostream>
#include <memory>
#include <string>

namespace bench_support
{

void print_figure(const std::string & name, double value)
{
  // std::fixed and setprecision(3) stay set on std::cout after this call, so every figure prints
  // with three decimals, e.g. 12.5 as "12.500"; std::endl flushes each line at once.
  std::cout << name << " " << std::fixed << std::setprecision(3) << value << std::endl;
}

std::unique_ptr<process_testing::ChildProcess> start_reporting_guardian(
  const std::string & node_executable)
{
  process_testing::Options options;
  options.environment = {
    {"SPDLOG_STDOUT", "false"}, {"SPDLOG_SYSTEMD", "false"}, {"SPDLOG_LEVEL", "info"}};
  // The child's standard output is dropped so nothing it prints mixes with the "name value" lines
  // on ours; its errors still reach our standard error.
  options.output = process_testing::Output::kDiscard;
  options.errors = process_testing::Errors::kInherit;
  // Each "-p" applies to the "name:=value" right after it, so the pairs must stay together.
  return std::make_unique<process_testing::ChildProcess>(
    std::vector<std::string>{
      node_executable,
      "--ros-args",
      "-p",
      "enable_pub_exception:=true",
      "-p",
      "only_pub_once:=false",
      "-p",
      "line_feature_length:=3.0",
      "-p",
      "unsafe_distance:=2.0"},
    options);
}

}  // namespace bench_support
