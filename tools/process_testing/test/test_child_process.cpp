// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "process_testing/child_process.hpp"

namespace
{

using namespace std::chrono_literals;
using process_testing::ChildProcess;
using process_testing::Errors;
using process_testing::Options;
using process_testing::Output;

/// A shell running `script`.
std::vector<std::string> shell(const std::string & script)
{
  // The script runs as the argument of -c, so it can use pipes, traps and background jobs.
  return {"/bin/sh", "-c", script};
}

// One routing of standard output and errors with the texts each capture must hold; `name` becomes
// the suffix of the test name.
struct StreamCase
{
  const char * name;
  Output output;
  Errors errors;
  const char * expected_output;
  const char * expected_errors;
};

class Streams : public ::testing::TestWithParam<StreamCase>
{
};

TEST_P(Streams, EachStreamLandsWhereItWasSent)
{
  Options options;
  options.output = GetParam().output;
  options.errors = GetParam().errors;
  // The script interleaves both streams, so a merged capture also shows that order is kept: "out",
  // "err", "out again".
  ChildProcess child(shell("echo out; echo err >&2; echo out again"), options);
  ASSERT_EQ(child.wait(), 0);
  EXPECT_EQ(child.output(), GetParam().expected_output);
  EXPECT_EQ(child.errors(), GetParam().expected_errors);
}

// With errors sent along with output, errors() stays empty; the terminal case merges the same way
// and must match the plain pipe capture byte for byte.
INSTANTIATE_TEST_SUITE_P(
  ChildProcess,
  Streams,
  ::testing::Values(
    StreamCase{"merged", Output::kCapture, Errors::kWithOutput, "out\nerr\nout again\n", ""},
    StreamCase{"apart", Output::kCapture, Errors::kCapture, "out\nout again\n", "err\n"},
    StreamCase{"errors_only", Output::kDiscard, Errors::kCapture, "", "err\n"},
    StreamCase{"output_only", Output::kCapture, Errors::kDiscard, "out\nout again\n", ""},
    StreamCase{"terminal", Output::kTerminal, Errors::kWithOutput, "out\nerr\nout again\n", ""}),
  [](const ::testing::TestParamInfo<StreamCase> & param_info) { return param_info.param.name; });

TEST(ChildProcess, TerminalIsATerminalForEveryStandardStream)
{
  Options options;
  options.output = Output::kTerminal;
  // Each `[ -t n ]` is true only when that descriptor is a terminal, and the && chain prints only
  // if input, output and errors all are.
  ChildProcess child(shell("[ -t 0 ] && [ -t 1 ] && [ -t 2 ] && echo all terminals"), options);
  EXPECT_EQ(child.wait(), 0);
  EXPECT_EQ(child.output(), "all terminals\n");
}

TEST(ChildProcess, OutputLargerThanAnyKernelBufferNeverBlocksTheChild)
{
  // Both capture kinds are checked, as pipes and terminals have separate kernel buffers that could
  // fill.
  for (const Output output : {Output::kCapture, Output::kTerminal}) {
    Options options;
    options.output = output;
    // About 1 MB, far beyond pipe and terminal buffers, read only after the child has ended.
    ChildProcess child(
      shell("i=0; while [ $i -lt 20000 ]; do echo " + std::string(50, 'x') + "; i=$((i+1)); done"),
      options);
    // A child blocked on a full buffer would still be running at the limit, giving nullopt instead
    // of 0.
    ASSERT_EQ(child.wait_for_exit(60s), 0);
    // The terminal turns each newline into "\r\n", but the reader drops every '\r', so the same
    // count holds for both kinds.
    EXPECT_EQ(child.count(std::string(50, 'x') + "\n"), 20000U);
  }
}

TEST(ChildProcess, EnvironmentOverridesReplaceOrAddVariables)
{
  // Set in this process before the child is built, so the child's environment is derived from
  // these values.
  setenv("PROCESS_TESTING_INHERITED", "from parent", 1);
  setenv("PROCESS_TESTING_REPLACED", "old", 1);
  Options options;
  // REPLACED shows an override beating an inherited value, ADDED a new name; INHERITED has no
  // override and passes through.
  options.environment = {{"PROCESS_TESTING_REPLACED", "new"}, {"PROCESS_TESTING_ADDED", "added"}};
  ChildProcess child(
    shell("echo \"$PROCESS_TESTING_INHERITED|$PROCESS_TESTING_REPLACED|$PROCESS_TESTING_ADDED\""),
    options);
  EXPECT_EQ(child.wait(), 0);
  EXPECT_EQ(child.output(), "from parent|new|added\n");
}

TEST(ChildProcess, CleanEnvironmentKeepsOnlyOverridesAndTheSettingsChildrenNeed)
{
  setenv("PROCESS_TESTING_INHERITED", "from parent", 1);
  // Rewritten with its current value, or empty, so the variable is surely set;
  // `${ASAN_OPTIONS+set}` prints "set" even for an empty value.
  setenv("ASAN_OPTIONS", std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "", 1);
  Options options;
  options.clean_environment = true;
  options.environment = {{"PROCESS_TESTING_ADDED", "added"}};
  ChildProcess child(
    shell("echo \"[$PROCESS_TESTING_INHERITED][$PROCESS_TESTING_ADDED][${ASAN_OPTIONS+set}]"
          "[${PATH:+set}][${HOME+set}]\""),
    options);
  EXPECT_EQ(child.wait(), 0);
  // Traced: INHERITED is dropped by the clean environment, ADDED comes from the override,
  // ASAN_OPTIONS and PATH are kept, HOME is not kept.
  EXPECT_EQ(child.output(), "[][added][set][set][]\n");
}

struct ExitCase
{
  const char * name;
  std::vector<std::string> argv;
  int expected;
};

class ExitCodes : public ::testing::TestWithParam<ExitCase>
{
};

// Default options; the code must match the shell convention of the exit status, or 128 plus the
// signal number.
TEST_P(ExitCodes, AreReportedTheWayAShellReportsThem)
{
  ChildProcess child(GetParam().argv);
  EXPECT_EQ(child.wait_for_exit(30s), GetParam().expected);
  EXPECT_FALSE(child.running());
  // A second wait after wait_for_exit has collected the child must still give the same code.
  EXPECT_EQ(child.wait(), GetParam().expected) << "the exit code is kept once collected";
}

INSTANTIATE_TEST_SUITE_P(
  ChildProcess,
  ExitCodes,
  ::testing::Values(
    ExitCase{"success", shell("exit 0"), 0},
    ExitCase{"failure", shell("exit 3"), 3},
    ExitCase{"killed_by_signal", shell("kill -TERM $$"), 128 + SIGTERM},
    ExitCase{"found_in_path", {"sh", "-c", "exit 5"}, 5},
    ExitCase{"not_executable", {"/nonexistent/program"}, 127}),
  [](const ::testing::TestParamInfo<ExitCase> & param_info) { return param_info.param.name; });

TEST(ChildProcess, SignalsReachTheChild)
{
  ChildProcess child(
    shell("trap 'echo got usr1; exit 7' USR1; echo ready; while :; do sleep 0.05; done"));
  // Signalling only after "ready" ensures the trap is installed; earlier, USR1 would end the shell
  // by its default action.
  ASSERT_TRUE(child.wait_for_output("ready", 10s)) << child.output();
  EXPECT_TRUE(child.running());
  // Short timeout while the child loops: nullopt means still running, not an exit code.
  EXPECT_EQ(child.wait_for_exit(50ms), std::nullopt);
  child.send_signal(SIGUSR1);
  EXPECT_EQ(child.wait_for_exit(10s), 7);
  EXPECT_EQ(child.count("got usr1"), 1U);
}

TEST(ChildProcess, StopEscalatesToKillOnlyWhenTheChildIgnoresTheSignal)
{
  // exec makes sleep itself the child, so SIGTERM ends it at once and stop reports 128 + 15.
  ChildProcess obeys(shell("echo ready; exec sleep 30"));
  ChildProcess ignores(shell("trap '' TERM; echo ready; while :; do sleep 0.05; done"));
  ASSERT_TRUE(obeys.wait_for_output("ready", 10s));
  ASSERT_TRUE(ignores.wait_for_output("ready", 10s));
  EXPECT_EQ(obeys.stop(10s), 128 + SIGTERM);
  // The TERM is ignored, so after 200ms stop escalates to SIGKILL, giving 128 + 9; the repeat call
  // returns the same code.
  EXPECT_EQ(ignores.stop(200ms), 128 + SIGKILL);
  EXPECT_EQ(ignores.stop(200ms), 128 + SIGKILL) << "stopping an ended child changes nothing";
}

TEST(ChildProcess, StopSendsTheSignalAskedFor)
{
  ChildProcess child(shell("trap 'exit 0' INT; echo ready; while :; do sleep 0.05; done"));
  ASSERT_TRUE(child.wait_for_output("ready", 10s));
  // The INT trap exits with 0, whereas a SIGTERM would have given 143, so 0 proves the chosen
  // signal was sent.
  EXPECT_EQ(child.stop(10s, SIGINT), 0);
}

TEST(ChildProcess, WaitingForOutputCountsOccurrencesAndGivesUpWhenTheChildEnds)
{
  ChildProcess child(shell("echo tick; echo tick; echo tock"));
  // The third argument is how many occurrences to wait for.
  EXPECT_TRUE(child.wait_for_output("tick", 10s, 2));
  // The child has ended: no third tick can come, so there is no need to sit out the timeout.
  EXPECT_FALSE(child.wait_for_output("tick", 1h, 3));
  EXPECT_EQ(child.count("tick"), 2U);
  EXPECT_EQ(child.count("tock"), 1U);
}

TEST(ChildProcess, LinesAreHandedOutOnceInOrder)
{
  // Each wait_for_line returns the whole first unhanded line containing the text; "noise" is
  // passed over.
  ChildProcess child(shell("echo 'ready a'; echo noise; echo 'ready b'; echo 'done'"));
  EXPECT_EQ(child.wait_for_line("ready", 10s), "ready a");
  EXPECT_EQ(child.wait_for_line("ready", 10s), "ready b");
  EXPECT_EQ(child.wait_for_line("done", 10s), "done");
  // The child has ended, so the call must give up with nullopt rather than sit out the hour.
  EXPECT_EQ(child.wait_for_line("ready", 1h), std::nullopt) << "lines already passed stay passed";
}

TEST(ChildProcess, DestructionKillsAndReapsARunningChild)
{
  pid_t pid = -1;
  {
    ChildProcess child(shell("echo ready; exec sleep 30"));
    ASSERT_TRUE(child.wait_for_output("ready", 10s));
    // Kept after the object is gone, to inspect the process afterwards.
    pid = child.pid();
  }
  // Reaped: neither running nor left as a zombie, so it is no child of ours any more.
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  EXPECT_EQ(kill(pid, 0), -1);
}

TEST(ChildProcess, DestructionDoesNotWaitForWhatTheChildLeftOnItsTerminal)
{
  Options options;
  options.output = Output::kTerminal;
  // The background sleep keeps the terminal open after the shell itself is gone.
  ChildProcess child(shell("sleep 300 & echo ready; wait"), options);
  ASSERT_TRUE(child.wait_for_output("ready", 10s));
  // Reaching the end of the test within its time limit is the check.
}

/// The exit code of a child started with `end_with_parent` by a parent that dies without cleaning
/// up; the orphan comes back to this process, which becomes its reaper.
int exit_code_of_orphan(bool end_with_parent)
{
  // As subreaper, this process inherits the orphan when its parent dies and can wait for it.
  EXPECT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  // The pipe carries the orphan's pid from the intermediate parent back here.
  int pid_pipe[2];
  EXPECT_EQ(pipe(pid_pipe), 0);
  const pid_t parent = fork();
  if (parent == 0) {
    Options options;
    options.end_with_parent = end_with_parent;
    options.output = Output::kDiscard;
    // Allocated and never deleted, so no destructor can stop the child before the parent exits.
    auto * orphan = new ChildProcess(shell("exec sleep 1"), options);
    const pid_t orphan_pid = orphan->pid();
    if (write(pid_pipe[1], &orphan_pid, sizeof orphan_pid) != sizeof orphan_pid) {
      _exit(1);
    }
    _exit(0);  // no destructor runs: the child is left behind
  }
  close(pid_pipe[1]);
  pid_t orphan_pid = -1;
  EXPECT_EQ(read(pid_pipe[0], &orphan_pid, sizeof orphan_pid), ssize_t{sizeof orphan_pid});
  close(pid_pipe[0]);
  int status = 0;
  // Reaping the parent marks its death, which sends SIGTERM to an orphan started with
  // end_with_parent.
  waitpid(parent, &status, 0);
  EXPECT_EQ(waitpid(orphan_pid, &status, 0), orphan_pid);
  // Switched off so later tests do not inherit stray orphans.
  EXPECT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 0), 0);
  // Same convention as ChildProcess: "exec sleep 1" left alone exits 0, a SIGTERM gives 143.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(ChildProcess, ChildEndsWithItsParentOnlyWhenAskedTo)
{
  EXPECT_EQ(exit_code_of_orphan(true), 128 + SIGTERM);
  EXPECT_EQ(exit_code_of_orphan(false), 0) << "an ordinary child runs to its own end";
}

TEST(ChildProcess, CapturedOutputFilesAreRemovedWithTheObject)
{
  // mkdtemp replaces the XXXXXX, creating a fresh empty directory that TMPDIR points to while the
  // object lives.
  std::string tmpdir = ::testing::TempDir() + "process_testing_XXXXXX";
  ASSERT_NE(mkdtemp(tmpdir.data()), nullptr);
  const char * previous = std::getenv("TMPDIR");
  // Copied now, because setenv may invalidate the pointer getenv returned.
  const std::string restore = previous != nullptr ? previous : "";
  setenv("TMPDIR", tmpdir.c_str(), 1);
  {
    Options options;
    // Capturing errors as well as output covers both captured streams.
    options.errors = Errors::kCapture;
    ChildProcess child(shell("echo out"), options);
    EXPECT_EQ(child.wait(), 0);
  }
  // The previous TMPDIR is restored, or removed if there was none, so later tests see the original
  // environment.
  if (previous != nullptr) {
    setenv("TMPDIR", restore.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  // rmdir succeeds only on an empty directory, so any file the object left behind fails this
  // check.
  EXPECT_EQ(rmdir(tmpdir.c_str()), 0) << "files left in " << tmpdir;
}

}  // namespace
