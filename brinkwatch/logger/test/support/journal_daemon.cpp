// Copyright 2026 Brinkwatch developers
//
// Licensed under the Apache License, Version 2.0 (the "License");
// you may not use this file except in compliance with the License.
// You may obtain a copy of the License at
//
//     http://www.apache.org/licenses/LICENSE-2.0
//
// Unless required by applicable law or agreed to in writing, software
// distributed under the License is distributed on an "AS IS" BASIS,
// WITHOUT WARRANTIES OR CONDITIONS OF ANY KIND, either express or implied.
// See the License for the specific language governing permissions and
// limitations under the License.

#include "journal_daemon.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

namespace test_support {
namespace {

constexpr const char * kJournald = "/lib/systemd/systemd-journald";
constexpr const char * kSocket = "/run/systemd/journal/socket";
constexpr const char * kSocketDirectory = "/run/systemd/journal";
constexpr const char * kRuntimeJournalDirectory = "/run/log/journal";
constexpr const char * kLockFile = "/run/lock/quorvane-logger-journald-test.lock";
constexpr std::chrono::seconds kStartTimeout{10};
constexpr std::chrono::seconds kStopTimeout{5};

/// True if some process has bound the journal socket (a stale socket file refuses connections).
bool journal_socket_listening()
{
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    return false;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, kSocket, sizeof(address.sun_path) - 1);
  const bool listening =
      connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
  close(fd);
  return listening;
}

/// True once `pid` has exited (and is reaped).
bool has_exited(pid_t pid)
{
  int status = 0;
  return waitpid(pid, &status, WNOHANG) == pid;
}

}  // namespace

JournalDaemon::JournalDaemon()
{
  lock_fd_ = open(kLockFile, O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
  if (lock_fd_ < 0 || flock(lock_fd_, LOCK_EX) != 0) {
    problem_ = std::string("cannot lock ") + kLockFile + ": " + std::strerror(errno);
    return;
  }
  if (!journal_socket_listening()) {
    start();
  }
}

JournalDaemon::~JournalDaemon()
{
  stop();
  if (lock_fd_ >= 0) {
    close(lock_fd_);  // releases the lock
  }
}

void JournalDaemon::start()
{
  if (geteuid() != 0) {
    problem_ = "starting systemd-journald needs root";
    return;
  }
  if (access(kJournald, X_OK) != 0) {
    problem_ = std::string(kJournald) + " is not installed (Debian package systemd)";
    return;
  }
  created_socket_directory_ = !std::filesystem::exists(kSocketDirectory);
  created_journal_directory_ = !std::filesystem::exists(kRuntimeJournalDirectory);

  pid_ = fork();
  if (pid_ < 0) {
    problem_ = std::string("fork: ") + std::strerror(errno);
    return;
  }
  if (pid_ == 0) {
    // If the test dies, journald must not outlive it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, STDIN_FILENO);
    dup2(null_fd, STDOUT_FILENO);
    dup2(null_fd, STDERR_FILENO);
    char * const argv[] = {const_cast<char *>(kJournald), nullptr};
    char * const envp[] = {const_cast<char *>("PATH=/usr/sbin:/usr/bin:/sbin:/bin"), nullptr};
    execve(kJournald, argv, envp);
    _exit(127);
  }

  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  while (!journal_socket_listening()) {
    if (has_exited(pid_)) {
      pid_ = -1;
      problem_ = "systemd-journald exited at start";
      return;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      problem_ = "systemd-journald did not open its socket in time";
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void JournalDaemon::stop()
{
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kStopTimeout;
    while (!has_exited(pid_)) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pid_ = -1;
  }
  std::error_code ignored;
  if (created_socket_directory_) {
    std::filesystem::remove_all(kSocketDirectory, ignored);
  }
  if (created_journal_directory_) {
    std::filesystem::remove_all(kRuntimeJournalDirectory, ignored);
  }
}

}  // namespace test_support
