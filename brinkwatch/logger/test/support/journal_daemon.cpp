// SPDX-License-Identifier: Apache-2.0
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
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace test_support
{
namespace
{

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

  process_testing::Options options;
  options.clean_environment = true;
  options.environment = {{"PATH", "/usr/sbin:/usr/bin:/sbin:/bin"}};
  options.output = process_testing::Output::kDiscard;
  options.errors = process_testing::Errors::kDiscard;
  // If the test dies, journald must not outlive it.
  options.end_with_parent = true;
  try {
    journald_ =
      std::make_unique<process_testing::ChildProcess>(std::vector<std::string>{kJournald}, options);
  } catch (const std::exception & e) {
    problem_ = std::string("starting systemd-journald: ") + e.what();
    return;
  }

  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  while (!journal_socket_listening()) {
    if (!journald_->running()) {
      journald_.reset();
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
  if (journald_) {
    journald_->stop(kStopTimeout);
    journald_.reset();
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
