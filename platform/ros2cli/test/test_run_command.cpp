// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ros2cli/ament_index.hpp"
#include "ros2cli/command_line.hpp"
#include "ros2cli/run_command.hpp"
#include "workspace_fixture.hpp"

namespace ros2cli
{
namespace
{

using Words = std::vector<std::string>;

// Checks the pieces behind running a package's executable. parse_run_command_line fills a
// RunRequest, split_command_prefix splits the --prefix text into words, and package_prefix and
// package_executables find a package in the prefixes that WorkspaceFixture creates.
// run_command_line then joins the prefix words, the executable's path and the passed arguments
// into one argument vector. Failures arrive as UsageError, which carries the usage text, or as
// PackageError, whose message is compared with what `ros2 run` prints.
TEST(RunCommandLine, EverythingAfterTheExecutableIsPassedOnUnchanged)
{
  // Once package and executable are read, every later word goes to arguments untouched, including
  // -h, --prefix and "--", so help stays false.
  const RunRequest request = parse_run_command_line(
    {"--prefix",
     "gdb -ex run --args",
     "demo",
     "talker",
     "--ros-args",
     "-p",
     "x:=1",
     "-h",
     "--prefix",
     "--"});
  EXPECT_EQ(request.prefix, "gdb -ex run --args");
  EXPECT_EQ(request.package, "demo");
  EXPECT_EQ(request.executable, "talker");
  EXPECT_EQ(request.arguments, (Words{"--ros-args", "-p", "x:=1", "-h", "--prefix", "--"}));
  EXPECT_FALSE(request.help);

  EXPECT_EQ(parse_run_command_line({"--prefix=valgrind", "a", "b"}).prefix, "valgrind");
  EXPECT_TRUE(parse_run_command_line({"-h"}).help);
  // Package and executable alone are accepted, leaving arguments empty.
  EXPECT_TRUE(parse_run_command_line({"a", "b"}).arguments.empty());
}

TEST(RunCommandLine, MissingNamesAndUnknownOptionsAreRefused)
{
  const struct
  {
    Words arguments;
    const char * message;
  } cases[] = {
    {{}, "the following arguments are required: package_name, executable_name, argv"},
    {{"demo"}, "the following arguments are required: executable_name, argv"},
    {{"--prefix"}, "argument --prefix: expected one argument"},
    {{"--bogus", "demo", "talker"}, "unrecognized arguments: --bogus"},
  };
  for (const auto & c : cases) {
    try {
      parse_run_command_line(c.arguments);
      // This is reached only when no UsageError was thrown. Every error must also carry
      // run_usage_text as its usage.
      ADD_FAILURE() << c.message;
    } catch (const UsageError & error) {
      EXPECT_EQ(std::string(error.what()), c.message);
      EXPECT_EQ(error.usage(), run_usage_text());
    }
  }
}

TEST(CommandPrefix, IsSplitAsAPosixShellSplitsWords)
{
  const struct
  {
    const char * prefix;
    Words words;
  } cases[] = {
    {"gdb -ex run --args", {"gdb", "-ex", "run", "--args"}},
    {"  xterm\t-e  ", {"xterm", "-e"}},
    {"sh -c 'echo $0; exec \"$@\"'", {"sh", "-c", "echo $0; exec \"$@\""}},
    {"a\"b c\"d", {"ab cd"}},
    {"\"q\\\"uote \\\\ \\n\"", {"q\"uote \\ \\n"}},
    {"one\\ word", {"one word"}},
    {"''", {""}},
    {"", {}},
  };
  for (const auto & c : cases) {
    // Adjacent quoted and unquoted text join into one word. Inside double quotes, a backslash
    // escapes only " and \, while outside quotes it keeps the following space. '' yields one empty
    // word, while an empty prefix yields no words.
    EXPECT_EQ(split_command_prefix(c.prefix), c.words) << c.prefix;
  }
  for (const char * bad : {"gdb 'x", "gdb \"x", "gdb x\\"}) {
    // An unclosed quote or a trailing backslash is refused with PackageError.
    EXPECT_THROW(split_command_prefix(bad), PackageError) << bad;
  }
}

class RunWorkspace : public WorkspaceFixture
{
};

TEST_F(RunWorkspace, ExecutablesAreFoundUnderTheFirstPrefixHoldingThePackage)
{
  const auto overlay = add_prefix("overlay");
  const auto underlay = add_prefix("underlay");
  add_package(overlay, "demo");
  // demo sits under both prefixes and resolves to overlay, the one added first; other exists only
  // in underlay.
  add_package(underlay, "demo");
  add_package(underlay, "other");
  write(overlay / "lib/demo/talker", "#!/bin/sh\n", true);
  write(overlay / "lib/demo/tools/listener", "#!/bin/sh\n", true);
  // The file under a hidden directory and README, written without the true flag, are both left
  // out, while the one in tools is included.
  write(overlay / "lib/demo/.hidden/talker", "#!/bin/sh\n", true);
  write(overlay / "lib/demo/README", "not executable");
  write(underlay / "lib/demo/underlay_only", "#!/bin/sh\n", true);

  EXPECT_EQ(package_prefix("demo"), overlay);
  EXPECT_EQ(package_prefix("other"), underlay);
  // A name containing ".." is refused rather than followed as a path.
  EXPECT_FALSE(package_prefix("../overlay"));
  EXPECT_EQ(
    package_executables(overlay, "demo"),
    (std::vector<std::filesystem::path>{
      overlay / "lib/demo/talker", overlay / "lib/demo/tools/listener"}));
  EXPECT_EQ(
    find_package_executable("demo", "listener"), (overlay / "lib/demo/tools/listener").string());

  RunRequest request;
  request.prefix = "env X=1";
  request.package = "demo";
  request.executable = "talker";
  request.arguments = {"--ros-args", "-r", "a:=b"};
  // The prefix "env X=1" is split into two words, placed ahead of the executable's full path.
  EXPECT_EQ(
    run_command_line(request),
    (Words{"env", "X=1", (overlay / "lib/demo/talker").string(), "--ros-args", "-r", "a:=b"}));
}

TEST_F(RunWorkspace, FailuresUseTheMessagesOfRos2Run)
{
  const auto prefix = add_prefix("install");
  add_package(prefix, "demo");
  write(prefix / "lib/demo/talker", "#!/bin/sh\n", true);
  write(prefix / "lib/demo/a/twin", "#!/bin/sh\n", true);
  // The same name under two subdirectories gives the "Multiple executables found" error, which
  // lists both paths.
  write(prefix / "lib/demo/b/twin", "#!/bin/sh\n", true);

  const struct
  {
    const char * package;
    const char * executable;
    std::string message;
  } cases[] = {
    {"nothere", "talker", "Package 'nothere' not found"},
    {"demo", "listener", "No executable found"},
    {"demo",
     "twin",
     "Multiple executables found:\n- " + (prefix / "lib/demo/a/twin").string() + "\n- " +
       (prefix / "lib/demo/b/twin").string()},
  };
  for (const auto & c : cases) {
    try {
      find_package_executable(c.package, c.executable);
      ADD_FAILURE() << c.message;
    } catch (const PackageError & error) {
      EXPECT_EQ(error.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace ros2cli
