// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH_REPLAY__PROGRESS_BAR_HPP_
#define BRINKWATCH_REPLAY__PROGRESS_BAR_HPP_

#include <chrono>
#include <cstddef>
#include <cstdio>

namespace brinkwatch_replay
{

/// A one-line bar on a terminal, redrawn at most ten times a second; nothing at all when the
/// stream is not a terminal (a log file or a pipe gets no carriage returns).
class ProgressBar
{
public:
  ProgressBar(std::FILE * stream, std::size_t total);
  ~ProgressBar();

  ProgressBar(const ProgressBar &) = delete;
  ProgressBar & operator=(const ProgressBar &) = delete;

  void update(std::size_t done);
  /// Clears the bar, so that the lines that follow start on a clean line.
  void finish();

private:
  void draw(std::size_t done);

  std::FILE * stream_;
  std::size_t total_;
  bool shown_{false};
  bool enabled_;
  std::chrono::steady_clock::time_point next_draw_;
};

}  // namespace brinkwatch_replay

#endif  // BRINKWATCH_REPLAY__PROGRESS_BAR_HPP_
