// SPDX-License-Identifier: Apache-2.0

#include "scan_picture.hpp"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "picture_files.hpp"
#include "scan_row.hpp"

namespace brinkwatch_replay
{

namespace
{

// Views between a room and a large hall; a scan reaching farther is cut at the border.
constexpr double kSmallestExtent = 1.5;
constexpr double kLargestExtent = 60.0;
// Candidate grid spacings in metres, tried from the finest. ScanView takes the first that gives at
// most kMostGridLinesPerSide lines on each side of the robot.
constexpr std::array<double, 8> kGridSteps{0.25, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 50.0};
constexpr int kMostGridLinesPerSide = 5;
// A hostile scan may carry millions of samples; beyond this many the grey ones are thinned.
constexpr std::size_t kMostDrawnSamples = 20000;

void set_colour(cairo_t * cr, const Rgb & colour)
{
  cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
}

// Segment ends and edge centres may hold NaN or infinite coordinates. Those shapes are skipped
// rather than handed to cairo.
bool finite(const tuw::Point2D & point)
{
  return std::isfinite(point.x()) && std::isfinite(point.y());
}

void add_dot(cairo_t * cr, const ScanView & view, double x, double y, double radius)
{
  // Starting a new sub-path per dot stops cairo from joining one arc to the next with a line. A
  // single fill after many dots then fills only the circles.
  cairo_new_sub_path(cr);
  cairo_arc(cr, view.x_pixel(x), view.y_pixel(y), radius, 0.0, 2.0 * M_PI);
}

void stroke_segment(
  cairo_t * cr,
  const ScanView & view,
  const tuw::LineSegment2D & segment,
  const Rgb & colour,
  double width)
{
  if (!finite(segment.p0()) || !finite(segment.p1())) {
    return;
  }
  set_colour(cr, colour);
  cairo_set_line_width(cr, width);
  cairo_move_to(cr, view.x_pixel(segment.x0()), view.y_pixel(segment.y0()));
  cairo_line_to(cr, view.x_pixel(segment.x1()), view.y_pixel(segment.y1()));
  cairo_stroke(cr);
}

void draw_grid(cairo_t * cr, const ScanView & view)
{
  const double step = view.grid_step_m();
  // The half width is a whole multiple of the step, so lround only removes floating-point error. A
  // half width of 6 m with a 2 m step gives 3 lines per side plus the axis.
  const int lines = static_cast<int>(std::lround(view.half_width_m() / step));
  cairo_set_line_width(cr, 1.0);
  for (int i = -lines; i <= lines; ++i) {
    const double metres = i * step;
    // The two lines through the robot (i == 0) are drawn darker than the rest.
    cairo_set_source_rgb(cr, i == 0 ? 0.75 : 0.9, i == 0 ? 0.75 : 0.9, i == 0 ? 0.75 : 0.9);
    cairo_move_to(cr, view.x_pixel(metres), ScanView::kTitleHeight);
    cairo_line_to(cr, view.x_pixel(metres), ScanView::kHeight);
    cairo_move_to(cr, 0.0, view.y_pixel(metres));
    cairo_line_to(cr, ScanView::kWidth, view.y_pixel(metres));
    cairo_stroke(cr);
  }
}

void draw_samples(cairo_t * cr, const ScanView & view, const sensor_msgs::msg::LaserScan & scan)
{
  // The stride is 1 for up to 19999 samples. For example, 50000 samples give a stride of 3, about
  // 16667 dots.
  const std::size_t stride = scan.ranges.size() / kMostDrawnSamples + 1;
  set_colour(cr, colours::kDroppedSample);
  for (std::size_t i = 0; i < scan.ranges.size(); i += stride) {
    const float range = scan.ranges[i];
    // Samples that are not finite, not positive, or beyond twice the largest view extent are not
    // drawn. Nearer samples past the view's edge are cut by the clip that draw_scan sets.
    if (!std::isfinite(range) || range <= 0.0F || range > 2.0F * kLargestExtent) {
      continue;
    }
    // The angle as the guardian builds it, so that a kept point covers its own sample.
    const float angle = static_cast<float>(i) * scan.angle_increment + scan.angle_min;
    const double r = static_cast<double>(range);
    add_dot(
      cr,
      view,
      r * std::cos(static_cast<double>(angle)),
      r * std::sin(static_cast<double>(angle)),
      1.6);
  }
  // One fill covers every sub-path that add_dot built.
  cairo_fill(cr);
}

void draw_robot(cairo_t * cr, const ScanView & view)
{
  // A filled triangle at the origin, pointing toward +x.
  const double x = view.x_pixel(0.0);
  const double y = view.y_pixel(0.0);
  cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
  cairo_move_to(cr, x + 11.0, y);
  cairo_line_to(cr, x - 6.0, y - 7.0);
  cairo_line_to(cr, x - 6.0, y + 7.0);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void draw_scale_bar(cairo_t * cr, const ScanView & view)
{
  // The bar is one grid step long in pixels, so it matches the spacing of the grid lines.
  const double length = view.grid_step_m() * view.pixels_per_metre();
  const double x = 16.0;
  const double y = ScanView::kHeight - 18.0;
  cairo_set_source_rgba(cr, 1.0, 1.0, 1.0, 0.85);
  cairo_rectangle(cr, x - 8.0, y - 24.0, length + 16.0, 34.0);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
  cairo_set_line_width(cr, 3.0);
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x + length, y);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 1.5);
  for (double end : {x, x + length}) {
    cairo_move_to(cr, end, y - 5.0);
    cairo_line_to(cr, end, y + 5.0);
  }
  cairo_stroke(cr);
  char label[48];
  // %g prints values such as 0.25 or 5 without trailing zeros.
  std::snprintf(label, sizeof(label), "%g m (grid)", view.grid_step_m());
  cairo_set_font_size(cr, 12.0);
  draw_text(cr, x + length / 2.0, y - 8.0, label, 0.5);
}

void draw_legend(cairo_t * cr)
{
  struct Entry
  {
    const char * text;
    Rgb colour;
    double width;
  };
  // A width of zero means the entry is shown as a dot; any other width is shown as a line of that
  // width.
  const std::array<Entry, 6> entries{{
    {"sample outside the window", colours::kDroppedSample, 0.0},
    {"point kept", colours::kKeptPoint, 0.0},
    {"segment", colours::kSegment, 2.0},
    {"segment of edge length", colours::kSuitableSegment, 5.0},
    {"pair: nearby feature", colours::kPairEdge, 7.0},
    {"unsafe distance", colours::kUnsafeCircle, 3.0},
  }};
  const double left = ScanView::kWidth - 196.0;
  const double top = ScanView::kTitleHeight + 8.0;
  cairo_set_source_rgba(cr, 1.0, 1.0, 1.0, 0.85);
  // Box height is 8 px plus 18 px per entry: 116 px for six entries.
  cairo_rectangle(cr, left, top, 188.0, 8.0 + 18.0 * entries.size());
  cairo_fill(cr);
  cairo_set_font_size(cr, 11.0);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const double y = top + 16.0 + 18.0 * static_cast<double>(i);
    set_colour(cr, entries[i].colour);
    if (entries[i].width > 0.0) {
      cairo_set_line_width(cr, entries[i].width);
      cairo_move_to(cr, left + 8.0, y - 4.0);
      cairo_line_to(cr, left + 30.0, y - 4.0);
      cairo_stroke(cr);
    } else {
      cairo_arc(cr, left + 19.0, y - 4.0, 3.0, 0.0, 2.0 * M_PI);
      cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    draw_text(cr, left + 38.0, y, entries[i].text);
  }
}

void draw_title(cairo_t * cr, const ScanPicture & picture)
{
  cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
  cairo_rectangle(cr, 0.0, 0.0, ScanView::kWidth, ScanView::kTitleHeight);
  cairo_fill(cr);
  std::string verdict = "no nearby feature";
  Rgb colour{0.15, 0.15, 0.15};
  // An unchecked scan keeps the dark text whatever nearby_feature says. Only a checked hit is
  // shown in the pair colour.
  if (!picture.trace.checked) {
    verdict = "not checked (dropped by the guardian)";
  } else if (picture.nearby_feature) {
    verdict = "NEARBY FEATURE";
    colour = colours::kPairEdge;
  }
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 17.0);
  set_colour(cr, colour);
  draw_text(cr, 12.0, 24.0, "scan " + std::to_string(picture.index) + ": " + verdict);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 12.0);
  cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
  char figures[160];
  // The line is cut off at 159 characters. suitable_count is cast to int to match %d.
  std::snprintf(
    figures,
    sizeof(figures),
    "stamp %s   points kept %zu   segments %zu   of edge length %d   pairs %zu",
    stamp_text(picture.stamp).c_str(),
    picture.trace.points.size(),
    picture.trace.segments.size(),
    static_cast<int>(picture.trace.suitable_count),
    picture.trace.pairs.size());
  draw_text(cr, 12.0, 45.0, figures);
}

}  // namespace

ScanView::ScanView(double extent_m)
{
  // A non-finite extent becomes 0, and the clamp then lifts it to kSmallestExtent. NaN therefore
  // gives a 1.5 m view.
  const double extent =
    std::clamp(std::isfinite(extent_m) ? extent_m : 0.0, kSmallestExtent, kLargestExtent);
  grid_step_m_ = kGridSteps.back();
  for (double step : kGridSteps) {
    // Takes the first step giving at most five lines per side. For 7.3 m: 7.3/0.25, 7.3/0.5 and
    // 7.3/1 are all above 5, but 7.3/2 = 3.65, so the step is 2 m.
    if (extent / step <= kMostGridLinesPerSide) {
      grid_step_m_ = step;
      break;
    }
  }
  // Rounded up to whole steps. 7.3 m with a 2 m step gives a half width of 8 m, so the plot spans
  // ±8 m at 640/16 = 40 pixels per metre.
  half_width_m_ = std::ceil(extent / grid_step_m_) * grid_step_m_;
}

ScanView fit_view(const safe_guardian::ScanTrace & trace)
{
  // Starts from the unsafe-distance circle plus 10% room.
  double extent = 1.1 * trace.unsafe_distance;
  // Reach is the larger of |x| and |y|, because the view is a square. Non-finite points count as
  // zero.
  auto reach = [](const tuw::Point2D & point) {
    return finite(point) ? std::max(std::abs(point.x()), std::abs(point.y())) : 0.0;
  };
  // Both ends of every segment stay inside the view.
  for (const auto & segment : trace.segments) {
    extent = std::max({extent, reach(segment.p0()), reach(segment.p1())});
  }
  // A few stray far points would shrink the room to a corner: they may fall outside the view.
  std::vector<double> reaches;
  reaches.reserve(trace.points.size());
  for (const auto & point : trace.points) {
    reaches.push_back(reach(point));
  }
  if (!reaches.empty()) {
    // Uses the 95th percentile of point reach. With 200 points, nth_element places index 190, so
    // up to 9 farther points may fall outside the view.
    const auto most = reaches.begin() + static_cast<std::ptrdiff_t>(reaches.size() * 95 / 100);
    std::nth_element(reaches.begin(), most, reaches.end());
    extent = std::max(extent, *most);
  }
  // A 5% margin keeps the outermost shapes off the border.
  return ScanView(extent * 1.05);
}

void draw_scan(cairo_t * cr, const ScanView & view, const ScanPicture & picture)
{
  const auto & trace = picture.trace;
  cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
  cairo_paint(cr);
  // The clip confines grid, samples and shapes to the plot square under the title band. The
  // restore lifts it before the legend, scale bar and title are drawn on top.
  cairo_save(cr);
  cairo_rectangle(cr, 0.0, ScanView::kTitleHeight, ScanView::kWidth, ScanView::kPlotSize);
  cairo_clip(cr);
  draw_grid(cr, view);

  // The circle is drawn only for a positive, finite distance. Its radius is converted from metres
  // to pixels with the view's scale.
  if (trace.unsafe_distance > 0.0 && std::isfinite(trace.unsafe_distance)) {
    set_colour(cr, colours::kUnsafeCircle);
    cairo_set_line_width(cr, 3.0);
    cairo_arc(
      cr,
      view.x_pixel(0.0),
      view.y_pixel(0.0),
      trace.unsafe_distance * view.pixels_per_metre(),
      0.0,
      2.0 * M_PI);
    cairo_stroke(cr);
  }

  // Draw order decides what stays visible: grey samples first, then kept points, plain segments,
  // wider suitable segments, pairs, and the robot last.
  draw_samples(cr, view, picture.scan);
  set_colour(cr, colours::kKeptPoint);
  for (const auto & point : trace.points) {
    add_dot(cr, view, point.x(), point.y(), 2.0);
  }
  cairo_fill(cr);

  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // A negative suitable_count counts as none. The first suitable_count segments, capped at the
  // list's size, are stroked again wider and in another colour over their plain stroke.
  const auto suitable = static_cast<std::size_t>(std::max(trace.suitable_count, 0));
  for (std::size_t i = 0; i < trace.segments.size(); ++i) {
    stroke_segment(cr, view, trace.segments[i], colours::kSegment, 2.0);
  }
  for (std::size_t i = 0; i < std::min(suitable, trace.segments.size()); ++i) {
    stroke_segment(cr, view, trace.segments[i], colours::kSuitableSegment, 5.0);
  }
  for (const auto & pair : trace.pairs) {
    stroke_segment(cr, view, pair.first, colours::kPairEdge, 7.0);
    stroke_segment(cr, view, pair.second, colours::kPairEdge, 7.0);
    // The spacing the pair was matched on: between the two edge centres.
    const tuw::Point2D a = pair.first.pc();
    const tuw::Point2D b = pair.second.pc();
    if (finite(a) && finite(b)) {
      const std::array<double, 2> dashes{6.0, 4.0};
      // The dash pattern applies only to this connector. It is cleared right after, so later
      // strokes are solid.
      cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), 0.0);
      cairo_set_line_width(cr, 1.5);
      cairo_move_to(cr, view.x_pixel(a.x()), view.y_pixel(a.y()));
      cairo_line_to(cr, view.x_pixel(b.x()), view.y_pixel(b.y()));
      cairo_stroke(cr);
      cairo_set_dash(cr, nullptr, 0, 0.0);
    }
  }
  draw_robot(cr, view);
  cairo_restore(cr);

  draw_legend(cr);
  draw_scale_bar(cr, view);
  draw_title(cr, picture);
}

std::string write_scan_picture(const std::string & stem, const ScanPicture & picture)
{
  // The view is fitted per scan, so the scale can differ between the pictures of one replay.
  const ScanView view = fit_view(picture.trace);
  write_png_and_svg(
    stem, ScanView::kWidth, ScanView::kHeight, [&](cairo_t * cr) { draw_scan(cr, view, picture); });
  return stem + ".png";
}

}  // namespace brinkwatch_replay
