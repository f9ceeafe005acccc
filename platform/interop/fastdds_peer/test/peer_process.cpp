// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "peer_process.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <thread>

// Passing the POSIX environ to posix_spawn lets the child inherit the test's environment.
extern char ** environ;

namespace fastdds_peer_test {

PeerProcess::PeerProcess(const std::vector<std::string> & arguments)
{
  // argv[0] is the executable path. The strings in words must outlive argv, whose entries point
  // into them.
  std::vector<std::string> words{FASTDDS_PEER_EXECUTABLE};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char *> argv;
  for (auto & word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  // posix_spawn returns its error number instead of setting errno, which is why strerror takes
  // `error`.
  const int error = posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    throw std::runtime_error(
        std::string("cannot start ") + FASTDDS_PEER_EXECUTABLE + ": " + std::strerror(error));
  }
}

PeerProcess::~PeerProcess()
{
  // The peer is killed only if it has not already exited, then reaped with a blocking wait so no
  // zombie remains.
  if (!poll()) {
    ::kill(pid_, SIGKILL);
    reap(0);
  }
}

std::optional<int> PeerProcess::poll() { return reap(WNOHANG); }

std::optional<int> PeerProcess::wait_for_exit(std::chrono::milliseconds limit)
{
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // Polls every 20 ms. exit_status_ stays empty if the deadline passes first.
  while (!poll() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return exit_status_;
}

std::optional<int> PeerProcess::reap(int options)
{
  // The cached status is returned because the pid cannot be waited on again once reaped.
  if (exit_status_) {
    return exit_status_;
  }
  int status = 0;
  pid_t result = 0;
  do {
    result = ::waitpid(pid_, &status, options);
  } while (result < 0 && errno == EINTR);
  if (result == pid_) {
    // Death by signal maps to 128 + signal number, so SIGKILL gives 137.
    exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  return exit_status_;
}

}  // namespace fastdds_peer_test
