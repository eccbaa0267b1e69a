// The canvas probed pixel by pixel: clipping and colour wrapping, lines with dash patterns,
// boxes, circles and arcs with aspect, flood fill, the figure-string language, GET/PUT XOR,
// pages, the text layer and the PNG snapshot.
#include "platform/canvas.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "platform/font.h"

namespace zova::platform {
namespace {

namespace fs = std::filesystem;
constexpr double kPi = 3.14159265358979323846;
using Points = std::vector<std::pair<int, int>>;

// Number of pixels on the active page that are not colour 0.
int Lit(const Canvas& c) {
  int n = 0;
  // The loops stay on the screen because Point answers -1 outside it, and -1 would count as a lit
  // pixel here.
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < Canvas::kWidth; ++x) n += c.Point(x, y) != 0;
  return n;
}

// Copies a whole page, one byte per pixel, so that it can be compared after later drawing has
// changed the canvas. At 350 rows that is 640 * 350 = 224000 bytes.
std::vector<uint8_t> PageCopy(const Canvas& c, int page) {
  const uint8_t* p = c.Pixels(page);
  return {p, p + size_t(Canvas::kWidth) * c.Height()};
}

TEST(CanvasTest, PointsOutsideTheScreenAreClipped) {
  struct Case {
    ScreenMode mode;
    int x, y;
  };
  // Nearly every point lies one step past an edge; the last is far off on both axes. Row 200
  // exists at 350 lines but not in the 200-line modes, so the limit has to follow the mode.
  const Case cases[] = {
      {ScreenMode::Ega350, -1, 0},   {ScreenMode::Ega350, 640, 0},
      {ScreenMode::Ega350, 0, -1},   {ScreenMode::Ega350, 0, 350},
      {ScreenMode::Ega200, 0, 200},  {ScreenMode::Mono200, 639, 200},
      {ScreenMode::Ega350, -100000, 100000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    Canvas canvas(c.mode);
    canvas.PSet(c.x, c.y, 15);
    EXPECT_EQ(canvas.Point(c.x, c.y), -1);
    // Counting the page catches a write that landed elsewhere: in a row-by-row buffer x = 640 on
    // row 0 would be the first pixel of row 1.
    EXPECT_EQ(Lit(canvas), 0);
  }
  // The last valid pixel must still be accepted, which a limit drawn one too tight would fail.
  Canvas canvas(ScreenMode::Ega200);
  canvas.PSet(639, 199, 9);
  EXPECT_EQ(canvas.Point(639, 199), 9);
}

TEST(CanvasTest, ColoursWrapToTheModesColourCount) {
  struct Case {
    ScreenMode mode;
    int colour, stored;
  };
  // The stored colour is the remainder by the mode's colour count: with 2 colours 14 gives 0 and
  // 15 gives 1, with 16 colours 17 gives 1.
  const Case cases[] = {
      {ScreenMode::Mono200, 0, 0}, {ScreenMode::Mono200, 1, 1},  {ScreenMode::Mono200, 2, 0},
      {ScreenMode::Mono200, 3, 1}, {ScreenMode::Mono200, 14, 0}, {ScreenMode::Mono200, 15, 1},
      {ScreenMode::Ega350, 15, 15}, {ScreenMode::Ega350, 16, 0}, {ScreenMode::Ega350, 17, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colour);
    Canvas canvas(c.mode);
    canvas.PSet(10, 20, c.colour);
    EXPECT_EQ(canvas.Point(10, 20), c.stored);
    // Line takes its colour through a separate call, so the wrapping is checked there as well as
    // in PSet.
    canvas.Line(0, 5, 3, 5, c.colour);
    EXPECT_EQ(canvas.Point(3, 5), c.stored);
  }
}

TEST(CanvasTest, LinesIncludeBothEndpoints) {
  struct Case {
    int x1, y1, x2, y2;
    Points on;
    int lit;
  };
  // A line lights one pixel per step along its longer axis plus the starting one: (0,0) to (3,9)
  // gives 9 + 1 = 10. The last case spans 711 columns, of which 640 are on the screen.
  const Case cases[] = {
      {10, 10, 20, 10, {{10, 10}, {15, 10}, {20, 10}}, 11},
      {20, 10, 10, 10, {{10, 10}, {20, 10}}, 11},
      {5, 5, 5, 30, {{5, 5}, {5, 17}, {5, 30}}, 26},
      {0, 0, 10, 10, {{0, 0}, {5, 5}, {10, 10}}, 11},
      {0, 0, 3, 9, {{0, 0}, {1, 3}, {2, 6}, {3, 9}}, 10},
      {7, 7, 7, 7, {{7, 7}}, 1},
      {-10, 100, 700, 100, {{0, 100}, {639, 100}}, 640},  // clipped at both sides
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2);
    Canvas canvas;
    canvas.Line(c.x1, c.y1, c.x2, c.y2, 12);
    for (auto [x, y] : c.on) EXPECT_EQ(canvas.Point(x, y), 12) << x << "," << y;
    EXPECT_EQ(Lit(canvas), c.lit);
    // The pen ends at the point asked for, not at the last visible pixel: 700 in the clipped case,
    // not 639.
    EXPECT_EQ(canvas.PenX(), c.x2);
    EXPECT_EQ(canvas.PenY(), c.y2);
  }
}

TEST(CanvasTest, DashPatternStartsWithItsHighBitAndKeepsPhaseWhenClipped) {
  struct Case {
    uint16_t style;
    int x1;
    const char* pixels;  // x = 0..19 on row 50
  };
  // Bit 15 belongs to the first pixel and the pattern repeats every 16. 0x8001 therefore lights x
  // = 0, 15 and 16. Starting at -4, 0xF0F0 spends its first four set bits off the screen, so x = 0
  // begins with the gap.
  const Case cases[] = {
      {0xF0F0, 0, "####....####....####"},
      {0xF0F0, -4, "....####....####...."},
      {0x8001, 0, "#..............##..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pixels);
    Canvas canvas;
    canvas.Line(c.x1, 50, 19, 50, 7, c.style);
    std::string got;
    for (int x = 0; x < 20; ++x) got += canvas.Point(x, 50) == 7 ? '#' : '.';
    EXPECT_EQ(got, c.pixels);
  }
}

TEST(CanvasTest, BoxDrawsTheOutlineAndFillBoxTheWholeRectangle) {
  struct Case {
    int x1, y1, x2, y2;
    bool filled;
  };
  // Corners come in either order, and some boxes hang over the screen. Clipping must not move an
  // edge: the box from (630,340) to (700,400) shows only its top and left sides, with nothing
  // drawn down column 639 below the top row.
  const Case cases[] = {
      {10, 10, 20, 15, false}, {20, 15, 10, 10, false}, {-5, -5, 10, 10, false},
      {630, 340, 700, 400, false}, {10, 10, 20, 15, true},  {20, 15, 10, 10, true},
      {-5, 340, 3, 400, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2
                                    << (c.filled ? " filled" : ""));
    Canvas canvas;
    if (c.filled) canvas.FillBox(c.x1, c.y1, c.x2, c.y2, 3);
    else canvas.Box(c.x1, c.y1, c.x2, c.y2, 3);
    const int l = std::min(c.x1, c.x2), r = std::max(c.x1, c.x2);
    const int t = std::min(c.y1, c.y2), b = std::max(c.y1, c.y2);
    int wrong = 0;
    for (int y = 0; y < canvas.Height(); ++y)
      for (int x = 0; x < Canvas::kWidth; ++x) {
        bool inside = x >= l && x <= r && y >= t && y <= b;
        // This is true along the whole extended line of each side, so it only means the outline
        // once it is combined with inside.
        bool edge = x == l || x == r || y == t || y == b;
        bool want = inside && (c.filled || edge);
        // Mismatches are summed into one number, so a broken box gives one failure instead of
        // thousands.
        wrong += (canvas.Point(x, y) == 3) != want;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(CanvasTest, CircleReachesItsRadiiOnTheAxes) {
  struct Case {
    ScreenMode mode;
    double r, aspect;
    int rx, ry;
  };
  // An aspect of 0 picks the mode's default. Up to 1 the aspect shrinks the vertical radius (30 *
  // 0.5 = 15); above 1 it shrinks the horizontal one instead (30 / 2 = 15), so neither radius
  // exceeds r.
  const Case cases[] = {
      {ScreenMode::Ega350, 40, 0, 40, 29},  // default 4/3 * 350/640: 40 * 0.729
      {ScreenMode::Ega200, 48, 0, 48, 20},  // default 4/3 * 200/640: 48 * 0.417
      {ScreenMode::Ega350, 30, 1, 30, 30},
      {ScreenMode::Ega350, 30, 0.5, 30, 15},
      {ScreenMode::Ega350, 30, 2, 15, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "r " << c.r << " aspect " << c.aspect);
    Canvas canvas(c.mode);
    const int cx = 320, cy = 100;
    canvas.Circle(cx, cy, c.r, 10, Canvas::kNoAngle, Canvas::kNoAngle, c.aspect);
    // On each axis the pixel at the radius is lit while its neighbours one step in and one step
    // out are blank, so a radius off by one or a thicker outline fails.
    for (int s : {-1, 1}) {
      EXPECT_EQ(canvas.Point(cx + s * c.rx, cy), 10);
      EXPECT_EQ(canvas.Point(cx, cy + s * c.ry), 10);
      EXPECT_EQ(canvas.Point(cx + s * (c.rx + 1), cy), 0);
      EXPECT_EQ(canvas.Point(cx, cy + s * (c.ry + 1)), 0);
      EXPECT_EQ(canvas.Point(cx + s * (c.rx - 1), cy), 0);
      EXPECT_EQ(canvas.Point(cx, cy + s * (c.ry - 1)), 0);
    }
    EXPECT_EQ(canvas.Point(cx, cy), 0);
    // A circle leaves the pen at its centre, not on the outline.
    EXPECT_EQ(canvas.PenX(), cx);
    EXPECT_EQ(canvas.PenY(), cy);
  }
}

TEST(CanvasTest, ArcDrawsOnlyBetweenItsAnglesCounterClockwise) {
  // Radius 40, round: the points (24, 32) and (32, 24) off the centre lie exactly on it.
  constexpr int cx = 320, cy = 175;
  // One bit per quadrant, so a case can name several. Screen y grows downwards, so the upper
  // quadrants have a negative dy in the probes.
  enum { UR = 1, UL = 2, LL = 4, LR = 8 };
  struct Case {
    double start, end;
    int quadrants;
    bool right, top, left, bottom;  // the axis points
  };
  // A start greater than the end sweeps through angle 0. A missing end runs on to the full turn
  // and a missing start counts as 0, so {kPi, kNoAngle} covers the lower half. Axis points that
  // are end angles belong to the arc.
  const Case cases[] = {
      {0, kPi / 2, UR, true, true, false, false},
      {kPi / 2, kPi, UL, false, true, true, false},
      {kPi, 3 * kPi / 2, LL, false, false, true, true},
      {3 * kPi / 2, 2 * kPi, LR, true, false, false, true},
      {3 * kPi / 2, kPi / 2, LR | UR, true, true, false, true},  // through angle 0
      {kPi, Canvas::kNoAngle, LL | LR, true, false, true, true},
      {Canvas::kNoAngle, kPi / 2, UR, true, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " to " << c.end);
    Canvas canvas;
    canvas.Circle(cx, cy, 40, 14, c.start, c.end, 1);
    const struct {
      int bit, dx, dy;
    } probes[] = {{UR, 24, -32}, {UR, 32, -24}, {UL, -24, -32}, {UL, -32, -24},
                  {LL, -24, 32}, {LL, -32, 24}, {LR, 24, 32},   {LR, 32, 24}};
    // Two points per quadrant, one on each side of its diagonal, catch an arc that covers only
    // part of a quadrant.
    for (const auto& p : probes)
      EXPECT_EQ(canvas.Point(cx + p.dx, cy + p.dy) == 14, (c.quadrants & p.bit) != 0)
          << p.dx << "," << p.dy;
    EXPECT_EQ(canvas.Point(cx + 40, cy) == 14, c.right);
    EXPECT_EQ(canvas.Point(cx, cy - 40) == 14, c.top);
    EXPECT_EQ(canvas.Point(cx - 40, cy) == 14, c.left);
    EXPECT_EQ(canvas.Point(cx, cy + 40) == 14, c.bottom);
    EXPECT_EQ(canvas.Point(cx + 20, cy), 0);  // no radius lines
    EXPECT_EQ(canvas.Point(cx, cy - 20), 0);
  }
}

TEST(CanvasTest, NegativeAnglesAlsoDrawTheRadius) {
  constexpr int cx = 320, cy = 175;
  Canvas canvas;
  canvas.Circle(cx, cy, 40, 9, -kPi / 2, -kPi, 1);  // the upper-left quarter, both radii
  // The distances run from the centre to the outline, so a radius that stops short at either end
  // is noticed.
  for (int d : {0, 1, 20, 39, 40}) {
    EXPECT_EQ(canvas.Point(cx, cy - d), 9) << "up " << d;
    EXPECT_EQ(canvas.Point(cx - d, cy), 9) << "left " << d;
  }
  // The two radii opposite to those asked for stay blank, which shows that the sign marks a radius
  // and does not turn the angle.
  EXPECT_EQ(canvas.Point(cx + 20, cy), 0);
  EXPECT_EQ(canvas.Point(cx, cy + 20), 0);
  EXPECT_EQ(canvas.Point(cx - 24, cy - 32), 9);
  EXPECT_EQ(canvas.Point(cx + 24, cy - 32), 0);

  Canvas one;
  // Each angle decides about its own radius. A start of 0 is not negative, so nothing is drawn
  // towards the right.
  one.Circle(cx, cy, 40, 9, 0, -kPi / 2, 1);  // only the end angle is negative
  EXPECT_EQ(one.Point(cx, cy - 20), 9);
  EXPECT_EQ(one.Point(cx + 20, cy), 0);
}

TEST(CanvasTest, NonFiniteCircleArgumentsDrawNothing) {
  const double nan = std::nan(""), inf = HUGE_VAL;
  struct Case {
    double x, y, r, start, end;
  };
  // Each case spoils a different argument. In the last one the centre and radius are fine, so the
  // angles alone must stop the drawing.
  const Case cases[] = {
      {nan, 100, 10, Canvas::kNoAngle, Canvas::kNoAngle},
      {320, nan, 10, Canvas::kNoAngle, Canvas::kNoAngle},
      {320, 100, nan, Canvas::kNoAngle, Canvas::kNoAngle},
      {-inf, 100, 10, Canvas::kNoAngle, Canvas::kNoAngle},
      {320, 100, 10, -inf, nan},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " r " << c.r << " " << c.start);
    Canvas canvas;
    canvas.Circle(c.x, c.y, c.r, 3, c.start, c.end);
    EXPECT_EQ(Lit(canvas), 0);
  }
}

TEST(CanvasTest, PaintFillsTheEnclosedAreaUpToTheBorder) {
  Canvas canvas;
  canvas.Box(100, 100, 200, 150, 4);
  canvas.Line(150, 101, 150, 149, 1);  // not the border colour: painted over
  canvas.PSet(300, 300, 2);            // outside, must stay alone
  canvas.Paint(120, 120, 2, 4);
  int filled = 0;
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < Canvas::kWidth; ++x) filled += canvas.Point(x, y) == 2;
  // Inside the outline lie columns 101 to 199 and rows 101 to 149, 99 * 49 pixels, including those
  // of the overpainted line. The extra 1 is the lone pixel at (300,300), which already had colour
  // 2.
  EXPECT_EQ(filled, 99 * 49 + 1);
  for (auto [x, y] : Points{{101, 101}, {199, 149}, {150, 125}, {180, 125}})
    EXPECT_EQ(canvas.Point(x, y), 2) << x << "," << y;
  for (auto [x, y] : Points{{100, 100}, {200, 125}, {150, 150}})
    EXPECT_EQ(canvas.Point(x, y), 4) << x << "," << y;
  // These points sit just beyond each side, where a fill that crossed the border would show first.
  for (auto [x, y] : Points{{99, 125}, {201, 125}, {150, 99}, {150, 151}})
    EXPECT_EQ(canvas.Point(x, y), 0) << x << "," << y;

  // Started on the border colour, or off the screen, it does nothing.
  const auto before = PageCopy(canvas, 0);
  // The starts are on the left edge of the box, left of the screen, and on row 350, the first one
  // below it. Colour 6 is not on the page yet, so a stray fill would alter the copy.
  canvas.Paint(100, 120, 6, 4);
  canvas.Paint(-1, 120, 6, 4);
  canvas.Paint(100, 350, 6, 4);
  EXPECT_EQ(PageCopy(canvas, 0), before);
}

TEST(CanvasTest, PaintStaysInsideCirclesOfEverySize) {
  struct Case {
    ScreenMode mode;
    double aspect;
  };
  const Case cases[] = {{ScreenMode::Ega350, 0}, {ScreenMode::Ega200, 0},
                        {ScreenMode::Ega350, 0.75 / 1.2190475}, {ScreenMode::Ega350, 2}};
  for (const auto& c : cases) {
    // The small radii matter most: their outlines are a few pixels long, and a single gap would
    // let the fill run out over the screen.
    for (int r = 1; r <= 30; ++r) {
      SCOPED_TRACE(testing::Message() << "aspect " << c.aspect << " r " << r);
      Canvas canvas(c.mode);
      canvas.Circle(320, 100, r, 5, Canvas::kNoAngle, Canvas::kNoAngle, c.aspect);
      // Fill and border are both 5 here, so a pixel counts as border as soon as it is filled.
      canvas.Paint(320, 100, 5, 5);
      canvas.Paint(320, 100, 11, 5);  // a second fill inside the same outline
      EXPECT_EQ(canvas.Point(0, 0), 0);
      // No radius is larger than r, so r + 2 is outside the outline at each aspect, and a leaked
      // fill would colour it.
      EXPECT_EQ(canvas.Point(320, 100 + r + 2), 0);
      EXPECT_EQ(canvas.Point(320 + r + 2, 100), 0);
    }
  }
}

TEST(CanvasTest, FigureStringsMoveAndDrawLikeDraw) {
  struct Case {
    const char* figure;
    Points on, off;
    int penX, penY, lit;
    // A new canvas draws figures in colour 15, so only the case with a C command sets this.
    int colour = 15;
  };
  // N returns the pen to its start after the move and B moves without drawing. The lit count
  // leaves out pixels drawn twice: R10 D5 gives 11 + 5 = 16 because the corner is shared, and the
  // closed diamond E3 F3 G3 H3 gives 4 * 3 = 12. Turned lengths are rounded: R10 at 45 degrees
  // reaches 7.07 on each axis, so it ends 7 pixels right and 7 up, with 8 lit.
  const Case cases[] = {
      {"BM100,100 R10 D5", {{100, 100}, {105, 100}, {110, 100}, {110, 103}, {110, 105}},
       {{111, 100}, {110, 106}, {99, 100}}, 110, 105, 16},
      {"BM100,100 M+5,-3", {{100, 100}, {105, 97}}, {}, 105, 97, 6},
      {"BM100,100 M 3,4", {{100, 100}, {3, 4}}, {}, 3, 4, 98},  // no sign: absolute
      {"BM100,100 NR5 D5", {{105, 100}, {100, 103}, {100, 105}}, {}, 100, 105, 11},
      {"BM100,100 BR5 R3", {{105, 100}, {108, 100}}, {{100, 100}, {104, 100}}, 108, 100, 4},
      {"BM100,100 BNR5 R3", {{103, 100}}, {{104, 100}}, 103, 100, 4},
      {"C4 BM100,100 R3", {{100, 100}, {103, 100}}, {}, 103, 100, 4, 4},
      {"BM100,100 E3 F3 G3 H3", {{103, 97}, {106, 100}, {103, 103}, {101, 99}, {104, 102}},
       {{103, 100}}, 100, 100, 12},
      {"BM100,100 NL4NR4NU4ND4", {{96, 100}, {104, 100}, {100, 96}, {100, 104}},
       {{101, 101}}, 100, 100, 17},
      {"BM100,100 R-3", {{97, 100}}, {}, 97, 100, 4},
      {"bm100,100 x r2", {{102, 100}}, {}, 102, 100, 3},  // lower case, junk skipped
      // Turns are counter-clockwise on the screen: R goes up, U goes left.
      {"TA90 BM100,100 R5", {{100, 95}}, {{105, 100}}, 100, 95, 6},
      {"TA90 BM100,100 U5", {{95, 100}}, {{100, 95}}, 95, 100, 6},
      {"TA90 BM100,100 H3", {{97, 103}}, {}, 97, 103, 4},
      {"TA90 BM100,100 M+5,+0", {{100, 95}}, {}, 100, 95, 6},
      {"A1 BM100,100 R5", {{100, 95}}, {}, 100, 95, 6},
      {"A2 BM100,100 R5", {{95, 100}}, {}, 95, 100, 6},
      {"TA-90 BM100,100 U5", {{105, 100}}, {}, 105, 100, 6},
      {"TA180 BM100,100 E4", {{96, 104}}, {}, 96, 104, 5},
      {"TA45 BM100,100 R10", {{107, 93}}, {}, 107, 93, 8},
      {"TA90 TA 0 BM100,100 R5", {{105, 100}}, {}, 105, 100, 6},
      // S n is n/4 pixels a unit, for relative moves only.
      {"S8 BM100,100 R5 D2", {{110, 100}, {110, 104}}, {{111, 100}}, 110, 104, 15},
      {"S8 BM100,100 M+3,+0", {{106, 100}}, {}, 106, 100, 7},
      {"S8 BM100,100 M 110,100", {{110, 100}}, {}, 110, 100, 11},
      {"S2 BM100,100 R8", {{104, 100}}, {{105, 100}}, 104, 100, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.figure);
    // Each case needs its own canvas, since colour and turn outlast a figure and would leak into
    // the next case.
    Canvas canvas;
    canvas.Draw(c.figure);
    for (auto [x, y] : c.on) EXPECT_EQ(canvas.Point(x, y), c.colour) << x << "," << y;
    for (auto [x, y] : c.off) EXPECT_EQ(canvas.Point(x, y), 0) << x << "," << y;
    EXPECT_EQ(canvas.PenX(), c.penX);
    EXPECT_EQ(canvas.PenY(), c.penY);
    // The total catches stray pixels that the on and off lists do not probe.
    EXPECT_EQ(Lit(canvas), c.lit);
  }
}

TEST(CanvasTest, FigureStateCarriesOverToTheNextFigure) {
  Canvas canvas;
  canvas.SetDrawColour(3);
  canvas.Draw("BM100,100 R2");
  EXPECT_EQ(canvas.Point(102, 100), 3);
  canvas.Draw("C9 TA90");  // colour and turn stay until changed, as a symbol's "TA0" relies on
  canvas.Draw("BM200,100 R4");
  // With the quarter turn still in force R4 runs up, from (200,100) to (200,96), in the colour set
  // by C9.
  EXPECT_EQ(canvas.Point(200, 96), 9);
  canvas.Draw("TA0 BM300,100 R4");
  EXPECT_EQ(canvas.Point(304, 100), 9);
  // The pen set by other statements is where a figure starts.
  canvas.PSet(50, 60, 1);
  canvas.Draw("R3");
  // PSet moved the pen to (50,60), yet its colour 1 did not replace the figure colour 9.
  EXPECT_EQ(canvas.Point(53, 60), 9);
  canvas.Draw("P12,9");  // paints at the pen, here the outline's own colour: nothing
  EXPECT_EQ(canvas.Point(54, 60), 0);
  // The outline covers 400 to 410 on both axes in colour 9. The blind move puts the pen inside it,
  // and P then fills with 12 up to border 9.
  canvas.Draw("BM400,100 R10 D10 L10 U10 BM405,105 P12,9");
  EXPECT_EQ(canvas.Point(405, 105), 12);
  EXPECT_EQ(canvas.Point(409, 109), 12);
  EXPECT_EQ(canvas.Point(411, 105), 0);
}

TEST(CanvasTest, PutXorTwiceRestoresThePicture) {
  // The three places are fully on the screen, cut off at the bottom right, and cut off at the top
  // left.
  for (auto [px, py] : Points{{100, 100}, {638, 348}, {-2, -1}}) {
    SCOPED_TRACE(testing::Message() << px << "," << py);
    Canvas canvas;
    canvas.FillBox(10, 10, 13, 11, 5);
    canvas.PSet(12, 12, 3);
    // Both corners are included, so columns 10 to 13 and rows 10 to 12 give 4 by 3. Rows 0 and 1
    // of the image are all 5; row 2 is 0 except for the 3 at column 2.
    const Image img = canvas.Get(10, 10, 13, 12);
    ASSERT_EQ(img.width, 4);
    ASSERT_EQ(img.height, 3);
    canvas.FillBox(100, 100, 103, 102, 6);
    canvas.FillBox(630, 340, 639, 349, 6);
    const auto before = PageCopy(canvas, 0);
    canvas.PutXor(px, py, img);
    if (px == 100) {
      // XOR mixes the image with what is there: 6 ^ 5 = 3 and 6 ^ 3 = 5, while a 0 in the image
      // leaves the 6 alone.
      EXPECT_EQ(canvas.Point(100, 100), 6 ^ 5);
      EXPECT_EQ(canvas.Point(102, 102), 6 ^ 3);
      EXPECT_EQ(canvas.Point(100, 102), 6);
      EXPECT_EQ(canvas.Point(104, 100), 0);
    } else if (px == 638) {
      EXPECT_EQ(canvas.Point(638, 348), 6 ^ 5);
      EXPECT_EQ(canvas.Point(639, 349), 6 ^ 5);
    } else {
      // Placed at (-2,-1), the image shows its pixel (2,1) at the screen's corner, a 5, and its
      // pixel (2,2) one row down, the 3. Clipping must skip the hidden pixels, not shift the
      // image.
      EXPECT_EQ(canvas.Point(0, 0), 5);
      EXPECT_EQ(canvas.Point(0, 1), 3);
    }
    // Without a visible change after the first put, the restored picture below would prove
    // nothing.
    EXPECT_NE(PageCopy(canvas, 0), before);
    canvas.PutXor(px, py, img);
    EXPECT_EQ(PageCopy(canvas, 0), before);
  }
}

TEST(CanvasTest, DrawingOnTheHiddenPageLeavesTheVisibleOneAlone) {
  Canvas canvas;
  canvas.PSet(5, 5, 7);
  canvas.Print(2, 1, "SHOWN");
  // The first argument is the page drawn on, the second the page shown.
  canvas.SetPages(1, 0);
  const auto visible = PageCopy(canvas, 0);
  // Read after the page switch, so that only the drawing that follows could change it.
  uint64_t gen = canvas.Generation();
  canvas.Line(0, 0, 639, 349, 14);
  canvas.Print(1, 1, "HIDDEN", 15, 4);
  canvas.Cls();
  canvas.FillBox(0, 0, 20, 20, 9);
  // The generation counts changes to the visible picture, so work on the hidden page must leave it
  // alone.
  EXPECT_EQ(canvas.Generation(), gen);
  EXPECT_EQ(PageCopy(canvas, 0), visible);
  EXPECT_EQ(canvas.Point(5, 5), 9);  // Point reads the active page
  // With no argument TextDump reads the active page, as Point does; the visible page has to be
  // asked for by number.
  EXPECT_EQ(canvas.TextDump().find("SHOWN"), std::string::npos);
  EXPECT_NE(canvas.TextDump(0).find("SHOWN"), std::string::npos);
  canvas.SetPages(1, 1);
  // Showing another page changes the picture although no pixel was written.
  EXPECT_NE(canvas.Generation(), gen);
  gen = canvas.Generation();
  canvas.PSet(30, 30, 1);
  EXPECT_NE(canvas.Generation(), gen);
  canvas.SetPages(0, 1);
  // Page 0 is active again and still holds its own pixel; the box filled on page 1 did not reach
  // it.
  EXPECT_EQ(canvas.Point(5, 5), 7);
  EXPECT_EQ(canvas.Point(10, 10), 0);
}

TEST(CanvasTest, TextLayerKeepsPrintedCharacters) {
  Canvas canvas;
  // Rows and columns count from 1, so only columns 78 to 80 are left: A, B and C are kept, and D
  // and E are dropped instead of wrapping to row 4.
  canvas.Print(3, 78, "ABCDE");
  canvas.Print(1, 1, "Hi");
  // Rows 0 and 26 lie just outside 1 to 25, so both of these texts must vanish without touching
  // another row.
  canvas.Print(0, 1, "zero");
  canvas.Print(26, 1, "past");
  EXPECT_EQ(canvas.TextAt(3, 78), 'A');
  EXPECT_EQ(canvas.TextAt(3, 80), 'C');
  EXPECT_EQ(canvas.TextAt(4, 1), ' ');
  EXPECT_EQ(canvas.TextRow(3), std::string(77, ' ') + "ABC");
  const std::string dump = canvas.TextDump();
  // Each row is dumped as 80 characters and a line feed, 25 * 81 = 2025 bytes; the fixed size lets
  // the checks below index by row.
  ASSERT_EQ(dump.size(), size_t(25 * 81));
  for (int r = 0; r < 25; ++r) EXPECT_EQ(dump[size_t(r) * 81 + 80], '\n') << r;
  EXPECT_EQ(dump.substr(0, 81), "Hi" + std::string(78, ' ') + "\n");
  EXPECT_EQ(dump.find("zero"), std::string::npos);
  EXPECT_EQ(dump.find("past"), std::string::npos);
  // Code page 437 bytes are kept as they are.
  canvas.Print(2, 1, "\xF8");
  EXPECT_EQ(canvas.TextAt(2, 1), '\xF8');

  canvas.Cls();
  std::string blank;
  for (int r = 0; r < 25; ++r) blank += std::string(80, ' ') + "\n";
  EXPECT_EQ(canvas.TextDump(), blank);
  EXPECT_EQ(Lit(canvas), 0);
}

TEST(CanvasTest, TextCellsFollowTheRowCount) {
  struct Case {
    ScreenMode mode;
    int rows, cell;
  };
  // The cell height is the screen height divided by the rows, rounded down: 350 / 25 = 14, and 350
  // / 43 = 8 with 6 lines left over at the bottom.
  const Case cases[] = {{ScreenMode::Ega350, 25, 14}, {ScreenMode::Ega350, 43, 8},
                        {ScreenMode::Ega200, 25, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows");
    Canvas canvas(c.mode);
    canvas.SetTextRows(c.rows);
    EXPECT_EQ(canvas.TextRows(), c.rows);
    EXPECT_EQ(canvas.CellHeight(), c.cell);
    // Without a font the cell takes its background colour.
    canvas.Print(c.rows, 3, "Z", 15, 4);
    // Column 3 starts after two cells of 8 pixels, at x = 16. Printing on the last row proves the
    // cell height: with 43 rows the cell starts at 42 * 8 = 336.
    const int x0 = 16, y0 = (c.rows - 1) * c.cell;
    EXPECT_EQ(canvas.TextAt(c.rows, 3), 'Z');
    EXPECT_EQ(canvas.Point(x0, y0), 4);
    EXPECT_EQ(canvas.Point(x0 + 7, y0 + c.cell - 1), 4);
    EXPECT_EQ(canvas.Point(x0 - 1, y0), 0);
    EXPECT_EQ(canvas.Point(x0 + 8, y0), 0);
    EXPECT_EQ(canvas.Point(x0, y0 - 1), 0);
    // Exactly one cell is painted, for example 8 * 14 = 112 pixels.
    EXPECT_EQ(Lit(canvas), 8 * c.cell);
    const std::string dump = canvas.TextDump();
    EXPECT_EQ(dump.size(), size_t(c.rows) * 81);
  }
}

TEST(CanvasTest, PrintDrawsGlyphsWithTheConsoleFont) {
  std::string message;
  auto font14 = Font::LoadConsoleFont(14, &message);
  auto font8 = Font::LoadConsoleFont(8, &message);
  // A machine without console fonts skips the test, as there would be no glyphs to compare.
  if (!font14 || !font8) GTEST_SKIP() << "no console font: " << message;
  Canvas canvas;
  canvas.SetFonts(font14, font8);
  canvas.Print(2, 2, "\xDB \xDB", 14, 1);  // full block, space, full block
  // Row 2 covers y 14 to 27 and columns 2 to 4 cover x 8 to 31. The full blocks show the text
  // colour 14, and the space between them, x 16 to 23, the background 1.
  for (int y = 14; y < 28; ++y)
    for (int x = 8; x < 32; ++x)
      EXPECT_EQ(canvas.Point(x, y), (x >= 16 && x < 24) ? 1 : 14) << x << "," << y;
}

// Reads a PNG back as 8-bit RGB.
bool ReadPng(const fs::path& path, int* width, int* height, std::vector<uint8_t>* rgb) {
  // libpng wants the structure zeroed and its version set before the first call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // The format has to be set between the two read calls: the buffer size is worked out from it,
  // and libpng converts the pixels to it whatever the file stores.
  image.format = PNG_FORMAT_RGB;
  rgb->assign(PNG_IMAGE_SIZE(image), 0);
  // A row stride of 0 means rows without padding, so pixel (x, y) starts at byte (y * width + x) *
  // 3. The width and height are written only after this succeeds.
  if (!png_image_finish_read(&image, nullptr, rgb->data(), 0, nullptr)) return false;
  *width = int(image.width);
  *height = int(image.height);
  return true;
}

// Gives each test an empty directory of its own. The process id in its name keeps test programs
// running at the same time apart.
class CanvasPngTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zova_canvas_test_" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left; a directory that does not
    // exist is no error here.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(CanvasPngTest, WritesTheVisiblePageInPaletteColours) {
  struct Case {
    ScreenMode mode;
    int colour;
    Rgb rgb;
  };
  const Case cases[] = {
      {ScreenMode::Ega350, 4, {0xAA, 0, 0}},        {ScreenMode::Ega350, 6, {0xAA, 0x55, 0}},
      {ScreenMode::Ega350, 14, {0xFF, 0xFF, 0x55}}, {ScreenMode::Ega200, 9, {0x55, 0x55, 0xFF}},
      {ScreenMode::Mono200, 1, {0xFF, 0xFF, 0xFF}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colour);
    Canvas canvas(c.mode);
    canvas.PSet(17, 9, c.colour);
    // Drawing now goes to page 1 while page 0 stays visible, so the picture must hold the first
    // pixel and not the second.
    canvas.SetPages(1, 0);
    canvas.PSet(18, 9, c.colour);  // hidden page: not in the picture
    // The name is the same in each case, so from the second one on WritePng has to replace an
    // existing file.
    const fs::path path = dir_ / "snap.png";
    ASSERT_TRUE(canvas.WritePng(path.string()));
    // No temporary file may remain beside a finished picture.
    EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(ReadPng(path, &w, &h, &rgb));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, canvas.Height());
    // Finds one of a pixel's three colour bytes: red of (17,9) is at (9 * 640 + 17) * 3 = 17331.
    auto at = [&](int x, int y, int k) { return int(rgb[(size_t(y) * 640 + x) * 3 + k]); };
    EXPECT_EQ(at(17, 9, 0), c.rgb.r);
    EXPECT_EQ(at(17, 9, 1), c.rgb.g);
    EXPECT_EQ(at(17, 9, 2), c.rgb.b);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(at(18, 9, k), 0);
  }
  // A palette change shows in the picture.
  Canvas canvas;
  canvas.PSet(0, 0, 3);
  // Set after the pixel was drawn: the page keeps attribute 3, and only the colour it is shown in
  // changes.
  canvas.SetPalette(3, 4);  // attribute 3 shows red
  const fs::path path = dir_ / "palette.png";
  ASSERT_TRUE(canvas.WritePng(path.string()));
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  ASSERT_TRUE(ReadPng(path, &w, &h, &rgb));
  EXPECT_EQ(rgb[0], 0xAA);
  EXPECT_EQ(rgb[1], 0);
  EXPECT_EQ(rgb[2], 0);
}

TEST_F(CanvasPngTest, ReportsAPathThatCannotBeWritten) {
  // The directory has something in it, so it cannot simply be replaced by a file of that name.
  fs::create_directories(dir_ / "taken" / "inside");
  // The first path fails because its parent directory does not exist, the second because a
  // directory already has that name.
  const fs::path paths[] = {dir_ / "missing" / "snap.png", dir_ / "taken"};
  Canvas canvas;
  for (const auto& p : paths) {
    SCOPED_TRACE(p.string());
    EXPECT_FALSE(canvas.WritePng(p.string()));
    // A failed write has to clean up its temporary file too.
    EXPECT_FALSE(fs::exists(p.string() + ".tmp"));
  }
  // The failed write must leave the directory and its contents in place.
  EXPECT_TRUE(fs::is_directory(dir_ / "taken" / "inside"));
}

}  // namespace
}  // namespace zova::platform
