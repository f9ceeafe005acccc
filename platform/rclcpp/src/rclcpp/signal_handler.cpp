// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "signal_handler.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <string>

#include "rclcpp/context.hpp"
#include "rclcpp/logger.hpp"

namespace rclcpp
{
namespace detail
{

namespace
{
// The handler may run on any thread at any time; it only reads this descriptor.
std::atomic<int> signal_pipe_write_end{-1};

// The watcher tells the two bytes apart: kSignalled makes it shut down contexts, kQuit makes it
// return so the destructor can join it.
constexpr char kSignalled = 's';
constexpr char kQuit = 'q';
}  // namespace

SignalHandler & SignalHandler::instance()
{
  // A function-local static is built on the first call and destroyed at program exit, and its
  // destructor then restores the handlers and stops the watcher.
  static SignalHandler handler;
  return handler;
}

SignalHandler::~SignalHandler()
{
  // Restoring the previous handlers first means SIGINT and SIGTERM no longer reach on_signal while
  // the watcher is being stopped.
  uninstall();
  if (watcher_.joinable()) {
    const char quit = kQuit;
    // The pipe is read in order, so any signal bytes already queued are handled before the watcher
    // reaches this quit byte.
    ssize_t ignored = ::write(pipe_[1], &quit, 1);
    (void)ignored;
    watcher_.join();
  }
  // pipe2 creates both ends together in install, so a valid read end means the write end is open
  // too.
  if (pipe_[0] >= 0) {
    ::close(pipe_[0]);
    ::close(pipe_[1]);
  }
}

void SignalHandler::on_signal(int)
{
  // write may change errno, and the interrupted code may be about to read it, so errno is put back
  // before returning.
  const int saved_errno = errno;
  // Before the first install that creates the pipe, this is -1 and the signal is dropped.
  const int fd = signal_pipe_write_end.load();
  if (fd >= 0) {
    const char byte = kSignalled;
    ssize_t ignored = ::write(fd, &byte, 1);
    (void)ignored;
  }
  errno = saved_errno;
}

void SignalHandler::watch()
{
  while (true) {
    char byte = 0;
    const ssize_t n = ::read(pipe_[0], &byte, 1);
    // A read interrupted by a signal is retried rather than ending the watcher.
    if (n < 0 && errno == EINTR) {
      continue;
    }
    // A return of 0 means end of file, and any other error also ends the thread, just as a quit
    // byte does.
    if (n <= 0 || byte == kQuit) {
      return;
    }
    // Each signal shuts down every context whose init options ask for it; contexts that opted out
    // stay valid.
    for (const Context::SharedPtr & context : get_contexts()) {
      if (context->get_init_options().shutdown_on_signal) {
        context->shutdown("signal handler");
      }
    }
  }
}

bool SignalHandler::install(SignalHandlerOptions options)
{
  std::lock_guard<std::mutex> lock(mutex_);
  if (installed_) {
    return false;
  }
  // None is recorded but registers nothing and leaves installed_ false, so a later install with
  // other options still goes ahead.
  if (options == SignalHandlerOptions::None) {
    options_ = options;
    return true;
  }
  // The pipe and watcher are created once for the singleton's life; installing again after
  // uninstall reuses them.
  if (pipe_[0] < 0) {
    if (::pipe2(pipe_, O_CLOEXEC) != 0) {
      log_message(
        get_logger("rclcpp"), Logger::Level::Error, "cannot install signal handlers: pipe2 failed");
      return false;
    }
    // The descriptor is published before sigaction registers the handler, so the first signal
    // already finds it.
    signal_pipe_write_end = pipe_[1];
    watcher_ = std::thread([this] { watch(); });
  }
  struct sigaction action
  {
  };
  action.sa_handler = &SignalHandler::on_signal;
  sigemptyset(&action.sa_mask);
  // With SA_RESTART, system calls interrupted elsewhere in the process resume instead of failing
  // with EINTR.
  action.sa_flags = SA_RESTART;
  if (options == SignalHandlerOptions::All || options == SignalHandlerOptions::SigInt) {
    // The previous action is saved so uninstall can put it back.
    sigaction(SIGINT, &action, &previous_sigint_);
  }
  if (options == SignalHandlerOptions::All || options == SignalHandlerOptions::SigTerm) {
    sigaction(SIGTERM, &action, &previous_sigterm_);
  }
  options_ = options;
  installed_ = true;
  return true;
}

bool SignalHandler::uninstall()
{
  std::lock_guard<std::mutex> lock(mutex_);
  if (!installed_) {
    return false;
  }
  // Restoring the previous handlers lets a second Ctrl-C terminate a process that hangs in its
  // own shutdown.
  if (options_ == SignalHandlerOptions::All || options_ == SignalHandlerOptions::SigInt) {
    sigaction(SIGINT, &previous_sigint_, nullptr);
  }
  if (options_ == SignalHandlerOptions::All || options_ == SignalHandlerOptions::SigTerm) {
    sigaction(SIGTERM, &previous_sigterm_, nullptr);
  }
  installed_ = false;
  options_ = SignalHandlerOptions::None;
  return true;
}

bool SignalHandler::installed() const
{
  std::lock_guard<std::mutex> lock(mutex_);
  return installed_;
}

SignalHandlerOptions SignalHandler::options() const
{
  std::lock_guard<std::mutex> lock(mutex_);
  return options_;
}

}  // namespace detail
}  // namespace rclcpp
