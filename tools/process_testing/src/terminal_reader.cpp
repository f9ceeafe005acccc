// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "terminal_reader.hpp"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace process_testing
{

ChildProcess::TerminalReader::TerminalReader(int sink) : sink_(sink)
{
  controller_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (controller_ < 0 || grantpt(controller_) != 0 || unlockpt(controller_) != 0) {
    const int error = errno;
    if (controller_ >= 0) {
      close(controller_);
    }
    close(sink_);
    throw std::system_error(error, std::generic_category(), "pseudo terminal");
  }
  char name[128];
  if (
    ptsname_r(controller_, name, sizeof name) != 0 ||
    (child_end_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC)) < 0) {
    const int error = errno;
    close(controller_);
    close(sink_);
    throw std::system_error(error, std::generic_category(), "pseudo terminal");
  }
}

ChildProcess::TerminalReader::~TerminalReader()
{
  stopping_ = true;
  if (thread_.joinable()) {
    thread_.join();
  }
  close_child_end();
  close(controller_);
  close(sink_);
}

void ChildProcess::TerminalReader::close_child_end()
{
  if (child_end_ >= 0) {
    close(child_end_);
    child_end_ = -1;
  }
}

void ChildProcess::TerminalReader::start()
{
  thread_ = std::thread([this] { copy(); });
}

void ChildProcess::TerminalReader::finish()
{
  if (thread_.joinable()) {
    thread_.join();
  }
}

void ChildProcess::TerminalReader::copy()
{
  char buffer[4096];
  std::string text;
  // The terminal reports its end as EIO once the child and everything it started have closed it.
  // A child that leaves the terminal open in a grandchild is let go when the object goes.
  while (!stopping_) {
    pollfd ready{controller_, POLLIN, 0};
    if (poll(&ready, 1, 50) <= 0) {
      continue;
    }
    const ssize_t n = read(controller_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return;
    }
    text.clear();
    for (ssize_t i = 0; i < n; ++i) {
      if (buffer[i] != '\r') {
        text.push_back(buffer[i]);
      }
    }
    if (write(sink_, text.data(), text.size()) < 0) {
      return;  // a full disk: the test sees the output end here
    }
  }
}

}  // namespace process_testing
