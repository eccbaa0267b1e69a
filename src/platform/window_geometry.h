// Where the 640-column page goes in a window: the 4:3 picture of the PC monitor these screens
// were drawn for, stretched smoothly or in whole output pixels, and the size a new window
// starts at. Pure arithmetic in output (device) pixels, so it is the same on any backend.
#pragma once

namespace zova::platform {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

// The picture of a canvas of canvasHeight lines (350 or 200) in an output of outW x outH
// pixels, centred. Smooth: the largest 4:3 rectangle. Integer: every canvas pixel becomes kx
// by ky output pixels (whole numbers, so every stroke of a letter is equally thick), with the
// kx and ky whose picture covers the smooth one best (the most overlap for the least area
// outside it); an output too small for one output pixel a canvas pixel gets the smooth picture.
PixelRect PictureRect(int outW, int outH, int canvasHeight, bool integerScale);

struct PixelSize {
  int w = 0, h = 0;
  bool operator==(const PixelSize&) const = default;
};

// The window size a station starts at on a screen whose usable area (the screen without its
// panels) is usableW x usableH output pixels: the largest whole multiple of 640 x 480 (the
// 640 x 350 page at 4:3) that fits, or with integerScale the integer picture that fits best.
// A screen smaller than 640 x 480 gets the largest 4:3 size that fits.
PixelSize StartSize(int usableW, int usableH, bool integerScale);

}  // namespace zova::platform
