// SPDX-License-Identifier: Apache-2.0

#include <gtest/gtest.h>

#include "tuw_geometry/point2d.hpp"

namespace
{

// a and b differ by 3 in x and 4 in y, so their distance is sqrt(9 + 16) = 5 either way; radius()
// is the same measure taken from the origin, where a default point sits.
TEST(Point2D, DistanceAndRadiusAreEuclidean)
{
  const tuw::Point2D a(1.0, 2.0);
  const tuw::Point2D b(4.0, 6.0);
  EXPECT_DOUBLE_EQ(a.distanceTo(b), 5.0);
  EXPECT_DOUBLE_EQ(b.distanceTo(a), 5.0);
  EXPECT_DOUBLE_EQ(a.distanceTo(a), 0.0);
  EXPECT_DOUBLE_EQ(tuw::Point2D(-3.0, 4.0).radius(), 5.0);
  EXPECT_DOUBLE_EQ(tuw::Point2D().radius(), 0.0);
}

TEST(Point2D, CoordinatesAreWritable)
{
  tuw::Point2D p(1.5, -2.5);
  EXPECT_EQ(p.x(), 1.5);
  EXPECT_EQ(p.y(), -2.5);
  // x() and y() return writable references, so assigning through them changes the stored
  // coordinates.
  p.x() = 7.0;
  p.y() = 8.0;
  EXPECT_EQ(p.x(), 7.0);
  EXPECT_EQ(p.y(), 8.0);
}

}  // namespace
