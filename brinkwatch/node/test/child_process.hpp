#ifndef BRINKWATCH_NODE__TEST__CHILD_PROCESS_HPP_
#define BRINKWATCH_NODE__TEST__CHILD_PROCESS_HPP_

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace brinkwatch_test
{

/// A program started as a separate process whose standard output is collected in the background.
/**
 * Output goes to a temporary file, so the child never blocks on a full pipe; the test reads it
 * whenever it likes. The child is killed when the object goes.
 */
class ChildProcess
{
public:
  ChildProcess(
    const std::string & program, const std::vector<std::string> & arguments,
    const std::vector<std::string> & extra_environment = {});
  ~ChildProcess();

  ChildProcess(const ChildProcess &) = delete;
  ChildProcess & operator=(const ChildProcess &) = delete;

  /// Everything the child has written to standard output and standard error so far.
  std::string output() const;
  /// How often `text` occurs in the output so far.
  size_t count(const std::string & text) const;
  /// Waits until `text` occurs `times` times in the output; false on timeout.
  bool wait_for_output(
    const std::string & text, std::chrono::milliseconds timeout, size_t times = 1) const;

  void send_signal(int signal) const;
  /// The exit code once the child has exited normally; empty on timeout or death by signal.
  std::optional<int> wait_for_exit(std::chrono::milliseconds timeout);
  bool running();

private:
  pid_t pid_{-1};
  std::string output_path_;
  std::optional<int> status_;
};

}  // namespace brinkwatch_test

#endif  // BRINKWATCH_NODE__TEST__CHILD_PROCESS_HPP_
