// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef PEER__PEER_PROCESS_HPP_
#define PEER__PEER_PROCESS_HPP_

#include <chrono>
#include <string>
#include <vector>

#include "process_testing/child_process.hpp"

namespace peer {

/// How long a test waits for the peer to say or do what it expects.
constexpr std::chrono::seconds kTimeout{10};

/// The test peer executable run as a separate process with `arguments`. Its standard output is
/// read line by line (wait_for_line); its errors go to the test's own.
class PeerProcess : public process_testing::ChildProcess
{
public:
  explicit PeerProcess(const std::vector<std::string> & arguments)
      : ChildProcess(command(arguments), options())
  {
  }

private:
  static std::vector<std::string> command(const std::vector<std::string> & arguments)
  {
    std::vector<std::string> argv{TEST_PEER_EXECUTABLE};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return argv;
  }

  static process_testing::Options options()
  {
    process_testing::Options options;
    options.errors = process_testing::Errors::kInherit;
    return options;
  }
};

}  // namespace peer

#endif  // PEER__PEER_PROCESS_HPP_
