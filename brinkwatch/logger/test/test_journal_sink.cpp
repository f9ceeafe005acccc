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

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "journal_daemon.hpp"
#include "log_probe.hpp"

namespace
{

using test_support::ChildOutput;
using test_support::Environment;
using test_support::JournalDaemon;
using test_support::run_child;
using test_support::run_log_probe;
using test_support::split_lines;

using JournalEntry = std::map<std::string, std::string>;

/// The string value of `key` in one line of `journalctl -o json` (fields the logger writes are
/// plain strings; escapes are undone).
std::string json_string(const std::string & object, const std::string & key)
{
  const std::string opening = "\"" + key + "\":\"";
  size_t at = object.find(opening);
  if (at == std::string::npos) {
    return "<missing>";
  }
  std::string value;
  for (at += opening.size(); at < object.size() && object[at] != '"'; ++at) {
    if (object[at] == '\\' && at + 1 < object.size()) {
      ++at;
    }
    value.push_back(object[at]);
  }
  return value;
}

/// Journal entries of the logger in process `pid`, once `count` of them are there or after a
/// few seconds (journald stores datagrams shortly after they are sent).
std::vector<JournalEntry> journal_entries_of(pid_t pid, size_t count)
{
  const std::vector<std::string> fields{
    "MESSAGE", "PRIORITY", "SYSLOG_IDENTIFIER", "CODE_FILE", "CODE_LINE", "CODE_FUNC"};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::vector<JournalEntry> entries;
  for (;;) {
    const ChildOutput query = run_child(
      "/usr/bin/journalctl",
      {"-o", "json", "--no-pager", "_PID=" + std::to_string(pid), "SYSLOG_IDENTIFIER=spdlog"},
      {});
    entries.clear();
    for (const std::string & line : split_lines(query.out)) {
      if (line.empty() || line[0] != '{') {
        continue;
      }
      JournalEntry entry;
      for (const std::string & field : fields) {
        entry[field] = json_string(line, field);
      }
      entries.push_back(entry);
    }
    if (entries.size() >= count || std::chrono::steady_clock::now() > deadline) {
      return entries;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

std::string unique_token()
{
  return "probe-" + std::to_string(getpid()) + "-" +
         std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
}

class JournalSink : public ::testing::Test
{
protected:
  void SetUp() override
  {
    if (!journald_.ready()) {
      GTEST_SKIP() << "no systemd-journald: " << journald_.problem();
    }
  }

  JournalDaemon journald_;
};

TEST_F(JournalSink, EntriesCarryMessagePriorityIdentifierAndCallerLocation)
{
  const std::string token = unique_token();
  const auto child = run_log_probe(
    {"journal", token},
    {{"SPDLOG_STDOUT", "false"}, {"SPDLOG_SYSTEMD", "true"}, {"SPDLOG_LEVEL", "debug"}});
  ASSERT_EQ(child.exit_code, 0);
  // Without a console only the probe's own "at <file> <line> <function>" lines are printed.
  const auto locations = split_lines(child.out);
  ASSERT_EQ(locations.size(), 4u) << child.out;

  const auto entries = journal_entries_of(child.pid, 4);
  ASSERT_EQ(entries.size(), 4u);
  const char * const levels[] = {"DEBUG", "INFO", "WARN", "ERROR"};
  const char * const priorities[] = {"7", "6", "4", "3"};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(levels[i]);
    const JournalEntry & entry = entries[i];
    std::string level_word = levels[i];
    for (char & c : level_word) {
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    EXPECT_EQ(
      entry.at("MESSAGE"),
      "  " + std::to_string(i + 1) + " [" + levels[i] + "] journal " + token + " " + level_word);
    EXPECT_EQ(entry.at("PRIORITY"), priorities[i]);
    EXPECT_EQ(entry.at("SYSLOG_IDENTIFIER"), "spdlog");
    const std::string location =
      "at " + entry.at("CODE_FILE") + " " + entry.at("CODE_LINE") + " " + entry.at("CODE_FUNC");
    EXPECT_EQ(location, locations[i]);
    EXPECT_EQ(entry.at("CODE_FUNC"), "journal_lines");
  }
}

TEST_F(JournalSink, OnlyTheExactValueTrueEnablesTheJournal)
{
  const std::string token = unique_token();
  const auto rejected = run_log_probe(
    {"journal", token},
    {{"SPDLOG_STDOUT", "false"}, {"SPDLOG_SYSTEMD", "True"}, {"SPDLOG_LEVEL", "debug"}});
  ASSERT_EQ(rejected.exit_code, 0);
  // journald stores entries in arrival order: once a later process's entries are there, any
  // entry of the rejected one would be there too.
  const auto accepted = run_log_probe(
    {"journal", token},
    {{"SPDLOG_STDOUT", "false"}, {"SPDLOG_SYSTEMD", "true"}, {"SPDLOG_LEVEL", "debug"}});
  ASSERT_EQ(accepted.exit_code, 0);
  ASSERT_EQ(journal_entries_of(accepted.pid, 4).size(), 4u);
  EXPECT_TRUE(journal_entries_of(rejected.pid, 0).empty());
}

}  // namespace
