// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef BRINKWATCH_BENCH__SUPPORT__CHILD_PROCESS_HPP_
#define BRINKWATCH_BENCH__SUPPORT__CHILD_PROCESS_HPP_

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace bench_support {

/// A program started with the parent's environment plus `overrides`. Its standard output is either
/// captured (read it with read_all_output) or discarded; standard error goes to ours. A child still
/// running at destruction is stopped.
class ChildProcess
{
public:
  enum class Output
  {
    kCapture,
    kDiscard
  };

  ChildProcess(
      const std::vector<std::string> & argv, const std::map<std::string, std::string> & overrides,
      Output output);
  ~ChildProcess();
  ChildProcess(const ChildProcess &) = delete;
  ChildProcess & operator=(const ChildProcess &) = delete;

  /// Reads standard output until the child closes it (normally: until it exits).
  std::string read_all_output();

  /// SIGTERM, then SIGKILL if it has not ended within `grace`. Returns the exit status
  /// (128 + signal number when killed by a signal).
  int stop(std::chrono::milliseconds grace);

  /// Waits for the child to end by itself.
  int wait();

private:
  pid_t pid_ = -1;
  int stdout_fd_ = -1;
  bool reaped_ = false;
  int status_ = 0;

  bool try_reap(int options);
};

}  // namespace bench_support

#endif  // BRINKWATCH_BENCH__SUPPORT__CHILD_PROCESS_HPP_
