// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef E2E__PROCESS_HPP_
#define E2E__PROCESS_HPP_

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace ros2cli_test {

struct ProcessResult
{
  /// Exit status, or -1 when the process was ended by a signal.
  int exit_code = -1;
  std::string out;
  std::string err;
  /// True when the process had to be killed at the time limit.
  bool timed_out = false;
};

/// Runs `argv` to its end with stdout and stderr captured. It is killed after `limit`; with
/// `interrupt_after` it gets SIGINT at that time, as a user pressing Ctrl-C.
ProcessResult run_process(
    const std::vector<std::string> & argv, std::chrono::milliseconds limit,
    std::optional<std::chrono::milliseconds> interrupt_after = std::nullopt);

/// A process running for the lifetime of the object, ended with SIGINT (then SIGKILL if it does
/// not stop within a few seconds). Its output goes to the test's own output.
class BackgroundProcess
{
public:
  explicit BackgroundProcess(const std::vector<std::string> & argv);
  ~BackgroundProcess();

  BackgroundProcess(const BackgroundProcess &) = delete;
  BackgroundProcess & operator=(const BackgroundProcess &) = delete;

  /// Whether the process is still running.
  bool running();

private:
  pid_t pid_;
};

}  // namespace ros2cli_test

#endif  // E2E__PROCESS_HPP_
