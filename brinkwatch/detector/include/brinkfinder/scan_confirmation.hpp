// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKFINDER__SCAN_CONFIRMATION_HPP_
#define BRINKFINDER__SCAN_CONFIRMATION_HPP_

#include <cstdint>

#include "brinkfinder/visibility_control.hpp"

namespace method
{

/// Confirmation over time: a feature counts once it was found in `required` of the last
/// `window` scans. With 1 of 1 every scan stands alone.
class BRINKFINDER_PUBLIC ScanConfirmation
{
public:
  /// Longest window: one bit per scan.
  static constexpr std::int32_t kMaxWindow = 64;

  /// Expects 1 <= required <= window <= kMaxWindow (the guardian validates); other values are
  /// clamped into that range.
  ScanConfirmation(std::int32_t required = 1, std::int32_t window = 1);

  /// Records one scan's result; true when the last `window` scans hold `required` detections.
  bool add(bool found);

  /// Forgets every scan seen.
  void reset();

private:
  std::int32_t required_;
  std::int32_t window_;
  std::uint64_t history_{0};
};

}  // namespace method

#endif  // BRINKFINDER__SCAN_CONFIRMATION_HPP_
