// SPDX-License-Identifier: Apache-2.0

#ifndef TUW_GEOMETRY__LINESEGMENT2D_HPP_
#define TUW_GEOMETRY__LINESEGMENT2D_HPP_

#include <algorithm>

#include "tuw_geometry/point2d.hpp"

namespace tuw
{

/// A directed segment from a start point p0 to an end point p1.
class LineSegment2D
{
public:
  LineSegment2D() = default;
  LineSegment2D(const Point2D & p0, const Point2D & p1) : p0_(p0), p1_(p1)
  {
  }
  LineSegment2D(double x0, double y0, double x1, double y1) : p0_(x0, y0), p1_(x1, y1)
  {
  }

  /// Replaces both endpoints; the segment keeps running from the first pair to the second.
  LineSegment2D & set(double x0, double y0, double x1, double y1)
  {
    p0_ = Point2D(x0, y0);
    p1_ = Point2D(x1, y1);
    return *this;
  }

  const Point2D & p0() const
  {
    return p0_;
  }
  const Point2D & p1() const
  {
    return p1_;
  }
  double x0() const
  {
    return p0_.x();
  }
  double y0() const
  {
    return p0_.y();
  }
  double x1() const
  {
    return p1_.x();
  }
  double y1() const
  {
    return p1_.y();
  }

  double length() const
  {
    return p0_.distanceTo(p1_);
  }

  /// Midpoint of the segment.
  Point2D pc() const
  {
    return Point2D((p0_.x() + p1_.x()) / 2.0, (p0_.y() + p1_.y()) / 2.0);
  }

  /// Distance from \p p to the nearest point of the segment (not of its infinite line).
  /// A zero-length segment is treated as the point p0.
  double distanceTo(const Point2D & p) const
  {
    const double dx = p1_.x() - p0_.x();
    const double dy = p1_.y() - p0_.y();
    const double length_sq = dx * dx + dy * dy;
    if (!(length_sq > 0.0)) {
      return p0_.distanceTo(p);
    }
    const double u = ((p.x() - p0_.x()) * dx + (p.y() - p0_.y()) * dy) / length_sq;
    const double t = std::clamp(u, 0.0, 1.0);
    return p.distanceTo(Point2D(p0_.x() + t * dx, p0_.y() + t * dy));
  }

private:
  Point2D p0_;
  Point2D p1_;
};

}  // namespace tuw

#endif  // TUW_GEOMETRY__LINESEGMENT2D_HPP_
