// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKFINDER__WORK_BUDGET_HPP_
#define BRINKFINDER__WORK_BUDGET_HPP_

#include <cstddef>

namespace method
{

// Steps the stages of the detector may take per input point of a scan. The recorded real scans
// take a small fraction of these with every extraction setting tried (at most 31 search steps and
// 1.8 fit rows per point); crafted point lists could otherwise make the refit (endpoint searches
// that cannot skip a block, supports reaching back to the first point) or the pairing (many
// edges of the expected length) grow with the square of the points.

/// Box and distance tests of the refit's endpoint searches.
constexpr std::size_t kSearchStepsPerPoint = 64;
/// Rows of the refit's least-squares fits, each far dearer than a search step.
constexpr std::size_t kFitRowsPerPoint = 8;
/// Segment pairs tested by the pairing.
constexpr std::size_t kPairTestsPerPoint = 64;

/// The steps one stage of one scan has left; once a request does not fit, it stays spent.
class WorkBudget
{
public:
  WorkBudget(std::size_t points, std::size_t steps_per_point)
  : left_(steps_per_point * (points + 1))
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
