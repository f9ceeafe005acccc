/*
 * Starts a program as a child process with its standard output and standard error sent to a
 * temporary file, and lets a test read, count and wait for that output and for the child's exit.
 * The constructor builds argv and envp before fork, so the child only calls dup2, close and
 * execve. output, count and wait_for_output re-read the whole file on each call. running keeps the
 * first reaped status in status_, which wait_for_exit and the destructor rely on.
 */
#include "child_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

// The parent's own environment, copied so the child inherits it.
extern char ** environ;

namespace brinkwatch_test
{

ChildProcess::ChildProcess(
  const std::string & program, const std::vector<std::string> & arguments,
  const std::vector<std::string> & extra_environment)
{
  char path_template[] = "/tmp/brinkwatch_child_XXXXXX";
  const int fd = mkstemp(path_template);
  if (fd < 0) {
    throw std::runtime_error("cannot create output file for " + program);
  }
  output_path_ = path_template;

  std::vector<std::string> environment;
  for (char ** e = environ; *e != nullptr; ++e) {
    environment.emplace_back(*e);
  }
  environment.insert(environment.end(), extra_environment.begin(), extra_environment.end());

  std::vector<char *> argv{const_cast<char *>(program.c_str())};
  for (const auto & a : arguments) {
    argv.push_back(const_cast<char *>(a.c_str()));
  }
  argv.push_back(nullptr);
  std::vector<char *> envp;
  for (const auto & e : environment) {
    envp.push_back(const_cast<char *>(e.c_str()));
  }
  envp.push_back(nullptr);

  pid_ = fork();
  if (pid_ < 0) {
    close(fd);
    throw std::runtime_error("cannot fork for " + program);
  }
  if (pid_ == 0) {
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    close(fd);
    execve(program.c_str(), argv.data(), envp.data());
    // Exit code 127 when execve fails; _exit skips the atexit handlers and stream flushes of the
    // copied parent.
    _exit(127);
  }
  close(fd);
}

ChildProcess::~ChildProcess()
{
  if (running()) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  unlink(output_path_.c_str());
}

std::string ChildProcess::output() const
{
  std::ifstream in(output_path_);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

size_t ChildProcess::count(const std::string & text) const
{
  const std::string all = output();
  size_t n = 0;
  // Each search restarts after the end of the previous match, so overlaps are not counted: "aa"
  // occurs once in "aaa".
  for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + text.size())) {
    ++n;
  }
  return n;
}

bool ChildProcess::wait_for_output(
  const std::string & text, std::chrono::milliseconds timeout, size_t times) const
{
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (count(text) < times) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

void ChildProcess::send_signal(int signal) const { kill(pid_, signal); }

bool ChildProcess::running()
{
  if (status_) {
    return false;
  }
  int status = 0;
  // WNOHANG returns at once; once reaped, the pid cannot be waited on again, so the status is kept
  // for later calls.
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    status_ = status;
    return false;
  }
  return true;
}

std::optional<int> ChildProcess::wait_for_exit(std::chrono::milliseconds timeout)
{
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (running()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A child ended by a signal has no exit code, so this returns empty, just as a timeout does.
  if (WIFEXITED(*status_)) {
    return WEXITSTATUS(*status_);
  }
  return std::nullopt;
}

}  // namespace brinkwatch_test
