// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "process_testing/child_process.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

#include "launch.hpp"
#include "terminal_reader.hpp"

namespace process_testing
{
namespace
{

// Every wait loop polls at this period, so a wait can end up to about one period after its
// deadline.
constexpr auto kPollPeriod = std::chrono::milliseconds(10);

/// A descriptor closed when the scope ends; the child has its own copy by then.
class ScopedDescriptor
{
public:
  ScopedDescriptor() = default;
  explicit ScopedDescriptor(int fd) : fd_(fd)
  {
  }
  ~ScopedDescriptor()
  {
    if (fd_ >= 0) {
      close(fd_);
    }
  }
  ScopedDescriptor(const ScopedDescriptor &) = delete;
  ScopedDescriptor & operator=(const ScopedDescriptor &) = delete;
  // Swapping hands the old descriptor to the moved-from temporary, which closes it when it goes;
  // this is what lets the constructor assign freshly opened files over the defaults.
  ScopedDescriptor & operator=(ScopedDescriptor && other) noexcept
  {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int get() const
  {
    return fd_;
  }
  int release()
  {
    // Returns the descriptor and leaves -1 behind, so ownership moves to the caller and the
    // destructor closes nothing.
    return std::exchange(fd_, -1);
  }

private:
  int fd_ = -1;
};

/// A new empty file for collected output; its path goes to `path`.
ScopedDescriptor create_capture_file(std::string & path)
{
  const char * directory = std::getenv("TMPDIR");
  std::string name =
    std::string(directory != nullptr ? directory : "/tmp") + "/child_output_XXXXXX";
  // mkostemp fills in the six X's and opens the file with close-on-exec, so this descriptor is not
  // left open across an exec.
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    throw std::system_error(errno, std::generic_category(), "creating " + name);
  }
  path = name;
  return ScopedDescriptor(fd);
}

ScopedDescriptor open_null()
{
  return ScopedDescriptor(open("/dev/null", O_RDWR | O_CLOEXEC));
}

std::string read_file(const std::string & path)
{
  // An empty path means that the stream was never captured, so the result is empty.
  if (path.empty()) {
    return {};
  }
  std::ifstream in(path);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

int exit_code_of(int status)
{
  // For example, exit(3) gives 3 and SIGKILL (9) gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string> & argv, const Options & options)
{
  if (argv.empty()) {
    throw std::invalid_argument("a child process needs a program");
  }
  const std::string program = detail::find_program(argv.front());
  detail::ChildSetup setup;
  setup.end_with_parent = options.end_with_parent;
  // These are the parent's copies; each one is closed when the constructor returns.
  ScopedDescriptor output_file;
  ScopedDescriptor errors_file;
  ScopedDescriptor null_device;
  try {
    switch (options.output) {
      case Output::kCapture:
        output_file = create_capture_file(output_path_);
        setup.output = output_file.get();
        break;
      case Output::kTerminal:
        terminal_reader_ =
          std::make_unique<TerminalReader>(create_capture_file(output_path_).release());
        setup.input = terminal_reader_->child_end();
        setup.output = terminal_reader_->child_end();
        setup.output_is_terminal = true;
        break;
      case Output::kDiscard:
        null_device = open_null();
        setup.output = null_device.get();
        break;
      case Output::kInherit:
        break;
    }
    switch (options.errors) {
      case Errors::kWithOutput:
        // Duplicated after standard output has been set up, whatever it is.
        setup.errors = STDOUT_FILENO;
        break;
      case Errors::kCapture:
        errors_file = create_capture_file(errors_path_);
        setup.errors = errors_file.get();
        break;
      case Errors::kDiscard:
        // When both streams are discarded, they share one /dev/null descriptor.
        if (null_device.get() < 0) {
          null_device = open_null();
        }
        setup.errors = null_device.get();
        break;
      case Errors::kInherit:
        break;
    }
    pid_ = detail::spawn(program, argv, detail::child_environment(options), setup);
  } catch (...) {
    // Capture files made before the failure are removed; the scoped descriptors close themselves.
    terminal_reader_.reset();
    unlink_captures();
    throw;
  }
  if (terminal_reader_) {
    // The parent drops its copy of the terminal's child end, so only the child holds it before the
    // reader starts.
    terminal_reader_->close_child_end();
    terminal_reader_->start();
  }
}

ChildProcess::~ChildProcess()
{
  // A child that has already been reaped is not signalled again.
  if (!exit_code_) {
    kill(pid_, SIGKILL);
  }
  // Let go of the terminal first: its reader would wait for anything the child left holding it.
  terminal_reader_.reset();
  try_reap(true);
  unlink_captures();
}

void ChildProcess::unlink_captures()
{
  for (const std::string * path : {&output_path_, &errors_path_}) {
    if (!path->empty()) {
      unlink(path->c_str());
    }
  }
}

std::string ChildProcess::output() const
{
  return read_file(output_path_);
}

std::string ChildProcess::errors() const
{
  return read_file(errors_path_);
}

std::size_t ChildProcess::count(const std::string & text) const
{
  const std::string all = output();
  std::size_t n = 0;
  // Each search resumes after the previous match, so matches do not overlap: "aa" occurs twice in
  // "aaaa".
  for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + text.size())) {
    ++n;
  }
  return n;
}

bool ChildProcess::wait_for_output(
  const std::string & text, std::chrono::milliseconds timeout, std::size_t times)
{
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Whether the child has ended is asked first: output read afterwards is then all there is.
    const bool ended = !running();
    if (count(text) >= times) {
      return true;
    }
    if (ended || std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(kPollPeriod);
  }
}

std::optional<std::string> ChildProcess::wait_for_line(
  const std::string & prefix, std::chrono::milliseconds timeout)
{
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const bool ended = !running();
    // The whole file is reread on every poll. line_cursor_ persists between calls, so skipped
    // lines are used up, and a last line with no newline is left for a later call.
    const std::string all = output();
    for (size_t end = all.find('\n', line_cursor_); end != std::string::npos;
         end = all.find('\n', line_cursor_)) {
      std::string line = all.substr(line_cursor_, end - line_cursor_);
      line_cursor_ = end + 1;
      if (line.compare(0, prefix.size(), prefix) == 0) {
        return line;
      }
    }
    // Here `ended` was taken before the read, so a child that had already ended has had all its
    // output searched.
    if (ended || std::chrono::steady_clock::now() > deadline) {
      return std::nullopt;
    }
    std::this_thread::sleep_for(kPollPeriod);
  }
}

void ChildProcess::send_signal(int signal) const
{
  kill(pid_, signal);
}

bool ChildProcess::wait_until_stopped(std::chrono::milliseconds timeout) const
{
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  do {
    // Once the process is gone the file reads empty and no ')' is found, so polling goes on until
    // the deadline. The do-while checks at least once, even with a zero timeout.
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The state follows the command name, which is in parentheses and may hold spaces.
    const size_t name_end = line.rfind(')');
    if (name_end != std::string::npos && line.compare(name_end, 3, ") T") == 0) {
      return true;
    }
    std::this_thread::sleep_for(kPollPeriod);
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

bool ChildProcess::running()
{
  return !try_reap(false);
}

std::optional<int> ChildProcess::wait_for_exit(std::chrono::milliseconds timeout)
{
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!try_reap(false)) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return std::nullopt;
    }
    std::this_thread::sleep_for(kPollPeriod);
  }
  return exit_code_;
}

int ChildProcess::wait()
{
  try_reap(true);
  return *exit_code_;
}

int ChildProcess::stop(std::chrono::milliseconds grace, int signal)
{
  // A child that has already ended is not signalled, so no signal goes to a pid that has been
  // reaped.
  if (try_reap(false)) {
    return *exit_code_;
  }
  send_signal(signal);
  if (const auto code = wait_for_exit(grace)) {
    return *code;
  }
  send_signal(SIGKILL);
  return wait();
}

bool ChildProcess::try_reap(bool block)
{
  // The first successful reap is cached, so waitpid succeeds once per child and later calls just
  // return true.
  if (exit_code_) {
    return true;
  }
  int status = 0;
  pid_t reaped = 0;
  do {
    // With WNOHANG, waitpid returns 0 while the child runs; a call cut short by a signal (EINTR)
    // is retried.
    reaped = waitpid(pid_, &status, block ? 0 : WNOHANG);
  } while (reaped < 0 && errno == EINTR);
  if (reaped != pid_) {
    return false;
  }
  // Output the child wrote to its terminal is complete only once the reader has drained it.
  if (terminal_reader_) {
    terminal_reader_->finish();
  }
  exit_code_ = exit_code_of(status);
  return true;
}

}  // namespace process_testing
