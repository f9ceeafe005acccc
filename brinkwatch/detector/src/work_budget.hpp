// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKFINDER__WORK_BUDGET_HPP_
#define BRINKFINDER__WORK_BUDGET_HPP_

#include <cstddef>

namespace method
{

/// Steps one stage of the detector may take per input point of a scan.
/**
 * A step is one distance or box test, one row of a fit or one pair test. Scans of real
 * surroundings take a small fraction of this; crafted point lists could otherwise make the refit
 * (segments whose endpoint search cannot skip) or the pairing (many edges of the expected length)
 * grow with the square of the points.
 */
constexpr std::size_t kWorkPerPoint = 64;

/// The steps one stage of one scan has left; once a request does not fit, it stays spent.
class WorkBudget
{
public:
  explicit WorkBudget(std::size_t points) : left_(kWorkPerPoint * (points + 1))
  {
  }

  /// Takes \p steps and returns true if that many are left; otherwise spends the budget.
  bool take(std::size_t steps)
  {
    if (steps > left_) {
      left_ = 0;
      spent_ = true;
      return false;
    }
    left_ -= steps;
    return true;
  }

  /// Whether a request did not fit: the stage stopped before its end.
  bool spent() const
  {
    return spent_;
  }

private:
  std::size_t left_;
  bool spent_{false};
};

}  // namespace method

#endif  // BRINKFINDER__WORK_BUDGET_HPP_
