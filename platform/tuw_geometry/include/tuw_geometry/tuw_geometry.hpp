// SPDX-License-Identifier: Apache-2.0

#ifndef TUW_GEOMETRY__TUW_GEOMETRY_HPP_
#define TUW_GEOMETRY__TUW_GEOMETRY_HPP_

#include "tuw_geometry/linesegment2d.hpp"
#include "tuw_geometry/linesegment2d_detector.hpp"
#include "tuw_geometry/point2d.hpp"

#endif  // TUW_GEOMETRY__TUW_GEOMETRY_HPP_
