// SPDX-License-Identifier: Apache-2.0
// A drawn scan is read back from its PNG: each thing the picture must show is looked for at the
// pixels where it belongs.

#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "brinkwatch/scan_trace.hpp"
#include "scan_picture.hpp"
#include "sensor_msgs/msg/laser_scan.hpp"

namespace
{

using brinkwatch_replay::Rgb;
using brinkwatch_replay::ScanView;
namespace colours = brinkwatch_replay::colours;

class Png
{
public:
  explicit Png(const std::string & path)
  : surface_(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy)
  {
  }
  bool ok() const
  {
    return cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS;
  }
  int width() const
  {
    return cairo_image_surface_get_width(surface_.get());
  }
  int height() const
  {
    return cairo_image_surface_get_height(surface_.get());
  }
  /// The colour of the pixel that holds the point (x, y) in pixel coordinates.
  Rgb at(double x, double y) const
  {
    const int column = static_cast<int>(std::floor(x));
    const int row = static_cast<int>(std::floor(y));
    const unsigned char * data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, data + row * stride + column * 4, sizeof(pixel));
    return {((pixel >> 16) & 0xff) / 255.0, ((pixel >> 8) & 0xff) / 255.0, (pixel & 0xff) / 255.0};
  }

private:
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface_;
};

bool near(const Rgb & a, const Rgb & b)
{
  constexpr double kTolerance = 0.08;
  return std::abs(a.r - b.r) < kTolerance && std::abs(a.g - b.g) < kTolerance &&
         std::abs(a.b - b.b) < kTolerance;
}

/// Whether the colour appears within a pixel of (x, y): thin lines are shared between two rows.
bool shows(const Png & png, double x, double y, const Rgb & colour)
{
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      if (near(png.at(x + dx, y + dy), colour)) {
        return true;
      }
    }
  }
  return false;
}

std::string describe(const Rgb & c)
{
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// A scene laid out so that nothing of interest overlaps: two paired edges 1.4 m apart across
// the robot, a suitable edge and a short segment to the sides, an unsafe circle of 2 m, a kept
// point and a dropped sample outside it.
class ScanPictureTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    dir_ = std::filesystem::temp_directory_path() /
           ("brinkwatch_scan_picture_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    trace_.checked = true;
    trace_.unsafe_distance = 2.0;
    trace_.segments = {
      {-1.5, 0.7, 1.5, 0.7},
      {-1.5, -0.7, 1.5, -0.7},
      {-1.8, -0.5, -1.8, 0.5},
      {1.7, -0.3, 1.7, 0.3}};
    trace_.suitable_count = 3;
    trace_.pairs = {{trace_.segments[0], trace_.segments[1]}};
    trace_.points = {tuw::Point2D(0.0, -2.3)};
    // One sample straight ahead at 2.3 m, which the window dropped.
    scan_.angle_min = 0.0F;
    scan_.angle_increment = 0.01F;
    scan_.ranges = {2.3F};
    scan_.intensities = {0.0F};
  }
  void TearDown() override
  {
    std::filesystem::remove_all(dir_);
  }

  Png draw(bool nearby_feature)
  {
    const std::string stem = (dir_ / "scan").string();
    const auto path = brinkwatch_replay::write_scan_picture(
      stem, {7, builtin_interfaces::msg::Time(), nearby_feature, scan_, trace_});
    EXPECT_TRUE(std::filesystem::is_regular_file(stem + ".svg"));
    EXPECT_GT(std::filesystem::file_size(stem + ".svg"), 1000u);
    return Png(path);
  }

  std::filesystem::path dir_;
  safe_guardian::ScanTrace trace_;
  sensor_msgs::msg::LaserScan scan_;
};

TEST_F(ScanPictureTest, EachThingIsDrawnWhereItLies)
{
  const Png png = draw(true);
  ASSERT_TRUE(png.ok());
  ASSERT_EQ(png.width(), ScanView::kWidth);
  ASSERT_EQ(png.height(), ScanView::kHeight);
  const ScanView view = brinkwatch_replay::fit_view(trace_);

  struct Expected
  {
    const char * what;
    double x;
    double y;
    Rgb colour;
  };
  const std::vector<Expected> expected{
    {"first paired edge, middle", 0.0, 0.7, colours::kPairEdge},
    {"first paired edge, near its end", 1.3, 0.7, colours::kPairEdge},
    {"second paired edge, middle", 0.0, -0.7, colours::kPairEdge},
    {"second paired edge, near its start", -1.3, -0.7, colours::kPairEdge},
    {"suitable unpaired segment", -1.8, 0.0, colours::kSuitableSegment},
    {"short segment", 1.7, 0.0, colours::kSegment},
    {"unsafe circle, ahead-left", 0.0, 2.0, colours::kUnsafeCircle},
    {"unsafe circle, right", 0.0, -2.0, colours::kUnsafeCircle},
    {"unsafe circle, behind-right", -std::sqrt(2.0), -std::sqrt(2.0), colours::kUnsafeCircle},
    {"unsafe circle, ahead-right", std::sqrt(2.0), -std::sqrt(2.0), colours::kUnsafeCircle},
    {"kept point", 0.0, -2.3, colours::kKeptPoint},
    {"dropped sample", 2.3, 0.0, colours::kDroppedSample},
    {"empty floor", 0.6, 1.6, Rgb{1.0, 1.0, 1.0}},
    {"empty floor inside the circle", 0.6, 0.25, Rgb{1.0, 1.0, 1.0}},
  };
  for (const auto & e : expected) {
    const double x = view.x_pixel(e.x);
    const double y = view.y_pixel(e.y);
    EXPECT_TRUE(shows(png, x, y, e.colour))
      << e.what << " at (" << e.x << ", " << e.y << ") m, pixel (" << x << ", " << y
      << "): " << describe(png.at(x, y)) << ", expected " << describe(e.colour);
  }
  // The view holds the circle and everything found, and the scale is the same on both axes.
  EXPECT_GE(view.half_width_m(), 2.0);
  EXPECT_LE(view.half_width_m(), 5.0);
  EXPECT_DOUBLE_EQ(view.x_pixel(1.0) - view.x_pixel(0.0), view.y_pixel(0.0) - view.y_pixel(1.0));
}

TEST_F(ScanPictureTest, WithoutPairsTheEdgesShowOnlyTheirLength)
{
  trace_.pairs.clear();
  const Png png = draw(false);
  ASSERT_TRUE(png.ok());
  const ScanView view = brinkwatch_replay::fit_view(trace_);
  for (double y : {0.7, -0.7}) {
    const Rgb seen = png.at(view.x_pixel(0.0), view.y_pixel(y));
    EXPECT_TRUE(near(seen, colours::kSuitableSegment))
      << "edge at y " << y << ": " << describe(seen);
  }
}

}  // namespace
