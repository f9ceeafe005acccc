// SPDX-License-Identifier: Apache-2.0

#include "brinkfinder/scan_confirmation.hpp"

#include <algorithm>
#include <bitset>

namespace method
{

ScanConfirmation::ScanConfirmation(std::int32_t required, std::int32_t window)
: required_(1), window_(std::clamp(window, 1, kMaxWindow))
{
  // Clamped against the already clamped window, so required 5 with window 3 becomes 3.
  required_ = std::clamp(required, 1, window_);
}

bool ScanConfirmation::add(bool found)
{
  // Window 3 gives mask 0b111; the full window keeps every bit.
  const std::uint64_t mask =
    window_ == kMaxWindow ? ~std::uint64_t{0} : (std::uint64_t{1} << window_) - 1U;
  // The newest result enters bit 0, and results older than the window fall out.
  history_ = ((history_ << 1U) | (found ? 1U : 0U)) & mask;
  return static_cast<std::int32_t>(std::bitset<64>(history_).count()) >= required_;
}

void ScanConfirmation::reset()
{
  history_ = 0;
}

}  // namespace method
