// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH_REPLAY__SCAN_PICTURE_HPP_
#define BRINKWATCH_REPLAY__SCAN_PICTURE_HPP_

#include <cairo.h>

#include <cstddef>
#include <string>

#include "brinkwatch/scan_trace.hpp"
#include "builtin_interfaces/msg/time.hpp"
#include "sensor_msgs/msg/laser_scan.hpp"

namespace brinkwatch_replay
{

struct Rgb
{
  double r;
  double g;
  double b;
};

/// The colours of a scan picture, one per thing it shows.
namespace colours
{
constexpr Rgb kDroppedSample{0.72, 0.72, 0.72};
constexpr Rgb kKeptPoint{0.12, 0.35, 0.85};
constexpr Rgb kSegment{0.20, 0.60, 0.25};
constexpr Rgb kSuitableSegment{1.00, 0.60, 0.00};
constexpr Rgb kPairEdge{0.85, 0.05, 0.05};
constexpr Rgb kUnsafeCircle{0.70, 0.00, 0.70};
}  // namespace colours

/// Metres in the scanner's frame to pixels of a scan picture: the robot in the middle of a square
/// plot under the title band, x to the right, y up.
class ScanView
{
public:
  static constexpr int kPlotSize = 640;
  static constexpr int kTitleHeight = 56;
  static constexpr int kWidth = kPlotSize;
  static constexpr int kHeight = kPlotSize + kTitleHeight;

  /// A view that shows at least \p extent_m metres around the robot, widened to whole steps of
  /// a round grid.
  explicit ScanView(double extent_m);

  double half_width_m() const
  {
    return half_width_m_;
  }
  double grid_step_m() const
  {
    return grid_step_m_;
  }
  double pixels_per_metre() const
  {
    return kPlotSize / (2.0 * half_width_m_);
  }
  double x_pixel(double x_m) const
  {
    return kPlotSize / 2.0 + x_m * pixels_per_metre();
  }
  double y_pixel(double y_m) const
  {
    return kTitleHeight + kPlotSize / 2.0 - y_m * pixels_per_metre();
  }

private:
  double half_width_m_;
  double grid_step_m_;
};

/// The view that holds the kept points, the segments and the unsafe-distance circle.
ScanView fit_view(const safe_guardian::ScanTrace & trace);

/// One scan as the guardian saw it.
struct ScanPicture
{
  std::size_t index;
  builtin_interfaces::msg::Time stamp;
  bool nearby_feature;
  const sensor_msgs::msg::LaserScan & scan;
  const safe_guardian::ScanTrace & trace;
};

void draw_scan(cairo_t * cr, const ScanView & view, const ScanPicture & picture);

/// Writes `<stem>.png` and `<stem>.svg`; returns the PNG's path.
std::string write_scan_picture(const std::string & stem, const ScanPicture & picture);

}  // namespace brinkwatch_replay

#endif  // BRINKWATCH_REPLAY__SCAN_PICTURE_HPP_
