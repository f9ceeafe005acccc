// SPDX-License-Identifier: Apache-2.0
// The detector's options for real scanners: each on a small fixture that shows the fault it
// fixes, and each off by default.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <Eigen/Dense>

#include "brinkfinder/brinkfinder.hpp"
#include "brinkfinder/scan_confirmation.hpp"
#include "feature_matching.hpp"
#include "segment_refit.hpp"
#include "tolerant_extraction.hpp"
#include "work_budget.hpp"

namespace
{

using tuw::LineSegment2D;
using tuw::Point2D;

/// Short edges: 2 m +-50 %, 0.7 to 2.5 m apart, one within 1.8 m.
method::BrinkfinderParam short_edges()
{
  method::BrinkfinderParam param;
  param.threshold_split_neighbor = true;
  param.threshold_split = 0.05;
  param.min_length = 0.05;
  param.min_points_per_line = 5;
  param.min_points_per_unit = 5;
  param.line_feature_length = 2.0;
  param.line_feature_err_precent = 0.5;
  param.feature_angle_sin_err = 0.1;
  param.feature_distance_min = 0.7;
  param.feature_distance_max = 2.5;
  param.unsafe_distance = 1.8;
  return param;
}

std::size_t pairs(
  const std::vector<LineSegment2D> & segments,
  const method::BrinkfinderParam & param,
  const method::ScanSupport * scan = nullptr)
{
  method::WorkBudget budget(100, method::kPairTestsPerPoint);
  return method::find_feature_pairs(
           segments, static_cast<std::int32_t>(segments.size()), param, budget, scan)
    .size();
}

// The matching options, each against the pair it must reject and the entrance it must keep.
//   entrance:  two skirts from x = 0.5 to 2.5 at y = +-0.6, the robot at the origin
//   doorway:   one wall at y = 0.8, broken from x = -0.2 to x = 0.6 (centres 2 m apart)
//   staggered: two parallel walls whose near ends lie 1.5 m apart along them
//   far_centres: walls 1.2 m apart whose centres lie 2 m out, their nearest points 0.7 m
TEST(MatchingOptions, EachRejectsItsFaultAndKeepsTheEntrance)
{
  const std::vector<LineSegment2D> entrance{{0.5, 0.6, 2.5, 0.6}, {0.5, -0.6, 2.5, -0.6}};
  const std::vector<LineSegment2D> doorway{{-1.4, 0.8, -0.2, 0.8}, {0.6, 0.8, 1.8, 0.8}};
  const std::vector<LineSegment2D> staggered{{0.3, 0.6, 2.3, 0.6}, {1.8, -0.6, 3.4, -0.6}};
  const std::vector<LineSegment2D> far_centres{{0.4, 0.6, 3.4, 0.6}, {0.4, -0.6, 3.4, -0.6}};

  struct Case
  {
    std::string name;
    void (*set)(method::BrinkfinderParam &);
    const std::vector<LineSegment2D> * fault;
    std::size_t fault_pairs_off;
    std::size_t fault_pairs_on;
  };
  const Case cases[] = {
    {"perpendicular_spacing", [](auto & p) { p.perpendicular_spacing = true; }, &doorway, 1, 0},
    {"min_edge_overlap", [](auto & p) { p.min_edge_overlap = 1.0; }, &staggered, 1, 0},
    {"entrance_alignment", [](auto & p) { p.entrance_alignment = 0.3; }, &staggered, 1, 0},
    // Edges of 3 m whose centres lie 2 m out: only the closest point is within 1.8 m.
    {"nearness_by_closest_point",
     [](auto & p) {
       p.line_feature_length = 3.0;
       p.line_feature_err_precent = 0.1;
       p.nearness_by_closest_point = true;
     },
     &far_centres,
     0,
     1},
  };
  for (const Case & c : cases) {
    auto off = short_edges();
    auto on = short_edges();
    c.set(on);
    off.line_feature_length = on.line_feature_length;
    off.line_feature_err_precent = on.line_feature_err_precent;
    EXPECT_EQ(pairs(*c.fault, off), c.fault_pairs_off) << c.name << " off";
    EXPECT_EQ(pairs(*c.fault, on), c.fault_pairs_on) << c.name << " on";
    if (c.fault != &far_centres) {
      EXPECT_EQ(pairs(entrance, on), 1U) << c.name << " keeps the entrance";
    }
  }
}

/// Points every 2 cm along the segment from (x0, y) to (x1, y).
void add_points(std::vector<Point2D> & points, double x0, double x1, double y)
{
  const int steps = static_cast<int>(std::lround(std::abs(x1 - x0) / 0.02));
  for (int k = 0; k <= steps; ++k) {
    points.emplace_back(x0 + (x1 - x0) * k / steps, y);
  }
}

// An edge whose near end is the end of the scan may go on out of view; one whose near end has
// something in front of it beyond may go on behind that. Only an end with open space or the
// wall behind it beyond counts as seen.
TEST(MatchingOptions, ObservedEndsNeedSomethingNoCloserBeyondThem)
{
  auto param = short_edges();
  param.observed_ends = true;
  const std::vector<LineSegment2D> edges{{0.5, -0.6, 2.5, -0.6}, {2.5, 0.6, 0.5, 0.6}};
  struct Case
  {
    const char * name;
    double before_right;  // range of the point before the right edge's near end; 0: none
    double after_left;    // range of the point after the left edge's near end; 0: none
    std::size_t expected;
  };
  const Case cases[] = {
    {"open space beyond both", 4.0, 4.0, 1},
    {"a newel a few centimetres closer", 0.72, 0.72, 1},
    {"the right edge starts the scan", 0.0, 4.0, 0},
    {"the left edge ends the scan", 4.0, 0.0, 0},
    {"a person in front of the left end", 4.0, 0.4, 0},
  };
  for (const Case & c : cases) {
    std::vector<Point2D> points;
    if (c.before_right > 0.0) {
      points.emplace_back(c.before_right * std::cos(-0.9), c.before_right * std::sin(-0.9));
    }
    const std::size_t right_first = points.size();
    add_points(points, 0.5, 2.5, -0.6);
    const std::size_t right_last = points.size() - 1;
    const std::size_t left_first = points.size();
    add_points(points, 2.5, 0.5, 0.6);
    const std::size_t left_last = points.size() - 1;
    if (c.after_left > 0.0) {
      points.emplace_back(c.after_left * std::cos(0.9), c.after_left * std::sin(0.9));
    }
    const std::vector<method::SupportRange> supports{
      {right_first, right_last}, {left_first, left_last}};
    const method::ScanSupport scan{points, supports};
    EXPECT_EQ(pairs(edges, param, &scan), c.expected) << c.name;
  }
  // Without the scan behind them, nothing is known to be observed.
  EXPECT_EQ(pairs(edges, param), 0U);
}

/// A 270 degree scan of two skirts 1.2 m apart from x = 0.5 to 3.0, seen from the origin, with
/// Gaussian range noise of \p sigma.
std::vector<Point2D> noisy_entrance(double sigma, std::uint32_t seed)
{
  std::mt19937 rng(seed);
  std::normal_distribution<double> noise(0.0, sigma);
  std::vector<Point2D> points;
  const double step = 0.25 * M_PI / 180.0;
  for (int i = 0; i < 1081; ++i) {
    const double angle = -0.75 * M_PI + step * i;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    if (std::abs(s) < 1e-9) {
      continue;
    }
    const double range = 0.6 / std::abs(s);
    const double x = range * c;
    if (x < 0.5 || x > 3.0) {
      continue;
    }
    const double r = range + noise(rng);
    points.emplace_back(r * c, r * s);
  }
  return points;
}

std::size_t long_segments(const std::vector<LineSegment2D> & segments, double shortest)
{
  std::size_t count = 0;
  for (const auto & segment : segments) {
    count += segment.length() >= shortest ? 1U : 0U;
  }
  return count;
}

// 2 cm of range noise on an edge seen at a shallow angle: the neighbour-gap rule cuts it into
// pieces; adaptive breakpoints and merging keep each skirt whole.
TEST(TolerantExtraction, KeepsNoisySkirtsWhole)
{
  auto param = short_edges();
  param.threshold_split = 0.08;
  param.threshold_split_per_metre = 0.015;
  param.breakpoint_angle = 10.0;
  param.range_noise = 0.02;
  param.merge_angle_sin = 0.1;
  param.merge_gap = 0.4;
  param.merge_residual = 0.03;
  std::size_t whole_tolerant = 0;
  std::size_t whole_neighbour_rule = 0;
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    const auto points = noisy_entrance(0.02, seed);
    std::vector<LineSegment2D> segments;
    method::TolerantExtractor(param).start(points, segments);
    whole_tolerant += long_segments(segments, 2.0);

    tuw::LineSegment2DDetector neighbour_rule;
    neighbour_rule.config_ = {true, 0.08, 0.05, 5, 5};
    segments.clear();
    neighbour_rule.start(points, segments);
    whole_neighbour_rule += long_segments(segments, 2.0);
  }
  EXPECT_EQ(whole_tolerant, 20U);
  EXPECT_LT(whole_neighbour_rule, 5U);
}

TEST(TolerantExtraction, BreaksAtJumpsAndMergesOnlyWhatContinues)
{
  auto param = short_edges();
  param.breakpoint_angle = 10.0;
  param.range_noise = 0.01;
  struct Case
  {
    const char * name;
    double merge_angle_sin;
    double second_y;  // the second piece's line
    double gap;       // along x between the pieces
    std::size_t segments;
  };
  const Case cases[] = {
    {"a gap splits one wall in two", 0.0, 1.0, 0.3, 2},
    {"merging joins them again", 0.1, 1.0, 0.3, 1},
    {"not over a wider gap", 0.1, 1.0, 0.6, 2},
    {"not across a step of 20 cm", 0.1, 1.2, 0.3, 2},
  };
  for (const Case & c : cases) {
    param.merge_angle_sin = c.merge_angle_sin;
    param.merge_gap = 0.4;
    param.merge_residual = 0.03;
    std::vector<Point2D> points;
    add_points(points, 3.0, 1.0, 1.0);
    add_points(points, 1.0 - c.gap, -1.0, c.second_y);
    std::vector<LineSegment2D> segments;
    method::TolerantExtractor(param).start(points, segments);
    EXPECT_EQ(segments.size(), c.segments) << c.name;
    for (const auto & segment : segments) {
      EXPECT_LT(segment.length(), 4.1) << c.name;
    }
  }
  // Lists too short for a segment give none, and nothing is read outside them.
  for (std::size_t n = 0; n < 4; ++n) {
    std::vector<Point2D> points;
    add_points(points, 1.0, 1.0 + 0.02 * static_cast<double>(n), 1.0);
    points.resize(n);
    std::vector<LineSegment2D> segments;
    method::TolerantExtractor(param).start(points, segments);
    EXPECT_TRUE(segments.empty()) << n;
  }
}

// Through the whole detector: the noisy entrance is found with the tolerant extraction only,
// and leaving the short segments unrefitted without markers changes no result.
TEST(TolerantExtraction, TheDetectorFindsTheNoisyEntrance)
{
  auto param = short_edges();
  param.threshold_split = 0.08;
  param.line_feature_length = 2.5;
  param.line_feature_err_precent = 0.2;
  param.nearness_by_closest_point = true;
  auto tolerant = param;
  tolerant.breakpoint_angle = 10.0;
  tolerant.range_noise = 0.02;
  tolerant.threshold_split_per_metre = 0.015;
  tolerant.merge_angle_sin = 0.1;
  tolerant.merge_gap = 0.4;
  tolerant.merge_residual = 0.03;
  method::Brinkfinder plain(std::make_shared<method::BrinkfinderParam>(param));
  method::Brinkfinder noise_tolerant(std::make_shared<method::BrinkfinderParam>(tolerant));
  std::size_t found_plain = 0;
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    const auto points = noisy_entrance(0.02, seed);
    found_plain += plain.run(points, nullptr) ? 1U : 0U;
    const auto markers = std::make_shared<std::vector<visualization_msgs::msg::Marker>>();
    EXPECT_TRUE(noise_tolerant.run(points, markers)) << seed;
    EXPECT_TRUE(noise_tolerant.run(points, nullptr)) << seed;
    EXPECT_EQ(plain.run(points, markers), plain.run(points, nullptr)) << seed;
  }
  EXPECT_LT(found_plain, 3U);
}

TEST(ScanConfirmation, ReportsWhenEnoughOfTheLastScansFoundIt)
{
  struct Case
  {
    std::int32_t required;
    std::int32_t window;
    std::vector<bool> found;
    std::vector<bool> confirmed;
  };
  const Case cases[] = {
    {1, 1, {true, false, true, true}, {true, false, true, true}},
    {2, 3, {true, false, true, false, false, true}, {false, false, true, false, false, false}},
    {3, 3, {true, true, false, true, true, true}, {false, false, false, false, false, true}},
    // Out of range: clamped to 1 <= required <= window <= 64.
    {0, 0, {true, false}, {true, false}},
    {5, 2, {true, true, false}, {false, true, false}},
  };
  for (const Case & c : cases) {
    method::ScanConfirmation confirmation(c.required, c.window);
    for (std::size_t k = 0; k < c.found.size(); ++k) {
      EXPECT_EQ(confirmation.add(c.found[k]), c.confirmed[k])
        << c.required << " of " << c.window << ", scan " << k;
    }
  }
  method::ScanConfirmation long_window(64, 64);
  for (int k = 0; k < 63; ++k) {
    EXPECT_FALSE(long_window.add(true));
  }
  EXPECT_TRUE(long_window.add(true));
  long_window.reset();
  EXPECT_FALSE(long_window.add(true));
}

}  // namespace

namespace
{

// The refit decomposes in place in a buffer it keeps; the fitted lines must be exactly, bit for
// bit, those of a decomposition of a matrix of its own, for runs of every length and position.
TEST(RefitSpeed, LeastSquaresResultsAreExactlyThoseOfAFreshDecomposition)
{
  std::mt19937 rng(17);
  std::normal_distribution<double> noise(0.0, 0.02);
  std::vector<Point2D> points;
  for (int i = 0; i < 3000; ++i) {
    const double t = 0.003 * i;
    points.emplace_back(0.5 + t + noise(rng), 1.0 - 0.3 * t + noise(rng));
  }
  using Design = Eigen::Matrix<double, Eigen::Dynamic, 2>;
  for (const std::size_t first : {0U, 1U, 7U, 100U}) {
    for (const std::size_t count : {2U, 3U, 17U, 64U, 301U, 1081U, 2500U}) {
      const std::size_t last = first + count - 1;
      std::vector<LineSegment2D> segments{LineSegment2D(points[first], points[last])};
      method::WorkBudget search(points.size(), 1000);
      method::WorkBudget rows(points.size(), 1000);
      method::refit_segments(points, segments, search, rows);

      // Runs that go more up than across are fitted as x over y.
      const bool steep = std::abs(points[last].y() - points[first].y()) >
                         std::abs(points[last].x() - points[first].x());
      const auto u = [&](const Point2D & p) { return steep ? p.y() : p.x(); };
      const auto v = [&](const Point2D & p) { return steep ? p.x() : p.y(); };
      Design design(static_cast<Eigen::Index>(count), 2);
      Eigen::VectorXd observed(static_cast<Eigen::Index>(count));
      for (std::size_t n = 0; n < count; ++n) {
        design(static_cast<Eigen::Index>(n), 0) = u(points[first + n]);
        design(static_cast<Eigen::Index>(n), 1) = 1.0;
        observed(static_cast<Eigen::Index>(n)) = v(points[first + n]);
      }
      const Eigen::Vector2d line = Eigen::ColPivHouseholderQR<Design>(design).solve(observed);
      const double k = line(0);
      const double c = line(1);
      const double norm = 1.0 + k * k;
      const double u0 = ((v(points[first]) - c) * k + u(points[first])) / norm;
      const double u1 = ((v(points[last]) - c) * k + u(points[last])) / norm;
      const double x0 = steep ? u0 * k + c : u0;
      const double y0 = steep ? u0 : u0 * k + c;
      const double x1 = steep ? u1 * k + c : u1;
      const double y1 = steep ? u1 : u1 * k + c;
      EXPECT_EQ(segments[0].x0(), x0) << first << " " << count;
      EXPECT_EQ(segments[0].y0(), y0) << first << " " << count;
      EXPECT_EQ(segments[0].x1(), x1) << first << " " << count;
      EXPECT_EQ(segments[0].y1(), y1) << first << " " << count;
    }
  }
}

}  // namespace
