// SPDX-License-Identifier: Apache-2.0
// The refit and the pairing stop at their work bound and keep only what they finished: crafted
// point lists must not make either grow with the square of the points.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "feature_matching.hpp"
#include "segment_refit.hpp"
#include "work_budget.hpp"

namespace
{

using tuw::LineSegment2D;
using tuw::Point2D;

void expect_same_segment(const LineSegment2D & actual, const LineSegment2D & expected)
{
  EXPECT_EQ(actual.x0(), expected.x0());
  EXPECT_EQ(actual.y0(), expected.y0());
  EXPECT_EQ(actual.x1(), expected.x1());
  EXPECT_EQ(actual.y1(), expected.y1());
}

TEST(WorkBounds, RefitKeepsTheSegmentsItFinished)
{
  // Points jumping to and fro: no block of them can be skipped, and only the last point lies
  // close to itself, so every search for it measures the whole list, and the support of every
  // segment is the whole list.
  std::vector<Point2D> points;
  points.reserve(2000);
  for (int i = 0; i < 1999; ++i) {
    points.emplace_back(i % 2, 0.001 * (i % 3));
  }
  points.emplace_back(0.5, 0.0005);
  const std::vector<LineSegment2D> crafted(100, LineSegment2D(points.front(), points.back()));

  auto unbounded = crafted;
  method::WorkBudget plenty_search(points.size(), 1000);
  method::WorkBudget plenty_rows(points.size(), 1000);
  method::refit_segments(points, unbounded, plenty_search, plenty_rows);
  ASSERT_EQ(unbounded.size(), crafted.size());

  // Each segment takes about 2,100 search steps and 2,000 fit rows; either bound stops it.
  struct Case
  {
    std::size_t search_steps_per_point;
    std::size_t fit_rows_per_point;
  };
  for (const Case & c :
       {Case{method::kSearchStepsPerPoint, 1000}, Case{1000, method::kFitRowsPerPoint}}) {
    auto bounded = crafted;
    method::WorkBudget search(points.size(), c.search_steps_per_point);
    method::WorkBudget rows(points.size(), c.fit_rows_per_point);
    method::refit_segments(points, bounded, search, rows);
    EXPECT_TRUE(search.spent() || rows.spent());
    ASSERT_GT(bounded.size(), 0U);
    ASSERT_LT(bounded.size(), crafted.size());
    for (std::size_t i = 0; i < bounded.size(); ++i) {
      expect_same_segment(bounded[i], unbounded[i]);
    }
  }
}

TEST(WorkBounds, PairingKeepsThePairsItFound)
{
  method::BrinkfinderParam param;
  param.line_feature_length = 2.0;
  param.line_feature_err_precent = 0.25;
  param.feature_angle_sin_err = 0.1;
  param.feature_distance_min = 0.7;
  param.feature_distance_max = 2.5;
  param.unsafe_distance = 1.0;
  // A feature at the front, then many parallel edges too far apart to pair with anything.
  std::vector<LineSegment2D> segments = {
    LineSegment2D(-1.0, 0.5, 1.0, 0.5), LineSegment2D(-1.0, -1.0, 1.0, -1.0)};
  for (int i = 0; i < 200; ++i) {
    segments.emplace_back(-1.0, 10.0 + 5.0 * i, 1.0, 10.0 + 5.0 * i);
  }
  const auto count = static_cast<std::int32_t>(segments.size());

  method::WorkBudget plenty(segments.size(), segments.size());
  EXPECT_EQ(method::find_feature_pairs(segments, count, param, plenty).size(), 1U);
  EXPECT_FALSE(plenty.spent());

  // 64 * 11 pair tests, far fewer than the 20,000 that all pairs take.
  method::WorkBudget budget(10, method::kPairTestsPerPoint);
  const auto pairs = method::find_feature_pairs(segments, count, param, budget);
  EXPECT_TRUE(budget.spent());
  ASSERT_EQ(pairs.size(), 1U);
  expect_same_segment(pairs[0].first, segments[0]);
  expect_same_segment(pairs[0].second, segments[1]);
}

}  // namespace
