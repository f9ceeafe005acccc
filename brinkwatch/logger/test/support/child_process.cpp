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

#include "child_process.hpp"

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace test_support {
namespace {

/// Settings of the test process that every child inherits whatever the case asks for.
const char * const kInheritedVariables[] = {
    "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "LD_LIBRARY_PATH", "PATH"};

/// Owns the strings behind an argv or envp array.
class CStringArray
{
public:
  explicit CStringArray(std::vector<std::string> strings) : strings_(std::move(strings))
  {
    for (std::string & s : strings_) {
      pointers_.push_back(s.data());
    }
    pointers_.push_back(nullptr);
  }
  char * const * get() { return pointers_.data(); }

private:
  std::vector<std::string> strings_;
  std::vector<char *> pointers_;
};

CStringArray make_argv(const std::string & program, const std::vector<std::string> & arguments)
{
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return CStringArray(std::move(argv));
}

CStringArray make_envp(const Environment & environment)
{
  Environment merged = environment;
  for (const char * name : kInheritedVariables) {
    const char * value = std::getenv(name);
    if (value != nullptr && merged.count(name) == 0) {
      merged[name] = value;
    }
  }
  std::vector<std::string> envp;
  for (const auto & [name, value] : merged) {
    envp.push_back(name + "=" + value);
  }
  return CStringArray(std::move(envp));
}

[[noreturn]] void throw_errno(const char * what)
{
  throw std::system_error(errno, std::generic_category(), what);
}

/// Reads `fd` until end of file; a pseudo terminal reports its end as EIO.
std::string read_all(int fd)
{
  std::string out;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      out.append(buffer, static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return out;
    }
  }
}

int wait_for_exit(pid_t pid)
{
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      throw_errno("waitpid");
    }
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ChildOutput run_child(
    const std::string & program, const std::vector<std::string> & arguments,
    const Environment & environment)
{
  CStringArray argv = make_argv(program, arguments);
  CStringArray envp = make_envp(environment);
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) {
    throw_errno("pipe");
  }
  ChildOutput result;
  result.pid = fork();
  if (result.pid < 0) {
    throw_errno("fork");
  }
  if (result.pid == 0) {
    dup2(pipe_fds[1], STDOUT_FILENO);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    execve(program.c_str(), argv.get(), envp.get());
    _exit(127);
  }
  close(pipe_fds[1]);
  result.out = read_all(pipe_fds[0]);
  close(pipe_fds[0]);
  result.exit_code = wait_for_exit(result.pid);
  return result;
}

ChildOutput run_child_on_terminal(
    const std::string & program, const std::vector<std::string> & arguments,
    const Environment & environment)
{
  CStringArray argv = make_argv(program, arguments);
  CStringArray envp = make_envp(environment);
  int terminal = -1;
  ChildOutput result;
  result.pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (result.pid < 0) {
    throw_errno("forkpty");
  }
  if (result.pid == 0) {
    execve(program.c_str(), argv.get(), envp.get());
    _exit(127);
  }
  const std::string raw = read_all(terminal);
  close(terminal);
  result.exit_code = wait_for_exit(result.pid);
  for (char c : raw) {
    if (c != '\r') {
      result.out.push_back(c);
    }
  }
  return result;
}

}  // namespace test_support
