// SPDX-License-Identifier: Apache-2.0

#include "progress_bar.hpp"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace brinkwatch_replay
{

namespace
{
// The bar's width in characters.
constexpr std::size_t kWidth = 40;
constexpr auto kRedrawPeriod = std::chrono::milliseconds(100);
}  // namespace

ProgressBar::ProgressBar(std::FILE * stream, std::size_t total)
: stream_(stream), total_(total), enabled_(total > 0 && ::isatty(::fileno(stream)) == 1)
{
}

ProgressBar::~ProgressBar()
{
  finish();
}

void ProgressBar::update(std::size_t done)
{
  if (!enabled_) {
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  // next_draw_ starts at the clock's epoch, so the first update always draws; later ones draw at
  // most once per kRedrawPeriod.
  if (now < next_draw_) {
    return;
  }
  next_draw_ = now + kRedrawPeriod;
  draw(done);
}

void ProgressBar::draw(std::size_t done)
{
  // The metadata's count may be short of what the bag holds; the bar then stays full.
  const std::size_t shown = std::min(done, total_);
  // For 250 done of 1000: filled = 250 * 40 / 1000 = 10 and 25%; for 1200 of 1000, shown is capped
  // at 1000, so the bar is full and 100%, while the counter still prints 1200/1000.
  const std::size_t filled = shown * kWidth / total_;
  const std::string bar = std::string(filled, '#') + std::string(kWidth - filled, '.');
  std::fprintf(
    stream_, "\r[%s] %zu/%zu scans %3zu%%", bar.c_str(), done, total_, shown * 100 / total_);
  std::fflush(stream_);
  shown_ = true;
}

void ProgressBar::finish()
{
  if (!shown_) {
    return;
  }
  // Overwrites the line with kWidth + 40 = 80 spaces and returns to its start; shown_ is cleared
  // so a second finish, such as the destructor's, prints nothing.
  std::fprintf(stream_, "\r%*s\r", static_cast<int>(kWidth + 40), "");
  std::fflush(stream_);
  shown_ = false;
}

}  // namespace brinkwatch_replay
