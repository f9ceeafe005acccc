// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace ros2cli_test {
namespace {

using Clock = std::chrono::steady_clock;

// Forks and runs argv[0] through execv, which does no PATH search, so it must be a path. A
// descriptor of -1 leaves that stream shared with the parent. A failed exec shows up as exit code
// 127.
pid_t spawn(const std::vector<std::string> & argv, int out_fd, int err_fd)
{
  std::vector<char *> args;
  for (const std::string & arg : argv) {
    args.push_back(const_cast<char *>(arg.c_str()));
  }
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    throw std::runtime_error("fork failed");
  }
  if (pid == 0) {
    if (out_fd >= 0) {
      // dup2 clears close-on-exec on the copy, so the O_CLOEXEC pipe ends survive execv only as
      // stdout and stderr.
      dup2(out_fd, STDOUT_FILENO);
    }
    if (err_fd >= 0) {
      dup2(err_fd, STDERR_FILENO);
    }
    execv(args[0], args.data());
    _exit(127);
  }
  return pid;
}

// A process ended by a signal, including the SIGKILL at the limit, yields -1.
int exit_code_of(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace

ProcessResult run_process(
    const std::vector<std::string> & argv, std::chrono::milliseconds limit,
    std::optional<std::chrono::milliseconds> interrupt_after)
{
  int out_pipe[2];
  int err_pipe[2];
  if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  const pid_t pid = spawn(argv, out_pipe[1], err_pipe[1]);
  // The parent drops its write ends so that each read end reaches end of file once the child has
  // exited.
  close(out_pipe[1]);
  close(err_pipe[1]);

  ProcessResult result;
  const auto start = Clock::now();
  bool interrupted = false;
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  std::string * sinks[2] = {&result.out, &result.err};
  int open_pipes = 2;
  while (open_pipes > 0) {
    const auto elapsed = Clock::now() - start;
    // Each signal is sent at most once. The loop itself goes on reading until both pipes close.
    if (interrupt_after && !interrupted && elapsed >= *interrupt_after) {
      kill(pid, SIGINT);
      interrupted = true;
    }
    if (elapsed >= limit && !result.timed_out) {
      kill(pid, SIGKILL);
      result.timed_out = true;
    }
    // The 50 ms timeout bounds how late the interrupt and the limit are noticed while the child
    // writes nothing.
    poll(fds, 2, 50);
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) {
        continue;
      }
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof(buffer));
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else {
        // A zero-byte read, or a failed one after POLLHUP or POLLERR, retires that pipe. A
        // negative fd makes poll skip it from then on.
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  result.exit_code = exit_code_of(status);
  return result;
}

BackgroundProcess::BackgroundProcess(const std::vector<std::string> & argv)
    : pid_(spawn(argv, -1, -1))
{
}

BackgroundProcess::~BackgroundProcess()
{
  // The process gets 5 s after SIGINT, checked every 20 ms. It is then killed and reaped with a
  // blocking wait.
  kill(pid_, SIGINT);
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  int status = 0;
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (Clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool BackgroundProcess::running()
{
  int status = 0;
  return waitpid(pid_, &status, WNOHANG) == 0;
}

}  // namespace ros2cli_test
