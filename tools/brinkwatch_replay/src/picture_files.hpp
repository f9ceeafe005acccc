// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH_REPLAY__PICTURE_FILES_HPP_
#define BRINKWATCH_REPLAY__PICTURE_FILES_HPP_

#include <cairo.h>

#include <functional>
#include <string>

namespace brinkwatch_replay
{

/// Draws one picture twice, into `<stem>.png` and `<stem>.svg`, with the same cairo calls.
/// Throws std::runtime_error naming the file when cairo cannot write it.
void write_png_and_svg(
  const std::string & stem, int width, int height, const std::function<void(cairo_t *)> & draw);

/// Text at (x, y) in the current colour; \p align 0 puts its left end there, 0.5 its middle,
/// 1 its right end.
void draw_text(cairo_t * cr, double x, double y, const std::string & text, double align = 0.0);

}  // namespace brinkwatch_replay

#endif  // BRINKWATCH_REPLAY__PICTURE_FILES_HPP_
