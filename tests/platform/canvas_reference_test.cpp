// The canvas's fast drawing against straightforward reference drawings: lines stepped with
// integers against the rounding formula they follow (every octant, dash patterns, clipped
// and far-away ends, box outlines), flood fills with reused work space against a plain
// breadth-first fill of odd shapes, and printing a glyph row at a time, skipping cells that
// are still as printed, against pixel-by-pixel printing through sequences of prints and
// drawings over them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/canvas.h"
#include "platform/font.h"

namespace zova::platform {
namespace {

namespace fs = std::filesystem;

using Pixels = std::vector<uint8_t>;

Pixels PageOf(const Canvas& c, int page) {
  const uint8_t* p = c.Pixels(page);
  return {p, p + size_t(Canvas::kWidth) * c.Height()};
}

// The line as its rounding rule defines it: step i of n along the major axis has the minor
// coordinate b1 + i*db/n rounded to nearest, halves away from the start; the dash pattern
// runs from the first step whether or not it is on the screen.
long long ReferenceTrace(Pixels& px, int height, long long x1, long long y1, long long x2, long long y2,
                         uint8_t colour, uint16_t style, bool skipLast, long long phase) {
  long long dx = x2 - x1, dy = y2 - y1;
  long long n = std::max(std::llabs(dx), std::llabs(dy));
  long long last = skipLast ? n - 1 : n;
  auto plot = [&](long long x, long long y, long long step) {
    if (x >= 0 && x < Canvas::kWidth && y >= 0 && y < height && ((style >> (15 - (phase + step) % 16)) & 1))
      px[size_t(y) * Canvas::kWidth + size_t(x)] = colour;
  };
  if (n == 0) {
    if (!skipLast) plot(x1, y1, 0);
    return skipLast ? 0 : 1;
  }
  bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const long long a1 = xMajor ? x1 : y1, limit = xMajor ? Canvas::kWidth : height;
  const int sa = (xMajor ? dx : dy) > 0 ? 1 : -1;
  for (long long i = 0; i <= last; ++i) {
    long long a = a1 + sa * i;
    // Far ends: jump to where the major coordinate reaches the screen, stop where it leaves.
    if (a < 0 && sa < 0) break;
    if (a >= limit && sa > 0) break;
    if (a < 0 || a >= limit) {
      i += (sa > 0 ? -a : a - (limit - 1)) - 1;
      continue;
    }
    long long db = xMajor ? dy : dx;
    long long off = (long long)((__int128(2) * i * std::llabs(db) + n) / (__int128(2) * n));
    long long b = (xMajor ? y1 : x1) + (db < 0 ? -off : off);
    if (xMajor) plot(a, b, i);
    else plot(b, a, i);
  }
  return last + 1;
}

TEST(CanvasReference, LinesInEveryOctantWithDashesAndClipping) {
  std::mt19937 gen(4242);
  Canvas canvas;
  Pixels want(size_t(Canvas::kWidth) * canvas.Height(), 0);
  auto coord = [&](int span, int margin) {
    switch (gen() % 8) {
      case 0: return int(gen() % 2 ? 1000000000 : -1000000000) + int(gen() % 100);  // far off
      case 1: return -margin + int(gen() % 20);
      default: return int(gen() % unsigned(span + 2 * margin)) - margin;
    }
  };
  const uint16_t styles[] = {0xFFFF, 0x00FF, 0xF0F0, 0x8001, 0xAAAA, 0x1234, 0};
  for (int k = 0; k < 20000; ++k) {
    int x1 = coord(640, 300), y1 = coord(350, 300), x2 = coord(640, 300), y2 = coord(350, 300);
    if (k % 5 == 0) {  // short lines near the screen, every direction and length
      x1 = int(gen() % 660) - 10;
      y1 = int(gen() % 370) - 10;
      x2 = x1 + int(gen() % 41) - 20;
      y2 = y1 + int(gen() % 41) - 20;
    }
    const uint8_t colour = uint8_t(1 + gen() % 15);
    const uint16_t style = styles[gen() % std::size(styles)];
    if (k % 7 == 3) {
      canvas.Box(x1, y1, x2, y2, colour, style);
      if (x1 == x2 || y1 == y2) {
        ReferenceTrace(want, canvas.Height(), x1, y1, x2, y2, colour, style, false, 0);
      } else {
        const long long corners[5][2] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
        long long phase = 0;
        for (int s = 0; s < 4; ++s)
          phase += ReferenceTrace(want, canvas.Height(), corners[s][0], corners[s][1], corners[s + 1][0],
                                  corners[s + 1][1], colour, style, true, phase);
      }
    } else {
      canvas.Line(x1, y1, x2, y2, colour, style);
      ReferenceTrace(want, canvas.Height(), x1, y1, x2, y2, colour, style, false, 0);
    }
    if (k % 500 == 499) {
      ASSERT_EQ(PageOf(canvas, 0), want) << "after " << k + 1 << " lines";
    }
  }
  EXPECT_EQ(PageOf(canvas, 0), want);
}

// Every pixel 4-connected to the start through pixels that are not the border colour.
void ReferenceFill(Pixels& px, int height, int x, int y, uint8_t fill, uint8_t border) {
  if (x < 0 || x >= Canvas::kWidth || y < 0 || y >= height) return;
  std::vector<uint8_t> reached(px.size(), 0);
  std::deque<std::pair<int, int>> todo{{x, y}};
  while (!todo.empty()) {
    auto [cx, cy] = todo.front();
    todo.pop_front();
    if (cx < 0 || cx >= Canvas::kWidth || cy < 0 || cy >= height) continue;
    size_t i = size_t(cy) * Canvas::kWidth + size_t(cx);
    if (reached[i] || px[i] == border) continue;
    reached[i] = 1;
    todo.insert(todo.end(), {{cx - 1, cy}, {cx + 1, cy}, {cx, cy - 1}, {cx, cy + 1}});
  }
  for (size_t i = 0; i < px.size(); ++i)
    if (reached[i]) px[i] = fill;
}

TEST(CanvasReference, FillsOfOddShapes) {
  std::mt19937 gen(77);
  for (ScreenMode mode : {ScreenMode::Ega350, ScreenMode::Mono200}) {
    Canvas canvas(mode);
    const int colours = canvas.Colours();
    for (int round = 0; round < 60; ++round) {
      // Speckles, rings, spirals of lines, boxes with gaps, in a few colours; then fills
      // from anywhere, into them and around them, with the border colour as the fill and
      // without.
      for (int k = 0; k < 300; ++k)
        canvas.PSet(int(gen() % 640), int(gen() % unsigned(canvas.Height())), int(gen() % unsigned(colours)));
      for (int k = 0; k < 12; ++k) {
        int c = int(gen() % unsigned(colours));
        int x = int(gen() % 700) - 30, y = int(gen() % 400) - 25, r = int(gen() % 120);
        switch (k % 4) {
          case 0: canvas.Circle(x, y, r, c); break;
          case 1: canvas.Box(x, y, x + r, y + r / 2, c, uint16_t(gen() % 2 ? 0xFFFF : 0xFFF0)); break;
          case 2:
            for (int s = 0; s < 20; ++s) canvas.Line(x + s * 3, y - s * 2, x - s * 4 + r, y + s * 3, c);
            break;
          default: canvas.Circle(x, y, r, c, 0.5, 5.5); break;
        }
      }
      for (int k = 0; k < 6; ++k) {
        Pixels want = PageOf(canvas, 0);
        const int border = int(gen() % unsigned(colours));
        const int fill = k % 2 ? border : int(gen() % unsigned(colours));
        const int x = int(gen() % 660) - 10, y = int(gen() % unsigned(canvas.Height() + 20)) - 10;
        canvas.Paint(x, y, fill, border);
        ReferenceFill(want, canvas.Height(), x, y, uint8_t(fill), uint8_t(border));
        ASSERT_EQ(PageOf(canvas, 0), want) << "round " << round << " fill " << k;
      }
      if (round % 10 == 9) canvas.Cls();
    }
  }
}

// A PSF1 font of random glyphs (256 of the given height), so that the test does not depend
// on the fonts installed.
std::shared_ptr<const Font> RandomFont(const fs::path& path, int height, unsigned seed) {
  std::mt19937 gen(seed);
  std::string data = {char(0x36), char(0x04), char(0), char(height)};
  for (int i = 0; i < 256 * height; ++i) data += char(gen() & 0xFF);
  std::ofstream(path, std::ios::binary) << data;
  std::string message;
  auto font = Font::Load(path.string(), &message);
  EXPECT_TRUE(font) << message;
  return font;
}

// Printing as the pixel-by-pixel loop did it: each glyph bit through PSet.
void ReferencePrint(Canvas& c, const Font* font14, const Font* font8, int row, int col, const std::string& text,
                    int fg, int bg) {
  if (row < 1 || row > c.TextRows()) return;
  const int cell = c.CellHeight();
  const Font* font = cell >= 14 ? font14 : font8;
  if (!font) font = font14 ? font14 : font8;
  for (size_t k = 0; k < text.size(); ++k) {
    long long cc = (long long)col + (long long)k;
    if (cc < 1) continue;
    if (cc > Canvas::kColumns) break;
    const int x0 = int(cc - 1) * 8, y0 = (row - 1) * cell;
    for (int r = 0; r < cell && y0 + r < c.Height(); ++r) {
      const uint8_t bits = font ? font->Row(static_cast<unsigned char>(text[k]), r) : 0;
      for (int bit = 0; bit < 8; ++bit) c.PSet(x0 + bit, y0 + r, (bits & (0x80 >> bit)) ? fg : bg);
    }
  }
}

TEST(CanvasReference, PrintsThroughDrawingsOverThem) {
  const fs::path dir = fs::temp_directory_path() / ("zova_canvas_reference_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto a14 = RandomFont(dir / "a14.psf", 14, 1), a8 = RandomFont(dir / "a8.psf", 8, 2);
  auto b14 = RandomFont(dir / "b14.psf", 14, 3), b8 = RandomFont(dir / "b8.psf", 8, 4);
  fs::remove_all(dir);
  ASSERT_TRUE(a14 && a8 && b14 && b8);

  std::mt19937 gen(99);
  Canvas fast, ref;  // fast prints as the canvas does; ref prints pixel by pixel
  const Font *f14 = a14.get(), *f8 = a8.get();
  fast.SetFonts(a14, a8);
  auto both = [&](auto&& op) {
    op(fast);
    op(ref);
  };
  auto print = [&](int row, int col, const std::string& text, int fg, int bg) {
    fast.Print(row, col, text, fg, bg);
    ReferencePrint(ref, f14, f8, row, col, text, fg, bg);
  };
  // A text printed before a change that invalidates every cell (new glyphs, another cell
  // height, a cleared page) must be drawn again when it is printed again after it.
  auto across = [&](auto&& change) {
    const int row = 1 + int(gen() % 25), col = int(gen() % 70) + 1;
    print(row, col, "SAME\xDB", 15, 1);
    change();
    print(row, col, "SAME\xDB", 15, 1);
    return PageOf(fast, fast.ActivePage()) == PageOf(ref, ref.ActivePage());
  };
  // A few texts, printed again and again at a few places, so that most prints find their
  // cells as they left them.
  const std::vector<std::string> texts = {"N0CALL>ZOVA,RELAY*:Beacon", "Hrd:", "Add:", std::string(80, ' '),
                                          "\xDB\xB0\xB1\xB2 box", "", "W1AW-9", "x"};
  for (int step = 0; step < 30000; ++step) {
    const unsigned op = gen() % 100;
    if (op < 70) {
      const int row = int(gen() % 46) - 1, col = int(gen() % 90) - 8;
      const std::string& text = texts[gen() % texts.size()];
      const int fg = int(gen() % 3) * 7, bg = int(gen() % 2);
      print(row, col, text, fg, bg);
      continue;
    }
    const int x = int(gen() % 700) - 30, y = int(gen() % 400) - 25, c = int(gen() % 16);
    const int w = int(gen() % 40), h = int(gen() % 30), border = int(gen() % 16);
    switch (op) {
      case 70: case 71: case 72: case 73: both([&](Canvas& k) { k.Line(x, y, x + w, y - h, c); }); break;
      case 74: case 75: both([&](Canvas& k) { k.PSet(x, y, c); }); break;
      case 76: case 77: both([&](Canvas& k) { k.FillBox(x, y, x + w, y + h, c); }); break;
      case 78: case 79: both([&](Canvas& k) { k.Box(x, y, x + w, y + h, c, 0xF0F0); }); break;
      case 80: case 81: both([&](Canvas& k) { k.Circle(x, y, w / 2, c); }); break;
      case 82: case 83: both([&](Canvas& k) { k.Paint(x, y, c, border); }); break;
      case 84: both([&](Canvas& k) {
          k.SetPen(x, y);
          k.Draw("C" + std::to_string(c) + "R9D4L9U4BF2P" + std::to_string(c) + "," + std::to_string(c));
        });
        break;
      case 85: {
        Image img = fast.Get(x, y, x + w, y + h);
        both([&](Canvas& k) { k.PutXor(x + 3, y + 5, img); });
        break;
      }
      case 86: ASSERT_TRUE(across([&] { both([&](Canvas& k) { k.Cls(); }); })) << "Cls"; break;
      case 87: case 88: {
        const int active = int(gen() % 2), visible = int(gen() % 2);
        both([&](Canvas& k) { k.SetPages(active, visible); });
        break;
      }
      case 89: {
        const int rows = fast.TextRows() == 25 ? 43 : 25;
        ASSERT_TRUE(across([&] { both([&](Canvas& k) { k.SetTextRows(rows); }); })) << "rows";
        break;
      }
      case 90:
        ASSERT_TRUE(across([&] {
          const bool second = f14 == a14.get();
          f14 = second ? b14.get() : a14.get();
          f8 = second ? b8.get() : a8.get();
          fast.SetFonts(second ? b14 : a14, second ? b8 : a8);
        })) << "fonts";
        break;
      case 91:
        if (gen() % 20 == 0) {
          const ScreenMode mode = gen() % 2 ? ScreenMode::Ega200 : ScreenMode::Ega350;
          both([&](Canvas& k) { k.SetMode(mode); });
        }
        break;
      default: {
        // The same text twice in a row changes nothing the second time.
        const int row = 1 + int(gen() % unsigned(fast.TextRows())), col = int(gen() % 70) + 1;
        print(row, col, "AGAIN", 14, 1);
        const uint64_t before = fast.Generation();
        fast.Print(row, col, "AGAIN", 14, 1);
        ASSERT_EQ(fast.Generation(), before) << "a print that changes nothing";
        break;
      }
    }
    if (step % 1000 == 999) {
      ASSERT_EQ(PageOf(fast, 0), PageOf(ref, 0)) << "page 0 after step " << step;
      ASSERT_EQ(PageOf(fast, 1), PageOf(ref, 1)) << "page 1 after step " << step;
    }
  }
  EXPECT_EQ(PageOf(fast, 0), PageOf(ref, 0));
  EXPECT_EQ(PageOf(fast, 1), PageOf(ref, 1));
}

}  // namespace
}  // namespace zova::platform
