// SPDX-License-Identifier: Apache-2.0

#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "brinkfinder/brinkfinder.hpp"
#include "quorvane/logger.hpp"
#include "tuw_geometry/linesegment2d.hpp"

namespace
{

using Marker = visualization_msgs::msg::Marker;
using MarkerList = std::vector<Marker>;
using tuw::LineSegment2D;
using tuw::Point2D;

/// Points evenly spread from (x0, y0) to (x1, y1), both included, 5 cm apart or closer.
std::vector<Point2D> edge(double x0, double y0, double x1, double y1)
{
  const double length = std::hypot(x1 - x0, y1 - y0);
  const int steps = static_cast<int>(std::ceil(length / 0.05));
  std::vector<Point2D> points;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    points.emplace_back(x0 + t * (x1 - x0), y0 + t * (y1 - y0));
  }
  return points;
}

/// A scan made of separate edges; the jumps between them cut them into separate segments.
std::vector<Point2D> scan(std::initializer_list<std::vector<Point2D>> edges)
{
  std::vector<Point2D> points;
  for (const auto & e : edges) {
    points.insert(points.end(), e.begin(), e.end());
  }
  return points;
}

/// Matching settings for edges of 2 m +-25 %, 0.7 m to 2.5 m apart, one within 1 m.
std::shared_ptr<method::BrinkfinderParam> feature_param()
{
  auto param = std::make_shared<method::BrinkfinderParam>();
  param->line_feature_length = 2.0;
  param->line_feature_err_precent = 0.25;
  param->feature_angle_sin_err = 0.1;
  param->feature_distance_min = 0.7;
  param->feature_distance_max = 2.5;
  param->unsafe_distance = 1.0;
  return param;
}

std::vector<LineSegment2D> segments_of(const Marker & marker)
{
  std::vector<LineSegment2D> segments;
  for (std::size_t i = 0; i + 1 < marker.points.size(); i += 2) {
    segments.emplace_back(
      marker.points[i].x, marker.points[i].y, marker.points[i + 1].x, marker.points[i + 1].y);
  }
  return segments;
}

struct Outcome
{
  bool found;
  MarkerList markers;
};

Outcome detect(
  const std::shared_ptr<method::BrinkfinderParam> & param, const std::vector<Point2D> & points)
{
  method::Brinkfinder detector(param);
  auto markers = std::make_shared<MarkerList>();
  const bool found = detector.run(points, markers);
  return {found, *markers};
}

void expect_same_segment(const LineSegment2D & actual, const LineSegment2D & expected)
{
  EXPECT_EQ(actual.x0(), expected.x0());
  EXPECT_EQ(actual.y0(), expected.y0());
  EXPECT_EQ(actual.x1(), expected.x1());
  EXPECT_EQ(actual.y1(), expected.y1());
}

//        A  ==========   y = 0.5    centre 0.5 m from the sensor
//           (sensor)
//        B  ==========   y = -1.0   1.5 m from A
const auto kEdgeA = edge(-1.0, 0.5, 1.0, 0.5);
const auto kEdgeB = edge(-1.0, -1.0, 1.0, -1.0);

TEST(Brinkfinder, TwoParallelEdgesNearTheSensorAreAFeature)
{
  const Outcome near = detect(feature_param(), scan({kEdgeA, kEdgeB}));
  EXPECT_TRUE(near.found);
  ASSERT_EQ(near.markers.size(), 2U);
  EXPECT_EQ(near.markers[1].points.size(), 4U);

  // The same pair 3 m further away is no feature.
  const Outcome far =
    detect(feature_param(), scan({edge(-1.0, 3.5, 1.0, 3.5), edge(-1.0, 2.0, 1.0, 2.0)}));
  EXPECT_FALSE(far.found);
  EXPECT_EQ(far.markers.size(), 1U);
}

TEST(Brinkfinder, ASingleSuitableEdgeIsNoFeature)
{
  EXPECT_FALSE(detect(feature_param(), kEdgeA).found);
}

TEST(Brinkfinder, EdgesThatFailOneTestAreNoFeature)
{
  struct Case
  {
    const char * name;
    std::vector<Point2D> second_edge;
  };
  const Case cases[] = {
    {"too short", edge(-0.6, -1.0, 0.6, -1.0)},
    {"too long", edge(-1.5, -1.0, 1.5, -1.0)},
    {"not parallel", edge(-1.0, -1.3, 1.0, -0.7)},
    {"too close", edge(-1.0, 0.0, 1.0, 0.0)},
    {"too far apart", edge(-1.0, -2.2, 1.0, -2.2)},
  };
  for (const Case & c : cases) {
    EXPECT_FALSE(detect(feature_param(), scan({kEdgeA, c.second_edge})).found) << c.name;
  }
}

// Every bound is inclusive: a value exactly on it passes, the next double beyond fails. The
// measured values are taken from the refitted segments that the segment marker reports.
TEST(Brinkfinder, EveryBoundIsInclusive)
{
  const auto points = scan({kEdgeA, kEdgeB});
  const Outcome seen = detect(feature_param(), points);
  ASSERT_TRUE(seen.found);
  const auto segments = segments_of(seen.markers.at(0));
  ASSERT_EQ(segments.size(), 2U);
  const LineSegment2D & a = segments[0];
  const LineSegment2D & b = segments[1];
  const double sine =
    std::abs((a.x0() - a.x1()) * (b.y0() - b.y1()) - (b.x0() - b.x1()) * (a.y0() - a.y1())) /
    a.length() / b.length();
  const double spacing = a.pc().distanceTo(b.pc());
  const double nearest = std::min(a.pc().radius(), b.pc().radius());
  const double inf = std::numeric_limits<double>::infinity();

  using Param = method::BrinkfinderParam;
  struct Bound
  {
    const char * name;
    double Param::*field;
    double value;
    double outside;  // direction that makes the bound reject
  };
  const double longest = std::max(a.length(), b.length());
  const double shortest = std::min(a.length(), b.length());
  const Bound bounds[] = {
    {"sine", &Param::feature_angle_sin_err, sine, -inf},
    {"spacing min", &Param::feature_distance_min, spacing, inf},
    {"spacing max", &Param::feature_distance_max, spacing, -inf},
    {"unsafe distance", &Param::unsafe_distance, nearest, -inf},
  };
  for (const Bound & bound : bounds) {
    auto param = feature_param();
    (*param).*bound.field = bound.value;
    EXPECT_TRUE(detect(param, points).found) << bound.name;
    (*param).*bound.field = std::nextafter(bound.value, bound.outside);
    EXPECT_FALSE(detect(param, points).found) << bound.name;
  }

  // Length, with tolerances that make the products exact: the shorter edge sits exactly on
  // (1 - 0.5) * L, the longer one exactly on (1 + 1) * L.
  auto param = feature_param();
  param->line_feature_err_precent = 0.5;
  param->line_feature_length = 2.0 * shortest;
  EXPECT_TRUE(detect(param, points).found) << "length min";
  param->line_feature_length = 2.0 * std::nextafter(shortest, inf);
  EXPECT_FALSE(detect(param, points).found) << "length min";
  param->line_feature_err_precent = 1.0;
  param->line_feature_length = longest / 2.0;
  EXPECT_TRUE(detect(param, points).found) << "length max";
  param->line_feature_length = std::nextafter(longest, -inf) / 2.0;
  EXPECT_FALSE(detect(param, points).found) << "length max";
}

//   A =========   y =  0.5   pairs (A, B) and (B, C): A takes its first partner only,
//   B =========   y = -0.5   and B can be the second of one pair and the first of the next
//   C =========   y = -1.5
TEST(Brinkfinder, EachEdgePairsWithItsFirstPartner)
{
  const auto a = edge(-1.0, 0.5, 1.0, 0.5);
  const auto b = edge(-1.0, -0.5, 1.0, -0.5);
  const auto c = edge(-1.0, -1.5, 1.0, -1.5);
  const Outcome all_match = detect(feature_param(), scan({a, b, c}));
  ASSERT_TRUE(all_match.found);
  ASSERT_EQ(all_match.markers.size(), 2U);
  const auto segments = segments_of(all_match.markers[0]);
  const auto pairs = segments_of(all_match.markers[1]);
  ASSERT_EQ(segments.size(), 3U);
  ASSERT_EQ(pairs.size(), 4U);  // (A, B) then (B, C): B listed twice, not (A, C)
  expect_same_segment(pairs[0], segments[0]);
  expect_same_segment(pairs[1], segments[1]);
  expect_same_segment(pairs[2], segments[1]);
  expect_same_segment(pairs[3], segments[2]);

  //   A =========   y =  0.5   A is too close to B (0.5 m) but matches C, B matches C:
  //   B =========   y =  0.0   pairs (A, C) and (B, C)
  //   C =========   y = -1.0
  const auto b_close = edge(-1.0, 0.0, 1.0, 0.0);
  const auto c_far = edge(-1.0, -1.0, 1.0, -1.0);
  const Outcome skip = detect(feature_param(), scan({a, b_close, c_far}));
  ASSERT_TRUE(skip.found);
  const auto skip_segments = segments_of(skip.markers.at(0));
  const auto skip_pairs = segments_of(skip.markers.at(1));
  ASSERT_EQ(skip_pairs.size(), 4U);
  expect_same_segment(skip_pairs[0], skip_segments[0]);
  expect_same_segment(skip_pairs[1], skip_segments[2]);
  expect_same_segment(skip_pairs[2], skip_segments[1]);
  expect_same_segment(skip_pairs[3], skip_segments[2]);
}

// Suitable segments move to the front by swapping; the others stay in the list behind them.
//   extracted:   s1 (short)   A   s2 (short)   B
//   afterwards:  A   B   s2   s1
TEST(Brinkfinder, LengthFilterReordersButKeepsEverySegment)
{
  const auto s1 = edge(3.0, 3.0, 3.0, 4.0);
  const auto s2 = edge(-3.0, 3.0, -3.0, 4.0);
  const Outcome seen = detect(feature_param(), scan({s1, kEdgeA, s2, kEdgeB}));
  EXPECT_TRUE(seen.found);
  const auto segments = segments_of(seen.markers.at(0));
  ASSERT_EQ(segments.size(), 4U);
  EXPECT_NEAR(segments[0].pc().y(), 0.5, 1e-9);
  EXPECT_NEAR(segments[1].pc().y(), -1.0, 1e-9);
  EXPECT_NEAR(segments[2].pc().x(), -3.0, 1e-9);
  EXPECT_NEAR(segments[3].pc().x(), 3.0, 1e-9);
}

TEST(Brinkfinder, MarkerContents)
{
  auto markers = std::make_shared<MarkerList>();
  Marker earlier;
  earlier.ns = "someone else";
  markers->push_back(earlier);
  method::Brinkfinder detector(feature_param());
  ASSERT_TRUE(detector.run(scan({kEdgeA, kEdgeB}), markers));
  ASSERT_EQ(markers->size(), 3U);
  EXPECT_EQ((*markers)[0].ns, "someone else");

  struct Expected
  {
    int id;
    double width;
    float red;
    float green;
    std::size_t points;
  };
  const Expected expected[] = {
    {1, 0.02, 184.0F / 255.0F, 245.0F / 255.0F, 4},
    {0, 0.05, 245.0F / 255.0F, 61.0F / 255.0F, 4},
  };
  for (std::size_t i = 0; i < 2; ++i) {
    const Marker & m = (*markers)[i + 1];
    const Expected & e = expected[i];
    EXPECT_EQ(m.ns, "safe_guardian");
    EXPECT_EQ(m.id, e.id);
    EXPECT_EQ(m.type, Marker::LINE_LIST);
    EXPECT_EQ(m.action, Marker::ADD);
    EXPECT_EQ(m.scale.x, e.width);
    EXPECT_EQ(m.scale.y, 0.0);
    EXPECT_EQ(m.scale.z, 0.0);
    EXPECT_EQ(m.color.r, e.red);
    EXPECT_EQ(m.color.g, e.green);
    EXPECT_EQ(m.color.b, 0.0F);
    EXPECT_EQ(m.color.a, 1.0F);
    EXPECT_EQ(m.header.frame_id, "");
    EXPECT_EQ(m.header.stamp.sec, 0);
    EXPECT_EQ(m.pose.orientation.w, 1.0);
    EXPECT_EQ(m.pose.position.x, 0.0);
    EXPECT_FALSE(m.frame_locked);
    EXPECT_TRUE(m.colors.empty());
    ASSERT_EQ(m.points.size(), e.points);
    for (const auto & p : m.points) {
      EXPECT_EQ(p.z, 0.0);
    }
  }
  EXPECT_FLOAT_EQ((*markers)[1].color.r, 0.72156864F);
  EXPECT_FLOAT_EQ((*markers)[2].color.g, 0.23921569F);
}

TEST(Brinkfinder, WithoutMarkersTheResultIsTheSame)
{
  const std::vector<Point2D> fixtures[] = {
    {}, kEdgeA, scan({kEdgeA, kEdgeB}), scan({kEdgeA, edge(-1.0, 0.0, 1.0, 0.0)})};
  for (const auto & points : fixtures) {
    method::Brinkfinder detector(feature_param());
    EXPECT_EQ(detector.run(points, nullptr), detect(feature_param(), points).found);
  }
}

TEST(Brinkfinder, EmptyScanGivesOneEmptySegmentMarker)
{
  const Outcome seen = detect(feature_param(), {});
  EXPECT_FALSE(seen.found);
  ASSERT_EQ(seen.markers.size(), 1U);
  EXPECT_EQ(seen.markers[0].id, 1);
  EXPECT_TRUE(seen.markers[0].points.empty());
}

TEST(Brinkfinder, DefaultRecordLetsNoEdgeThrough)
{
  const Outcome seen = detect(std::make_shared<method::BrinkfinderParam>(), scan({kEdgeA, kEdgeB}));
  EXPECT_FALSE(seen.found);
  EXPECT_EQ(seen.markers.at(0).points.size(), 4U);
}

TEST(Brinkfinder, ExtractionSettingsAreTakenAtConstruction)
{
  auto param = feature_param();
  method::Brinkfinder detector(param);
  // Far stricter extraction after construction would drop every edge; it must not apply.
  param->min_points_per_unit = 1000;
  param->min_length = 100.0;
  EXPECT_TRUE(detector.run(scan({kEdgeA, kEdgeB}), nullptr));
}

TEST(Brinkfinder, MatchingSettingsAreReadAtEveryRun)
{
  auto param = feature_param();
  method::Brinkfinder detector(param);
  const auto points = scan({kEdgeA, kEdgeB});
  EXPECT_TRUE(detector.run(points, nullptr));
  param->unsafe_distance = 0.4;
  EXPECT_FALSE(detector.run(points, nullptr));
  param->unsafe_distance = 0.6;
  EXPECT_TRUE(detector.run(points, nullptr));
}

TEST(Brinkfinder, RefitPutsEndpointsOnTheFittedLine)
{
  // A noisy horizontal edge and a vertical one: both end up on their lines, full length.
  std::vector<Point2D> noisy = edge(-1.0, 0.5, 1.0, 0.5);
  for (std::size_t i = 0; i < noisy.size(); ++i) {
    noisy[i].y() += (i % 2 == 0 ? 0.004 : -0.004);
  }
  const auto vertical = edge(2.0, -1.0, 2.0, 1.0);
  const Outcome seen = detect(feature_param(), scan({noisy, vertical}));
  const auto segments = segments_of(seen.markers.at(0));
  ASSERT_EQ(segments.size(), 2U);
  // The endpoints were the extremes of a zig-zag; the fit runs through its middle.
  const LineSegment2D & h = segments[0];
  EXPECT_NEAR(h.y0(), 0.5, 5e-4);
  EXPECT_NEAR(h.y1(), 0.5, 5e-4);
  EXPECT_NEAR(h.x0(), -1.0, 1e-3);
  EXPECT_NEAR(h.x1(), 1.0, 1e-3);
  const LineSegment2D & v = segments[1];
  EXPECT_NEAR(v.x0(), 2.0, 1e-9);
  EXPECT_NEAR(v.x1(), 2.0, 1e-9);
  EXPECT_NEAR(v.y0(), -1.0, 1e-9);
  EXPECT_NEAR(v.y1(), 1.0, 1e-9);
}

// A run that starts on a NaN point gives a segment from that point, which no endpoint search
// can find again. The segment is kept as extracted, and no point outside the list is touched.
TEST(Brinkfinder, SegmentWithoutSupportKeepsItsEndpoints)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<Point2D> points{Point2D(nan, nan)};
  points.insert(points.end(), kEdgeA.begin(), kEdgeA.end());
  const Outcome seen = detect(feature_param(), points);
  EXPECT_FALSE(seen.found);
  const auto segments = segments_of(seen.markers.at(0));
  ASSERT_EQ(segments.size(), 1U);
  EXPECT_TRUE(std::isnan(segments[0].x0()));
  EXPECT_EQ(segments[0].x1(), points.back().x());
  EXPECT_EQ(segments[0].y1(), points.back().y());
}

/// Collects the lines the detector logs, with their levels and source locations.
class CaptureSink : public spdlog::sinks::base_sink<std::mutex>
{
public:
  struct Line
  {
    spdlog::level::level_enum level;
    std::string text;
    std::string file;
    std::string function;
  };
  std::vector<Line> lines;

protected:
  void sink_it_(const spdlog::details::log_msg & msg) override
  {
    lines.push_back(
      {msg.level,
       std::string(msg.payload.data(), msg.payload.size()),
       msg.source.filename ? msg.source.filename : "",
       msg.source.funcname ? msg.source.funcname : ""});
  }
  void flush_() override
  {
  }
};

class BrinkfinderLog : public ::testing::Test
{
protected:
  void SetUp() override
  {
    auto & logger = quorvane::Logger::Instance();
    saved_level_ = logger.level_;
    logger.level_ = spdlog::level::debug;
    logger.logger_->set_level(spdlog::level::debug);
    logger.logger_->sinks().push_back(sink_);
  }

  void TearDown() override
  {
    auto & logger = quorvane::Logger::Instance();
    logger.logger_->sinks().pop_back();
    logger.level_ = saved_level_;
    logger.logger_->set_level(static_cast<spdlog::level::level_enum>(saved_level_));
  }

  /// The message of each captured line, without its number and tag.
  std::vector<std::string> messages() const
  {
    std::vector<std::string> result;
    for (const auto & line : sink_->lines) {
      result.push_back(line.text.substr(line.text.find("] ") + 2));
    }
    return result;
  }

  std::shared_ptr<CaptureSink> sink_ = std::make_shared<CaptureSink>();
  int saved_level_{};
};

TEST_F(BrinkfinderLog, CountsAreLoggedAtDebugLevelFromRun)
{
  method::Brinkfinder detector(feature_param());
  const auto s1 = edge(3.0, 3.0, 3.0, 4.0);
  EXPECT_TRUE(detector.run(scan({s1, kEdgeA, kEdgeB}), nullptr));
  EXPECT_FALSE(detector.run({}, nullptr));
  const std::vector<std::string> expected = {
    "detected_segments lens 3.",
    "detected_segments suit lens 2.",
    "find_features lens 1.",
    "detected_segments lens 0.",
    "detected_segments suit lens 0.",
    "find_features lens 0."};
  EXPECT_EQ(messages(), expected);
  for (const auto & line : sink_->lines) {
    EXPECT_EQ(line.level, spdlog::level::debug);
    EXPECT_NE(line.text.find(" [DEBUG] "), std::string::npos) << line.text;
    EXPECT_EQ(line.file, "./src/brinkfinder.cpp");
    EXPECT_EQ(line.function, "run");
  }
}

/// Beam k at angle k * pi / 2, the range falling linearly from 9.9 m to 0.05 m: a square spiral
/// in beam order whose every split peels off a single point.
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

// A crafted part of a scan costs a bounded amount of work and blinds the detector only to
// itself: the edges around it still make a feature, and the warning is throttled.
TEST_F(BrinkfinderLog, TooComplexScanIsMatchedOnWhatWasFoundWithAThrottledWarning)
{
  method::Brinkfinder detector(feature_param());
  const auto points = scan({kEdgeA, peeling_spiral(3000), kEdgeB});
  EXPECT_TRUE(detector.run(points, nullptr));
  EXPECT_TRUE(detector.run(points, nullptr));
  std::vector<std::string> warnings;
  for (const auto & line : sink_->lines) {
    if (line.level == spdlog::level::warn) {
      warnings.push_back(line.text.substr(line.text.find("] ") + 2));
    }
  }
  const std::vector<std::string> expected = {
    "Brinkfinder scan of " + std::to_string(points.size()) +
    " points is too complex: line extraction stopped at its work bound, only what was found "
    "before counts (0 such scans since the last warning)."};
  EXPECT_EQ(warnings, expected);
}

TEST_F(BrinkfinderLog, DetectorWithoutRecordRefusesToRun)
{
  method::Brinkfinder detector(nullptr);
  auto markers = std::make_shared<MarkerList>(1);
  EXPECT_FALSE(detector.run(scan({kEdgeA, kEdgeB}), markers));
  EXPECT_EQ(markers->size(), 1U);
  ASSERT_EQ(sink_->lines.size(), 1U);
  EXPECT_EQ(sink_->lines[0].level, spdlog::level::err);
  EXPECT_EQ(messages()[0], "Brinkfinder init fail.");
  EXPECT_EQ(sink_->lines[0].file, "./src/brinkfinder.cpp");
}

}  // namespace
