// The picture's place in a window, smooth and in whole pixels, and the start size of a window
// on screens of the common sizes.
#include "platform/window_geometry.h"

#include <gtest/gtest.h>

namespace zova::platform {
namespace {

TEST(WindowGeometry, PictureIsTheLargest43RectangleOrTheWholePixelsClosestToIt) {
  struct Case {
    int w, h, lines;
    bool integer;
    PixelRect want;
  };
  const Case cases[] = {
      {960, 720, 350, false, {0, 0, 960, 720}},
      {1200, 720, 350, false, {120, 0, 960, 720}},   // bars left and right
      {960, 900, 350, false, {0, 90, 960, 720}},     // above and below
      {960, 720, 200, false, {0, 0, 960, 720}},      // 200 lines keep the 4:3 shape
      {960, 720, 350, true, {160, 10, 640, 700}},    // 1 x 2 output pixels a pixel
      {1920, 1080, 350, true, {320, 15, 1280, 1050}},  // 2 x 3: 4% under 4:3
      {1280, 800, 350, true, {0, 50, 1280, 700}},    // 2 x 2: the most that fits
      {1280, 960, 200, true, {0, 80, 1280, 800}},    // 2 x 4 of the 200-line page
      {3840, 2160, 350, true, {320, 30, 3200, 2100}},  // 5 x 6
      {600, 300, 350, true, {100, 0, 400, 300}},     // too small for whole pixels: smooth
  };
  for (const auto& c : cases) {
    const PixelRect r = PictureRect(c.w, c.h, c.lines, c.integer);
    EXPECT_EQ(r, c.want) << c.w << "x" << c.h << " " << c.lines << (c.integer ? " integer" : "") << ": got "
                         << r.x << "," << r.y << " " << r.w << "x" << r.h;
  }
}

TEST(WindowGeometry, StartSizeIsTheLargestWholeMultipleOf640By480ThatFits) {
  struct Case {
    int w, h;
    bool integer;
    PixelSize want;
  };
  const Case cases[] = {
      {1920, 1080, false, {1280, 960}},
      {1920, 1048, false, {1280, 960}},  // a desktop panel taken off
      {1280, 800, false, {640, 480}},
      {1280, 1024, false, {1280, 960}},
      {2560, 1440, false, {1920, 1440}},
      {3840, 2160, false, {2560, 1920}},
      {600, 400, false, {533, 400}},  // below 640 x 480: the largest 4:3 size
      {1920, 1080, true, {1280, 1050}},
      {1920, 1048, true, {1280, 700}},
      {1280, 800, true, {1280, 700}},
  };
  for (const auto& c : cases) {
    const PixelSize s = StartSize(c.w, c.h, c.integer);
    EXPECT_EQ(s, c.want) << c.w << "x" << c.h << (c.integer ? " integer" : "") << ": got " << s.w << "x" << s.h;
  }
}

}  // namespace
}  // namespace zova::platform
