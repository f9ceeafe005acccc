// SPDX-License-Identifier: Apache-2.0

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <utility>
#include <vector>

#include "tuw_geometry/linesegment2d_detector.hpp"

namespace
{

using tuw::LineSegment2D;
using tuw::LineSegment2DDetector;
using tuw::LineSegment2DDetectorParameter;
using tuw::Point2D;

std::vector<LineSegment2D> extract(
  const std::vector<Point2D> & points, const LineSegment2DDetectorParameter & config = {})
{
  LineSegment2DDetector detector;
  detector.config_ = config;
  // A copy without spare capacity: AddressSanitizer then reports any read past the last point.
  const std::vector<Point2D> exact(points.begin(), points.end());
  std::vector<LineSegment2D> segments;
  detector.start(exact, segments);
  return segments;
}

/// `count` points from (x0, y0) on, `step` apart along x.
std::vector<Point2D> row(double x0, double y0, int count, double step)
{
  std::vector<Point2D> points;
  points.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    points.emplace_back(x0 + i * step, y0);
  }
  return points;
}

std::vector<Point2D> concat(std::vector<Point2D> a, const std::vector<Point2D> & b)
{
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

void expect_segment(const LineSegment2D & s, const Point2D & p0, const Point2D & p1)
{
  EXPECT_EQ(s.x0(), p0.x());
  EXPECT_EQ(s.y0(), p0.y());
  EXPECT_EQ(s.x1(), p1.x());
  EXPECT_EQ(s.y1(), p1.y());
}

TEST(LineSegment2DDetector, DefaultConfiguration)
{
  const LineSegment2DDetector detector;
  EXPECT_TRUE(detector.config_.threshold_split_neighbor);
  EXPECT_EQ(detector.config_.threshold_split, 0.05);
  EXPECT_EQ(detector.config_.min_length, 0.1);
  EXPECT_EQ(detector.config_.min_points_per_line, 20);
  EXPECT_EQ(detector.config_.min_points_per_unit, 10);
}

TEST(LineSegment2DDetector, ShortListsNeverReadPastTheEnd)
{
  for (const bool split_neighbor : {true, false}) {
    LineSegment2DDetectorParameter config;
    config.threshold_split_neighbor = split_neighbor;
    for (int count = 0; count <= 2; ++count) {
      EXPECT_TRUE(extract(row(0.0, 0.0, count, 0.1), config).empty()) << count;
    }
    // Three points reaching the end of the list form a run: 0.2 m with 2 + 2 support.
    const auto three = row(0.0, 0.0, 3, 0.1);
    const auto segments3 = extract(three, config);
    ASSERT_EQ(segments3.size(), 1U);
    expect_segment(segments3[0], three[0], three[2]);

    const auto four = row(0.0, 0.0, 4, 0.1);
    const auto segments4 = extract(four, config);
    ASSERT_EQ(segments4.size(), 1U);
    expect_segment(segments4[0], four[0], four[3]);
  }
}

TEST(LineSegment2DDetector, StartAppendsAndReturnsTheGivenVector)
{
  LineSegment2DDetector detector;
  std::vector<LineSegment2D> segments{LineSegment2D(9.0, 9.0, 9.0, 8.0)};
  const auto points = row(0.0, 0.0, 5, 0.1);
  std::vector<LineSegment2D> & result = detector.start(points, segments);
  EXPECT_EQ(&result, &segments);
  ASSERT_EQ(segments.size(), 2U);
  EXPECT_EQ(segments[0].x0(), 9.0);
  expect_segment(segments[1], points[0], points[4]);
  // No state leaks into the next call.
  detector.start(points, segments);
  EXPECT_EQ(segments.size(), 3U);
}

//   o o o o    (jump)    o o o      a run cut at a gap needs four points,
//   0 1 2 3              4 5 6      one that reaches the end three
TEST(LineSegment2DDetector, RunsAreCutWhereTheNeighbourGapJumps)
{
  const auto points = concat(row(0.0, 0.0, 4, 0.1), row(1.0, 0.0, 3, 0.1));
  const auto segments = extract(points);
  ASSERT_EQ(segments.size(), 2U);
  expect_segment(segments[0], points[0], points[3]);
  expect_segment(segments[1], points[4], points[6]);

  // Three points before the jump are too few: only the tail survives.
  const auto short_head = concat(row(0.0, 0.0, 3, 0.1), row(1.0, 0.0, 3, 0.1));
  const auto tail_only = extract(short_head);
  ASSERT_EQ(tail_only.size(), 1U);
  expect_segment(tail_only[0], short_head[3], short_head[5]);

  // Two points left after the jump are too few for a run of their own.
  const auto short_tail = concat(row(0.0, 0.0, 4, 0.1), row(1.0, 0.0, 2, 0.1));
  const auto head_only = extract(short_tail);
  ASSERT_EQ(head_only.size(), 1U);
  expect_segment(head_only[0], short_tail[0], short_tail[3]);
}

TEST(LineSegment2DDetector, TheGapAfterTheFirstPointIsNotTested)
{
  // A far first point still belongs to the run; the chord from it stays straight here.
  const auto points = concat(row(-1.0, 0.0, 1, 0.1), row(0.0, 0.0, 4, 0.1));
  LineSegment2DDetectorParameter config;
  config.min_points_per_unit = 1;
  const auto segments = extract(points, config);
  ASSERT_EQ(segments.size(), 1U);
  expect_segment(segments[0], points[0], points[4]);
}

TEST(LineSegment2DDetector, GapsDoNotCutWhenNeighbourSplittingIsOff)
{
  const auto points = concat(row(0.0, 0.0, 4, 0.1), row(1.0, 0.0, 3, 0.1));
  LineSegment2DDetectorParameter config;
  config.threshold_split_neighbor = false;
  config.min_points_per_unit = 1;
  const auto segments = extract(points, config);
  ASSERT_EQ(segments.size(), 1U);
  expect_segment(segments[0], points[0], points[6]);
}

//  o                          o   an L of two arms of 30 points: split at the corner,
//  |                          |   both arms kept in scan order, the corner shared
//  o--o--o--o--o   gives      o   o--o--o--o--o
TEST(LineSegment2DDetector, RunIsSplitAtTheFarthestPoint)
{
  std::vector<Point2D> points;
  for (int i = 30; i > 0; --i) {
    points.emplace_back(0.0, i * 0.05);
  }
  for (int i = 0; i <= 30; ++i) {
    points.emplace_back(i * 0.05, 0.0);
  }
  const auto segments = extract(points);
  ASSERT_EQ(segments.size(), 2U);
  expect_segment(segments[0], points.front(), points[30]);
  expect_segment(segments[1], points[30], points.back());

  // Arms no longer than min_points_per_line are dropped instead of being split again.
  LineSegment2DDetectorParameter config;
  config.min_points_per_line = 30;
  EXPECT_TRUE(extract(points, config).empty());
}

TEST(LineSegment2DDetector, SparseOrShortSegmentsAreDropped)
{
  const auto sparse = row(0.0, 0.0, 4, 1.0);  // 3 m with a support of 5
  EXPECT_TRUE(extract(sparse).empty());
  LineSegment2DDetectorParameter lenient;
  lenient.min_points_per_unit = 1;
  EXPECT_EQ(extract(sparse, lenient).size(), 1U);

  const auto tiny = row(0.0, 0.0, 4, 0.01);  // 3 cm
  EXPECT_TRUE(extract(tiny).empty());
  lenient.min_length = 0.03;
  EXPECT_EQ(extract(tiny, lenient).size(), 1U);
}

TEST(LineSegment2DDetector, CoincidentPoints)
{
  const std::vector<Point2D> same(6, Point2D(1.0, 2.0));
  EXPECT_TRUE(extract(same).empty());
  // Without a length limit a zero-length segment is reported, not a division fault.
  LineSegment2DDetectorParameter config;
  config.min_length = 0.0;
  const auto segments = extract(same, config);
  ASSERT_EQ(segments.size(), 1U);
  EXPECT_EQ(segments[0].length(), 0.0);

  // A zero gap makes the running threshold zero, so the next real gap cuts the run; the three
  // points before the cut are too few to keep.
  //   o   oo   o   o   o   o   o
  //   0   1 2  3 ...           7
  const auto doubled = concat(row(0.0, 0.0, 2, 0.1), row(0.1, 0.0, 6, 0.1));
  ASSERT_EQ(doubled[1].distanceTo(doubled[2]), 0.0);
  const auto after_cut = extract(doubled);
  ASSERT_EQ(after_cut.size(), 1U);
  expect_segment(after_cut[0], doubled[3], doubled.back());
}

TEST(LineSegment2DDetector, DegenerateSettingsTerminate)
{
  std::vector<Point2D> points = row(0.0, 0.0, 50, 0.05);
  points[20] = Point2D(points[20].x(), 0.3);
  LineSegment2DDetectorParameter config;
  config.threshold_split = -1.0;
  config.min_points_per_line = -5;
  config.min_length = 0.0;
  config.min_points_per_unit = 0;
  EXPECT_TRUE(extract(points, config).empty());
}

// A slow transcription of the extractor's rules with checked element access, to compare with.
class ReferenceExtractor
{
public:
  explicit ReferenceExtractor(const LineSegment2DDetectorParameter & config) : config_(config)
  {
  }

  std::vector<LineSegment2D> run(const std::vector<Point2D> & points)
  {
    std::vector<LineSegment2D> segments;
    for (const auto & [first, last] : runs(points)) {
      split(points, first, last, segments);
    }
    return segments;
  }

private:
  std::vector<std::pair<long, long>> runs(const std::vector<Point2D> & points) const
  {
    const long n = static_cast<long>(points.size());
    std::vector<std::pair<long, long>> result;
    if (!config_.threshold_split_neighbor) {
      if (n >= 3) {
        result.emplace_back(0, n - 1);
      }
      return result;
    }
    long first = 0;
    while (first < n) {
      long last = n - 1;
      bool cut = false;
      float threshold = 0.0F;
      for (long k = first + 1; k + 1 < n; ++k) {
        const auto gap = static_cast<float>(points.at(k).distanceTo(points.at(k + 1)));
        if (k == first + 1) {
          threshold = 4.0F * gap;
        }
        if (gap > threshold) {
          last = k;
          cut = true;
          break;
        }
        threshold = 4.0F * gap;
      }
      if (last - first + 1 >= (cut ? 4 : 3)) {
        result.emplace_back(first, last);
      }
      first = last + 1;
    }
    return result;
  }

  void split(
    const std::vector<Point2D> & points,
    long i0,
    long i1,
    std::vector<LineSegment2D> & segments) const
  {
    const LineSegment2D chord(points.at(i0), points.at(i1));
    double d_max = 0.0;
    long i_max = i0;
    for (long i = i0; i < i1; ++i) {
      if (chord.distanceTo(points.at(i)) > d_max) {
        d_max = chord.distanceTo(points.at(i));
        i_max = i;
      }
    }
    if (d_max > config_.threshold_split) {
      if (i0 + config_.min_points_per_line < i_max) {
        split(points, i0, i_max, segments);
      }
      if (i_max + config_.min_points_per_line < i1) {
        split(points, i_max, i1, segments);
      }
    } else if (
      chord.length() >= config_.min_length &&
      static_cast<double>(i1 - i0 + 2) / chord.length() >= config_.min_points_per_unit) {
      segments.push_back(chord);
    }
  }

  LineSegment2DDetectorParameter config_;
};

/// Scan-like polylines: straight pieces with noise, jumps between them, some repeated points.
std::vector<Point2D> random_polyline(std::mt19937 & rng)
{
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::normal_distribution<double> noise(0.0, 0.003);
  std::vector<Point2D> points;
  double x = 0.0;
  double y = 0.0;
  const int pieces = 1 + static_cast<int>(unit(rng) * 6);
  for (int p = 0; p < pieces; ++p) {
    const double heading = unit(rng) * 2.0 * M_PI;
    const double step = 0.005 + unit(rng) * 0.08;
    const int count = static_cast<int>(unit(rng) * 80);
    for (int i = 0; i < count; ++i) {
      x += std::cos(heading) * step;
      y += std::sin(heading) * step;
      points.emplace_back(x + noise(rng), y + noise(rng));
      if (unit(rng) < 0.02) {
        points.push_back(points.back());
      }
    }
    if (unit(rng) < 0.5) {
      x += (unit(rng) - 0.5) * 4.0;
      y += (unit(rng) - 0.5) * 4.0;
    }
  }
  return points;
}

TEST(LineSegment2DDetector, MatchesTheReferenceOnRandomPolylines)
{
  std::mt19937 rng(20240611);
  std::vector<LineSegment2DDetectorParameter> configs;
  for (const bool neighbor : {true, false}) {
    for (const double threshold_split : {0.01, 0.05}) {
      for (const double min_length : {0.0, 0.1}) {
        for (const int per_line : {0, 5, 20}) {
          for (const int per_unit : {0, 5, 10}) {
            configs.push_back({neighbor, threshold_split, min_length, per_line, per_unit});
          }
        }
      }
    }
  }
  std::size_t compared_segments = 0;
  for (int trial = 0; trial < 60; ++trial) {
    const auto points = random_polyline(rng);
    for (const auto & config : configs) {
      const auto expected = ReferenceExtractor(config).run(points);
      const auto actual = extract(points, config);
      ASSERT_EQ(actual.size(), expected.size()) << "trial " << trial;
      for (std::size_t i = 0; i < actual.size(); ++i) {
        expect_segment(actual[i], expected[i].p0(), expected[i].p1());
      }
      compared_segments += actual.size();
    }
  }
  EXPECT_GT(compared_segments, 1000U);  // the polylines do produce segments
}

// The split finds its farthest point on squared distances; where several points are equally far
// (lattice points, symmetric zigzags, scaled copies whose squares round apart but share a root)
// the first one must still win, as with the distances themselves.
TEST(LineSegment2DDetector, MatchesTheReferenceWhereDistancesTie)
{
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> offset(-3, 3);
  std::uniform_real_distribution<double> scale(0.01, 3.0);
  std::size_t compared_segments = 0;
  for (int trial = 0; trial < 200; ++trial) {
    const double unit = trial % 2 == 0 ? 0.01 : scale(rng) / 97.0;
    std::vector<Point2D> points;
    points.reserve(120);
    for (int i = 0; i < 120; ++i) {
      points.emplace_back(unit * i, unit * offset(rng));
    }
    for (const double threshold_split : {0.0, 0.015, 0.025}) {
      const LineSegment2DDetectorParameter config{false, threshold_split, 0.0, 2, 0};
      const auto expected = ReferenceExtractor(config).run(points);
      const auto actual = extract(points, config);
      ASSERT_EQ(actual.size(), expected.size()) << "trial " << trial;
      for (std::size_t i = 0; i < actual.size(); ++i) {
        expect_segment(actual[i], expected[i].p0(), expected[i].p1());
      }
      compared_segments += actual.size();
    }
  }
  EXPECT_GT(compared_segments, 1000U);
}

/// Beam k at angle k * pi / 2 (single precision, as scans are converted), the range falling
/// linearly from 9.9 m to 0.05 m: a square spiral in beam order that stays one connected run and
/// whose every split peels off a single point.
std::vector<Point2D> peeling_spiral(int count)
{
  std::vector<Point2D> points;
  for (int k = 0; k < count; ++k) {
    const double angle = static_cast<float>(k) * 1.5707964F;
    const double range = 9.9 - (9.9 - 0.05) * k / (count - 1);
    points.emplace_back(std::cos(angle) * range, range * std::sin(angle));
  }
  return points;
}

// Unbounded, the split of this spiral measures about n * n / 2 distances (2 * 10^8 here); the
// runs of real scans need at most 16 per point.
TEST(LineSegment2DDetector, SplitWorkStaysWithinItsBoundOnAPeelingSpiral)
{
  constexpr std::size_t kMostWorkPerPoint = 24;
  const auto points = peeling_spiral(20000);
  LineSegment2DDetectorParameter guardian_defaults{true, 0.01, 0.05, 5, 5};
  for (const auto & config : {guardian_defaults, LineSegment2DDetectorParameter{}}) {
    LineSegment2DDetector detector;
    detector.config_ = config;
    std::vector<LineSegment2D> segments;
    detector.start(points, segments);
    EXPECT_LE(detector.split_work(), kMostWorkPerPoint * points.size());
    EXPECT_EQ(detector.runs_cut_short(), 1U);
  }
}

// A cut run keeps the segments that the unbounded split yields first, and the runs after it are
// split as usual, so what is found is always a part of what the whole scan would give.
TEST(LineSegment2DDetector, ACutRunKeepsItsLeadingSegmentsAndLaterRunsAreSplit)
{
  LineSegment2DDetectorParameter config{false, 0.01, 0.05, 5, 5};
  // Walls before and after the spiral within one run (neighbour splitting off).
  const auto walls = concat(row(20.0, 0.0, 60, 0.02), row(20.0, 3.0, 60, 0.02));
  const auto one_run = concat(concat(walls, peeling_spiral(600)), row(20.0, -3.0, 60, 0.02));
  const auto expected = ReferenceExtractor(config).run(one_run);
  LineSegment2DDetector detector;
  detector.config_ = config;
  std::vector<LineSegment2D> segments;
  detector.start(one_run, segments);
  EXPECT_EQ(detector.runs_cut_short(), 1U);
  ASSERT_GE(segments.size(), 2U) << "the walls come before the cut";
  ASSERT_LT(segments.size(), expected.size()) << "the last wall falls after the cut";
  for (std::size_t i = 0; i < segments.size(); ++i) {
    expect_segment(segments[i], expected[i].p0(), expected[i].p1());
  }

  // Split at gaps: the spiral is a run of its own and a wall after it is still found.
  config.threshold_split_neighbor = true;
  const auto wall = row(30.0, 0.0, 60, 0.02);
  const auto runs = concat(peeling_spiral(600), wall);
  segments.clear();
  detector.config_ = config;
  detector.start(runs, segments);
  EXPECT_EQ(detector.runs_cut_short(), 1U);
  ASSERT_FALSE(segments.empty());
  expect_segment(segments.back(), wall.front(), wall.back());

  // Normal input is never cut, and the counts start afresh with every call.
  segments.clear();
  detector.start(wall, segments);
  EXPECT_EQ(detector.runs_cut_short(), 0U);
  EXPECT_EQ(detector.split_work(), wall.size() - 1);
}

}  // namespace
