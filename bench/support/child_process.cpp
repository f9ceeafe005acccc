// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "support/child_process.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <thread>

// The parent's environment, which merged_environment copies.
extern char ** environ;

namespace bench_support {
namespace {

std::vector<std::string> merged_environment(const std::map<std::string, std::string> & overrides)
{
  std::vector<std::string> entries;
  for (char ** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    // The name is the text before the first '='; a parent entry whose name is overridden is
    // dropped, so the child sees each name once, with the override's value.
    if (overrides.count(text.substr(0, text.find('='))) == 0) {
      entries.push_back(text);
    }
  }
  for (const auto & [name, value] : overrides) {
    entries.push_back(name + "=" + value);
  }
  return entries;
}

// The pointers are null-terminated, as posix_spawn expects, and point into `words`, so they stay
// valid only while those strings live unchanged.
std::vector<char *> pointers(std::vector<std::string> & words)
{
  std::vector<char *> result;
  for (auto & word : words) {
    result.push_back(word.data());
  }
  result.push_back(nullptr);
  return result;
}

}  // namespace

ChildProcess::ChildProcess(
    const std::vector<std::string> & argv, const std::map<std::string, std::string> & overrides,
    Output output)
{
  // Copied because pointers() needs mutable strings.
  std::vector<std::string> args = argv;
  std::vector<std::string> env = merged_environment(overrides);
  int pipe_fds[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (output == Output::kCapture) {
    // O_CLOEXEC keeps both pipe ends out of the child; dup2 gives the child a stdout without that
    // flag, so the write end reaches it only as standard output.
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
      posix_spawn_file_actions_destroy(&actions);
      throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  // posix_spawnp searches PATH and reports failure through its return value instead of errno.
  const int error = posix_spawnp(
      &pid_, args.front().c_str(), &actions, nullptr, pointers(args).data(), pointers(env).data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write end, or reads would never see end of file after the child
  // exits.
  if (pipe_fds[1] >= 0) {
    ::close(pipe_fds[1]);
  }
  if (error != 0) {
    if (pipe_fds[0] >= 0) {
      ::close(pipe_fds[0]);
    }
    throw std::runtime_error("cannot start " + args.front() + ": " + std::strerror(error));
  }
  // Stays -1 when output is discarded.
  stdout_fd_ = pipe_fds[0];
}

ChildProcess::~ChildProcess()
{
  stop(std::chrono::milliseconds(2000));
  if (stdout_fd_ >= 0) {
    ::close(stdout_fd_);
  }
}

std::string ChildProcess::read_all_output()
{
  std::string text;
  char buffer[4096];
  // The loop retries reads interrupted by a signal and ends at end of file or at any other error,
  // returning what was read so far.
  while (stdout_fd_ >= 0) {
    const ssize_t n = ::read(stdout_fd_, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  return text;
}

bool ChildProcess::try_reap(int options)
{
  // Once reaped, the pid is never waited on again, since it may already belong to another process.
  if (reaped_) {
    return true;
  }
  int status = 0;
  pid_t result = 0;
  do {
    result = ::waitpid(pid_, &status, options);
  } while (result < 0 && errno == EINTR);
  // With WNOHANG a result of 0 means the child is still running, so reaped_ stays false.
  if (result == pid_) {
    reaped_ = true;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  return reaped_;
}

int ChildProcess::wait()
{
  try_reap(0);
  return status_;
}

int ChildProcess::stop(std::chrono::milliseconds grace)
{
  // If the child has already ended, no signal is sent.
  if (try_reap(WNOHANG)) {
    return status_;
  }
  ::kill(pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + grace;
  // Polls every 10 ms until the child is reaped or the grace period runs out.
  while (!try_reap(WNOHANG) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // SIGKILL cannot be caught, so the blocking reap that follows returns.
  if (!reaped_) {
    ::kill(pid_, SIGKILL);
    try_reap(0);
  }
  return status_;
}

}  // namespace bench_support
