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

#ifndef SUPPORT__JOURNAL_DAEMON_HPP_
#define SUPPORT__JOURNAL_DAEMON_HPP_

#include <memory>
#include <string>

#include "process_testing/child_process.hpp"

namespace test_support
{

/// A systemd-journald listening on the standard journal socket for as long as this object lives.
/**
 * Uses a journald that is already listening, or starts Debian's one (root only; it needs no
 * systemd as init). A journald started here is stopped again, and the runtime directories it
 * created are removed, so the machine is left as it was found. One object at a time per machine:
 * a lock file serialises test processes that run concurrently.
 */
class JournalDaemon
{
public:
  JournalDaemon();
  ~JournalDaemon();

  JournalDaemon(const JournalDaemon &) = delete;
  JournalDaemon & operator=(const JournalDaemon &) = delete;

  /// True if a journald accepts entries; otherwise problem() says why not.
  bool ready() const
  {
    return problem_.empty();
  }
  const std::string & problem() const
  {
    return problem_;
  }

private:
  void start();
  void stop();

  std::string problem_;
  int lock_fd_ = -1;
  std::unique_ptr<process_testing::ChildProcess> journald_;
  bool created_socket_directory_ = false;
  bool created_journal_directory_ = false;
};

}  // namespace test_support

#endif  // SUPPORT__JOURNAL_DAEMON_HPP_
