// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef PROCESS_TESTING__CHILD_PROCESS_HPP_
#define PROCESS_TESTING__CHILD_PROCESS_HPP_

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace process_testing
{

/// Variables set in (or replaced in) the environment of a child.
using Environment = std::map<std::string, std::string>;

/// Where the child's standard output goes.
enum class Output {
  /// Collected in a file: the child never blocks on a reader, the parent reads whenever it likes.
  kCapture,
  /// Collected like kCapture, but the child writes to a pseudo terminal (standard input and
  /// output are the terminal); the terminal's "\r\n" comes back as "\n".
  kTerminal,
  kDiscard,
  /// The parent's own standard output.
  kInherit,
};

/// Where the child's standard error goes.
enum class Errors {
  /// Into standard output, interleaved as written.
  kWithOutput,
  /// Collected on its own, read with errors().
  kCapture,
  kDiscard,
  /// The parent's own standard error.
  kInherit,
};

struct Options
{
  /// Set on top of the parent's environment, or on top of an empty one with `clean_environment`.
  Environment environment;
  /// The child sees only `environment` plus the sanitizer, loader and PATH settings of the parent,
  /// so that a child's sanitizer findings still reach the log of the test.
  bool clean_environment = false;
  Output output = Output::kCapture;
  Errors errors = Errors::kWithOutput;
  /// The child gets SIGTERM when the thread that started it ends, so that a daemon started for a
  /// test never outlives a test that crashed. Start such children from a thread that lives on.
  bool end_with_parent = false;
};

/// A program started as a separate process. argv[0] is the program: a path, or a name looked up
/// in PATH. Exit codes follow the shell: 128 + the signal number when a signal ended the child.
/// A child still running when the object goes is killed (SIGKILL) and reaped.
class ChildProcess
{
public:
  explicit ChildProcess(const std::vector<std::string> & argv, const Options & options = {});
  ~ChildProcess();

  ChildProcess(const ChildProcess &) = delete;
  ChildProcess & operator=(const ChildProcess &) = delete;

  pid_t pid() const
  {
    return pid_;
  }

  /// Everything collected from standard output so far (with kCapture or kTerminal).
  std::string output() const;
  /// Everything collected from standard error so far (with Errors::kCapture).
  std::string errors() const;
  /// How often `text` occurs in the output so far.
  std::size_t count(const std::string & text) const;
  /// Waits until `text` occurs `times` times in the output; false on timeout, or as soon as the
  /// child has ended without writing it.
  bool wait_for_output(
    const std::string & text, std::chrono::milliseconds timeout, std::size_t times = 1);
  /// The next whole line of output, after those returned before, that starts with `prefix`;
  /// lines in between are skipped. Empty on timeout or once the child has ended without one.
  std::optional<std::string> wait_for_line(
    const std::string & prefix, std::chrono::milliseconds timeout);

  void send_signal(int signal) const;
  bool running();
  /// Waits until the child is stopped by a signal (SIGSTOP): a stopped process keeps its sockets
  /// and leases but answers nothing. False on timeout.
  bool wait_until_stopped(std::chrono::milliseconds timeout) const;
  /// The exit code once the child has ended; empty if it is still running at the timeout.
  std::optional<int> wait_for_exit(std::chrono::milliseconds timeout);
  /// Waits as long as it takes for the child to end; its exit code.
  int wait();
  /// Sends `signal`, then SIGKILL if the child has not ended within `grace`; its exit code.
  int stop(std::chrono::milliseconds grace, int signal = SIGTERM);

private:
  class TerminalReader;

  /// Collects the exit code once the child has ended; true if it has.
  bool try_reap(bool block);
  void unlink_captures();

  pid_t pid_ = -1;
  std::string output_path_;
  std::string errors_path_;
  std::unique_ptr<TerminalReader> terminal_reader_;
  std::optional<int> exit_code_;
  // Where the next wait_for_line starts reading the output.
  std::size_t line_cursor_ = 0;
};

}  // namespace process_testing

#endif  // PROCESS_TESTING__CHILD_PROCESS_HPP_
