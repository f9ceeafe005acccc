// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef SUPPORT__STDERR_CAPTURE_HPP_
#define SUPPORT__STDERR_CAPTURE_HPP_

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace support
{

/// Collects what is written to stderr (the console log) while it lives.
class StderrCapture
{
public:
  StderrCapture()
  {
    if (::pipe(pipe_) != 0) {
      throw std::runtime_error("pipe failed");
    }
    saved_ = ::dup(STDERR_FILENO);
    ::dup2(pipe_[1], STDERR_FILENO);
    ::fcntl(pipe_[0], F_SETFL, O_NONBLOCK);
  }
  ~StderrCapture()
  {
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    ::close(pipe_[0]);
    ::close(pipe_[1]);
  }
  std::string text()
  {
    char chunk[4096];
    ssize_t n = 0;
    while ((n = ::read(pipe_[0], chunk, sizeof(chunk))) > 0) {
      text_.append(chunk, static_cast<size_t>(n));
    }
    return text_;
  }

private:
  int pipe_[2];
  int saved_;
  std::string text_;
};

}  // namespace support

#endif  // SUPPORT__STDERR_CAPTURE_HPP_
