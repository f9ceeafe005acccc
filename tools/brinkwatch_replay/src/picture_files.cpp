// SPDX-License-Identifier: Apache-2.0

#include "picture_files.hpp"

#include <cairo-svg.h>
#include <cairo.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace brinkwatch_replay
{

namespace
{

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

void draw_on(cairo_surface_t * surface, const std::function<void(cairo_t *)> & draw)
{
  // The context's status is read before cairo_destroy, since it is lost with the context; any
  // error recorded while drawing becomes an exception.
  cairo_t * cr = cairo_create(surface);
  draw(cr);
  const cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(std::string("drawing failed: ") + cairo_status_to_string(status));
  }
}

void check(cairo_status_t status, const std::string & path)
{
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(path + ": " + cairo_status_to_string(status));
  }
}

}  // namespace

void write_png_and_svg(
  const std::string & stem, int width, int height, const std::function<void(cairo_t *)> & draw)
{
  const std::string png = stem + ".png";
  // The PNG comes from an RGB24 image surface, drawn and then written; unique_ptr destroys each
  // surface even when a check throws, and a PNG failure throws before the SVG is created.
  Surface image(
    cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), cairo_surface_destroy);
  check(cairo_surface_status(image.get()), png);
  draw_on(image.get(), draw);
  check(cairo_surface_write_to_png(image.get(), png.c_str()), png);

  const std::string svg = stem + ".svg";
  Surface vector(
    cairo_svg_surface_create(svg.c_str(), static_cast<double>(width), static_cast<double>(height)),
    cairo_surface_destroy);
  check(cairo_surface_status(vector.get()), svg);
  draw_on(vector.get(), draw);
  // The SVG surface writes its file on finish, so write errors show in the status only after
  // cairo_surface_finish.
  cairo_surface_finish(vector.get());
  check(cairo_surface_status(vector.get()), svg);
}

void draw_text(cairo_t * cr, double x, double y, const std::string & text, double align)
{
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  // The start moves left by align times the text's advance: with an advance of 60, align 0.5
  // starts the text at x - 30, centring it on x.
  cairo_move_to(cr, x - align * extents.x_advance, y);
  cairo_show_text(cr, text.c_str());
}

}  // namespace brinkwatch_replay
