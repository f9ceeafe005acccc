// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef TERMINAL_READER_HPP_
#define TERMINAL_READER_HPP_

#include <atomic>
#include <thread>

#include "process_testing/child_process.hpp"

namespace process_testing
{

/// A pseudo terminal whose output is copied into a file by a thread of its own, so that the child
/// never blocks on a full terminal and the file reads like any captured output.
class ChildProcess::TerminalReader
{
public:
  /// Opens the terminal; its output will be appended to `sink` (taken over).
  explicit TerminalReader(int sink);
  ~TerminalReader();

  TerminalReader(const TerminalReader &) = delete;
  TerminalReader & operator=(const TerminalReader &) = delete;

  /// The terminal end for the child. The parent must close it (close_child_end) once the child
  /// has started, or the terminal never reports its end.
  int child_end() const
  {
    return child_end_;
  }
  void close_child_end();
  /// Starts copying.
  void start();
  /// Waits until everything the child wrote is in the file (the child must have ended).
  void finish();

private:
  void copy();

  int controller_ = -1;
  int child_end_ = -1;
  int sink_ = -1;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace process_testing

#endif  // TERMINAL_READER_HPP_
