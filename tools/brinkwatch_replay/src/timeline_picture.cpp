// SPDX-License-Identifier: Apache-2.0

#include "timeline_picture.hpp"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "picture_files.hpp"
#include "scan_picture.hpp"

namespace brinkwatch_replay
{

namespace
{

constexpr int kWidth = 900;
constexpr int kHeight = 300;
// The count series fills kPlotTop to kPlotBottom. The verdict band sits just below it, with the
// scan axis and legend under that.
constexpr double kLeft = 56.0;
constexpr double kRight = kWidth - 20.0;
constexpr double kPlotTop = 48.0;
constexpr double kPlotBottom = 208.0;
constexpr double kBandTop = 218.0;
constexpr double kBandBottom = 240.0;

/// A round step that puts at most \p most ticks over \p span.
double tick_step(double span, int most)
{
  // Steps run 1, 2, 5, 10, 20, 50, multiplying by 2, 2.5 and 2 in turn. For span 37 and at most 5
  // ticks, 37/2 and 37/5 are both above 5, but 37/10 = 3.7, so the step is 10.
  double step = 1.0;
  while (span / step > most) {
    for (double factor : {2.0, 2.5, 2.0}) {
      step *= factor;
      if (span / step <= most) {
        break;
      }
    }
  }
  return step;
}

void draw_series(
  cairo_t * cr, const std::vector<ScanRow> & rows, double x_of_scan, double y_per_count, bool pairs)
{
  // Pairs are drawn thicker and after the suitable segments, so they lie on top where the two
  // lines meet.
  cairo_set_line_width(cr, pairs ? 2.5 : 2.0);
  const Rgb colour = pairs ? colours::kPairEdge : colours::kSuitableSegment;
  cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const double count = pairs ? static_cast<double>(rows[i].pairs) :
                                 static_cast<double>(std::max(rows[i].suitable_segments, 0));
    const double y = kPlotBottom - count * y_per_count;
    const double x0 = kLeft + static_cast<double>(i) * x_of_scan;
    // Draws a step line: each scan gets a flat run across its own column, joined by a vertical
    // line to the next scan's level.
    if (i == 0) {
      cairo_move_to(cr, x0, y);
    } else {
      cairo_line_to(cr, x0, y);
    }
    cairo_line_to(cr, x0 + x_of_scan, y);
  }
  cairo_stroke(cr);
}

void draw_timeline(cairo_t * cr, const std::string & title, const std::vector<ScanRow> & rows)
{
  cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
  cairo_paint(cr);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 15.0);
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  draw_text(cr, kLeft, 24.0, title);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 11.0);

  // At least one column, so the width division also works for an empty replay.
  const double scans = static_cast<double>(std::max<std::size_t>(rows.size(), 1));
  const double x_of_scan = (kRight - kLeft) / scans;
  // Counts start from 1, so a run of all zeros still gets a nonzero axis. A largest count of 7
  // gives a step of 2, an axis top of 8, and 160/8 = 20 px per count.
  double most = 1.0;
  for (const auto & row : rows) {
    most =
      std::max({most, static_cast<double>(row.suitable_segments), static_cast<double>(row.pairs)});
  }
  const double count_step = tick_step(most, 5);
  most = std::ceil(most / count_step) * count_step;
  const double y_per_count = (kPlotBottom - kPlotTop) / most;

  // Grid and count axis.
  cairo_set_line_width(cr, 1.0);
  // The half-step slack keeps the top tick even when adding steps builds up floating-point error.
  for (double count = 0.0; count <= most + 0.5 * count_step; count += count_step) {
    const double y = kPlotBottom - count * y_per_count;
    cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
    cairo_move_to(cr, kLeft, y);
    cairo_line_to(cr, kRight, y);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    draw_text(cr, kLeft - 6.0, y + 4.0, std::to_string(static_cast<int>(count)), 1.0);
  }
  draw_series(cr, rows, x_of_scan, y_per_count, false);
  draw_series(cr, rows, x_of_scan, y_per_count, true);

  // The verdict band: one column per scan, edge to edge without seams between them.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].checked) {
      cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
    } else if (rows[i].nearby_feature) {
      cairo_set_source_rgb(cr, colours::kPairEdge.r, colours::kPairEdge.g, colours::kPairEdge.b);
    } else {
      cairo_set_source_rgb(cr, 0.85, 0.93, 0.85);
    }
    cairo_rectangle(
      cr,
      kLeft + static_cast<double>(i) * x_of_scan,
      kBandTop,
      x_of_scan + 0.5,
      kBandBottom - kBandTop);
    cairo_fill(cr);
  }
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
  draw_text(cr, kLeft - 6.0, kBandBottom - 7.0, "verdict", 1.0);

  // Scan axis.
  const double scan_step = tick_step(scans, 10);
  for (double scan = 0.0; scan < scans; scan += scan_step) {
    const double x = kLeft + (scan + 0.5) * x_of_scan;
    cairo_move_to(cr, x, kBandBottom);
    cairo_line_to(cr, x, kBandBottom + 5.0);
    cairo_stroke(cr);
    draw_text(cr, x, kBandBottom + 18.0, std::to_string(static_cast<std::int64_t>(scan)), 0.5);
  }
  draw_text(cr, (kLeft + kRight) / 2.0, kBandBottom + 36.0, "scan (as in scans.csv)", 0.5);

  // Legend.
  struct Entry
  {
    const char * text;
    Rgb colour;
  };
  // The third swatch shows only the no-feature colour; red and grey are named in its text.
  const std::array<Entry, 3> entries{{
    {"segments of edge length", colours::kSuitableSegment},
    {"pairs", colours::kPairEdge},
    {"verdict: nearby feature (red) / none / not checked (grey)", Rgb{0.85, 0.93, 0.85}},
  }};
  double x = kLeft;
  const double y = kHeight - 12.0;
  for (const auto & entry : entries) {
    cairo_set_source_rgb(cr, entry.colour.r, entry.colour.g, entry.colour.b);
    cairo_rectangle(cr, x, y - 9.0, 14.0, 10.0);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, entry.text, &extents);
    draw_text(cr, x + 19.0, y, entry.text);
    // Each entry starts after the measured width of the previous text plus fixed gaps.
    x += 19.0 + extents.x_advance + 22.0;
  }
}

}  // namespace

std::string write_timeline_picture(
  const std::string & stem, const std::string & title, const std::vector<ScanRow> & rows)
{
  write_png_and_svg(stem, kWidth, kHeight, [&](cairo_t * cr) { draw_timeline(cr, title, rows); });
  return stem + ".png";
}

}  // namespace brinkwatch_replay
