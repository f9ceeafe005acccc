// SPDX-License-Identifier: Apache-2.0

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "endpoint_locator.hpp"

namespace
{

using tuw::Point2D;

// Shared by the locator and the reference scan. A point exactly this far from the target still
// matches, because both compare with <=.
constexpr double kTolerance = 1e-4;

// Reference search that walks from `from` to the end and returns the first index within tolerance
// of `target`. It returns nullopt when none matches, and also when `from` is at or past the end,
// since the loop never runs.
std::optional<std::size_t> measure_every_point(
  const std::vector<Point2D> & points, std::size_t from, const Point2D & target)
{
  for (std::size_t i = from; i < points.size(); ++i) {
    // A NaN coordinate makes the distance NaN, and the comparison then fails. So a NaN point never
    // matches, not even itself as a target.
    if (points[i].distanceTo(target) <= kTolerance) {
      return i;
    }
  }
  return std::nullopt;
}

// Scan-like points with repeated places (a scan that sweeps the same spot twice), exact
// duplicates, NaN points and neighbours just inside and just outside the tolerance.
TEST(EndpointLocator, AgreesWithMeasuringEveryPoint)
{
  // The fixed seed makes a failure repeatable from the printed trial, query and start index.
  std::mt19937 rng(42);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (int trial = 0; trial < 40; ++trial) {
    std::vector<Point2D> points;
    // The count lies in [0, 300), so some trials have an empty list.
    const int count = static_cast<int>(unit(rng) * 300);
    for (int i = 0; i < count; ++i) {
      const double pick = unit(rng);
      // About 5% of points are exact copies of an earlier point, 5% are shifted neighbours, 2%
      // have a NaN x, and the rest lie on the arc.
      if (pick < 0.05 && !points.empty()) {
        points.push_back(
          points[static_cast<std::size_t>(unit(rng) * static_cast<double>(points.size()))]);
      } else if (pick < 0.1 && !points.empty()) {
        const Point2D & p =
          points[static_cast<std::size_t>(unit(rng) * static_cast<double>(points.size()))];
        // A shift of 0.999 × tolerance matches the original point, while 1.001 × tolerance does
        // not, which tests both sides of the <= bound.
        const double offset = kTolerance * (unit(rng) < 0.5 ? 0.999 : 1.001);
        points.emplace_back(p.x() + offset, p.y());
      } else if (pick < 0.12) {
        points.emplace_back(nan, unit(rng));
      } else {
        // Neighbouring arc points are 3 × 0.01 = 0.03 apart, far beyond the tolerance, so only
        // copies and shifted neighbours match each other.
        const double angle = i * 0.01;
        points.emplace_back(3.0 * std::cos(angle), 3.0 * std::sin(angle));
      }
    }
    const method::EndpointLocator locator(points, kTolerance);
    for (std::size_t q = 0; q < points.size(); ++q) {
      const Point2D & target = points[q];
      // Starting at q finds the target itself unless it is NaN. Starting at points.size() must
      // give nullopt.
      for (const std::size_t from : {std::size_t{0}, q / 2, q, points.size()}) {
        // Each query gets a fresh budget, so an overrun in one query cannot turn a later answer
        // into nullopt.
        method::WorkBudget budget(points.size(), method::kSearchStepsPerPoint);
        EXPECT_EQ(locator.find(from, target, budget), measure_every_point(points, from, target))
          << "trial " << trial << " query " << q << " from " << from;
      }
    }
    method::WorkBudget budget(points.size(), method::kSearchStepsPerPoint);
    // A far target must be rejected without using up the budget.
    EXPECT_EQ(locator.find(0, Point2D(100.0, 100.0), budget), std::nullopt);
    EXPECT_FALSE(budget.spent());
  }
}

TEST(EndpointLocator, StopsWhenItsBudgetIsSpent)
{
  // Points jumping to and fro around the target: every box lies in reach of it, so the search
  // measures every point up to the last one, the only one close enough.
  std::vector<Point2D> points;
  points.reserve(1000);
  for (int i = 0; i < 999; ++i) {
    points.emplace_back(i % 2, 0.0);
  }
  // At 0.5 this point is half a unit from both 0 and 1, so only it matches itself.
  points.emplace_back(0.5, 0.0);
  const method::EndpointLocator locator(points, kTolerance);
  method::WorkBudget enough(points.size(), method::kSearchStepsPerPoint);
  EXPECT_EQ(locator.find(0, points.back(), enough), points.size() - 1);
  EXPECT_FALSE(enough.spent());

  // The search must measure about 1000 points, which this budget cannot pay for. It therefore
  // gives up and returns nullopt instead of index 999.
  method::WorkBudget small(0, 64);
  EXPECT_EQ(locator.find(0, points.back(), small), std::nullopt);
  EXPECT_TRUE(small.spent());
  // Index 0 would match at once, yet nullopt is expected.
  EXPECT_EQ(locator.find(0, points.front(), small), std::nullopt) << "a spent budget stays spent";
}

TEST(EndpointLocator, EmptyList)
{
  const std::vector<Point2D> none;
  const method::EndpointLocator locator(none, kTolerance);
  method::WorkBudget budget(none.size(), method::kSearchStepsPerPoint);
  EXPECT_EQ(locator.find(0, Point2D(0.0, 0.0), budget), std::nullopt);
}

}  // namespace
