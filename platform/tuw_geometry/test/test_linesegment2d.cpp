// SPDX-License-Identifier: Apache-2.0

#include <gtest/gtest.h>

#include <cmath>

#include "tuw_geometry/linesegment2d.hpp"

namespace
{

using tuw::LineSegment2D;
using tuw::Point2D;

TEST(LineSegment2D, EndpointsLengthAndCentre)
{
  const LineSegment2D s(Point2D(1.0, 1.0), Point2D(4.0, 5.0));
  EXPECT_EQ(s.x0(), 1.0);
  EXPECT_EQ(s.y0(), 1.0);
  EXPECT_EQ(s.x1(), 4.0);
  EXPECT_EQ(s.y1(), 5.0);
  EXPECT_DOUBLE_EQ(s.length(), 5.0);
  EXPECT_DOUBLE_EQ(s.pc().x(), 2.5);
  EXPECT_DOUBLE_EQ(s.pc().y(), 3.0);
}

TEST(LineSegment2D, SetReplacesBothEndpointsKeepingDirection)
{
  LineSegment2D s(0.0, 0.0, 1.0, 0.0);
  const LineSegment2D copy = s;
  s.set(5.0, 6.0, -1.0, -2.0);
  EXPECT_EQ(s.p0().x(), 5.0);
  EXPECT_EQ(s.p0().y(), 6.0);
  EXPECT_EQ(s.p1().x(), -1.0);
  EXPECT_EQ(s.p1().y(), -2.0);
  EXPECT_EQ(copy.x1(), 1.0);  // copies are independent
}

//        p (u < 0)      p (0 <= u <= 1)      p (u > 1)
//            \               |                  /
//             p0 ------------------------- p1
TEST(LineSegment2D, DistanceIsToTheSegmentNotTheLine)
{
  const LineSegment2D s(0.0, 0.0, 4.0, 0.0);
  struct Case
  {
    Point2D p;
    double expected;
  };
  const Case cases[] = {
    {{2.0, 3.0}, 3.0},   // foot inside the segment
    {{2.0, -3.0}, 3.0},  // other side
    {{-3.0, 4.0}, 5.0},  // before p0: distance to p0
    {{7.0, 4.0}, 5.0},   // beyond p1: distance to p1
    {{0.0, 0.0}, 0.0},   // on p0
    {{4.0, 0.0}, 0.0},   // on p1
    {{1.0, 0.0}, 0.0},   // on the segment
    {{-1.0, 0.0}, 1.0},  // on the line, outside the segment
  };
  for (const Case & c : cases) {
    EXPECT_DOUBLE_EQ(s.distanceTo(c.p), c.expected) << c.p.x() << ", " << c.p.y();
  }
  const LineSegment2D reversed(4.0, 0.0, 0.0, 0.0);
  for (const Case & c : cases) {
    EXPECT_DOUBLE_EQ(reversed.distanceTo(c.p), c.expected) << c.p.x() << ", " << c.p.y();
  }
}

TEST(LineSegment2D, ZeroLengthSegmentMeasuresFromItsPoint)
{
  const LineSegment2D s(1.0, 1.0, 1.0, 1.0);
  EXPECT_DOUBLE_EQ(s.length(), 0.0);
  EXPECT_DOUBLE_EQ(s.distanceTo(Point2D(4.0, 5.0)), 5.0);
  EXPECT_DOUBLE_EQ(s.distanceTo(Point2D(1.0, 1.0)), 0.0);
  EXPECT_FALSE(std::isnan(s.distanceTo(Point2D(0.0, 0.0))));
}

}  // namespace
