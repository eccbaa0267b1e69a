// The picture's place in a window and the window's start size.
#include "platform/window_geometry.h"

#include <algorithm>
#include <cstdint>

#include "platform/canvas.h"

namespace zova::platform {

namespace {

// The largest 4:3 rectangle in w x h, centred.
PixelRect Smooth(int w, int h) {
  PixelRect r{0, 0, std::max(w, 0), std::max(h, 0)};
  // Cross-multiplying compares w/h with 4/3 without rounding, in 64 bits so the products cannot
  // overflow. For 1920 x 1080, 5760 > 4320, so w becomes 1440 and x 240.
  if (static_cast<int64_t>(r.w) * 3 > static_cast<int64_t>(r.h) * 4) {
    r.w = static_cast<int>(static_cast<int64_t>(r.h) * 4 / 3);
    r.x = (w - r.w) / 2;
  } else {
    r.h = static_cast<int>(static_cast<int64_t>(r.w) * 3 / 4);
    r.y = (h - r.h) / 2;
  }
  return r;
}

// Overlap of two rectangles centred on the same point, over the area they cover together.
double CentredOverlap(int w1, int h1, int w2, int h2) {
  // With a shared centre, the overlap is simply the smaller width by the smaller height.
  const double both = static_cast<double>(std::min(w1, w2)) * std::min(h1, h2);
  const double either = static_cast<double>(w1) * h1 + static_cast<double>(w2) * h2 - both;
  return either > 0 ? both / either : 0;
}

}  // namespace

PixelRect PictureRect(int outW, int outH, int canvasHeight, bool integerScale) {
  const PixelRect smooth = Smooth(outW, outH);
  // The height test also guards the division below.
  if (!integerScale || canvasHeight <= 0) return smooth;
  const int maxX = outW / Canvas::kWidth, maxY = outH / canvasHeight;
  int bestW = 0, bestH = 0;
  double best = -1;
  for (int kx = 1; kx <= maxX; ++kx) {
    for (int ky = 1; ky <= maxY; ++ky) {
      const int w = kx * Canvas::kWidth, h = ky * canvasHeight;
      const double score = CentredOverlap(w, h, smooth.w, smooth.h);
      // Strictly greater, so a tie keeps the smaller kx, then the smaller ky. For 1920 x 1080 and
      // 350 lines, 2 by 3 (1280 x 1050) scores 0.86 and beats 3 by 3 at 0.73.
      if (score > best) {
        best = score;
        bestW = w;
        bestH = h;
      }
    }
  }
  // Still -1 only when not even one whole multiple fits.
  if (best < 0) return smooth;
  return {(outW - bestW) / 2, (outH - bestH) / 2, bestW, bestH};
}

PixelSize StartSize(int usableW, int usableH, bool integerScale) {
  constexpr int kW = Canvas::kWidth, kH = kW * 3 / 4;
  if (integerScale) {
    const PixelRect r = PictureRect(usableW, usableH, 350, true);
    return {r.w, r.h};
  }
  // The tighter direction decides: 1920 x 1080 gives min(3, 2) = 2, so 1280 x 960.
  const int k = std::min(usableW / kW, usableH / kH);
  if (k >= 1) return {k * kW, k * kH};
  const PixelRect r = Smooth(usableW, usableH);
  // Keeps both sides at least 1, even for an empty or negative area.
  return {std::max(r.w, 1), std::max(r.h, 1)};
}

}  // namespace zova::platform
