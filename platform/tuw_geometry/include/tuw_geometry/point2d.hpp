// SPDX-License-Identifier: Apache-2.0

#ifndef TUW_GEOMETRY__POINT2D_HPP_
#define TUW_GEOMETRY__POINT2D_HPP_

#include <cmath>

namespace tuw
{

/// A point in the plane, in metres of whatever frame the caller works in.
/// The operations are inline: the detector calls them once per scan point and segment.
class Point2D
{
public:
  Point2D() = default;
  Point2D(double x, double y) : x_(x), y_(y)
  {
  }

  const double & x() const
  {
    return x_;
  }
  double & x()
  {
    return x_;
  }
  const double & y() const
  {
    return y_;
  }
  double & y()
  {
    return y_;
  }

  /// Euclidean distance to \p other.
  double distanceTo(const Point2D & other) const
  {
    const double dx = other.x_ - x_;
    const double dy = other.y_ - y_;
    return std::sqrt(dx * dx + dy * dy);
  }

  /// Distance from the origin of the frame.
  double radius() const
  {
    return std::sqrt(x_ * x_ + y_ * y_);
  }

private:
  double x_{0.0};
  double y_{0.0};
};

}  // namespace tuw

#endif  // TUW_GEOMETRY__POINT2D_HPP_
