// Symbol drawing probed pixel by pixel: numbered and lettered symbols, the vehicles, the
// aircraft's turn with the course, area objects and their corridors, the range-sized and
// text-aligned pictures, the bounds of every picture on both screen heights; the symbol
// menus and their chains; the symbol chart against its expected image.
#include "symbols/symbols.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/station.h"
#include "platform/keys.h"
#include "symbols/menus.h"
#include "symbols/symbols_station.h"
#include "test_station.h"

namespace zova {

using namespace zova::symbols;

namespace {

using namespace zova::test;

TEST_F(SymbolsTest, DigitsAreBoldBlackInAFilledBoxAndLettersInAFilledCircle) {
  struct Probe {
    int dx, dy, colour;  // -1: the unit colour
  };
  struct Case {
    char code;
    int colour;
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      // Digit 5: the box from (x-4, y-4) to (x+5, y+3); the top stroke of the 5 runs from
      // x-3 to x+2 and its bold copy one pixel further right.
      {'5', 10,
       {{-4, -4, -1}, {5, 3, -1}, {-4, 3, -1}, {6, 0, 0}, {0, -5, 0},
        {-3, -3, 0}, {3, -3, 0}, {-3, -2, 0}, {-2, -2, 0}, {1, -2, -1}, {-1, 1, -1}}},
      // Letter C: the circle of radius 5 (3.75 rows high), filled; the C's left stroke at
      // x-3 and x-2, its top at y-3.
      {'C', 12,
       {{5, 0, -1}, {-5, 0, -1}, {6, 0, 0}, {0, -4, -1}, {0, -5, 0}, {3, 0, -1},
        {-3, -2, 0}, {-2, -2, 0}, {-3, 1, 0}, {0, -3, 0}, {1, -3, 0}}},
      // Letter A: the apex at (x-1, y-3) and its bold copy at x.
      {'A', 9, {{-1, -3, 0}, {0, -3, 0}, {-3, 2, 0}, {2, 2, 0}, {-1, 1, -1}, {4, 0, -1}}},
      // Digit 0: the ring of the 0 leaves its inside in the unit colour.
      {'0', 13, {{-3, -1, 0}, {3, 0, 0}, {-1, -3, 0}, {0, 0, -1}, {-4, -4, -1}}},
  };
  const int x = 200, y = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    cv().Cls();
    DrawSymbol(st(), c.code, 0, 0, x, y, c.colour, 0);
    for (const auto& p : c.probes) {
      SCOPED_TRACE(testing::Message() << p.dx << "," << p.dy);
      EXPECT_EQ(At(x + p.dx, y + p.dy), p.colour < 0 ? c.colour : p.colour);
    }
    // Only black and the unit colour: nothing else is drawn for these codes.
    for (const auto& [dx, dy] : Lit(x, y)) EXPECT_EQ(At(x + dx, y + dy), c.colour);
  }
}

TEST_F(SymbolsTest, TheRotationPrefixFollowsTheCourse) {
  struct Case {
    float course;
    const char* prefix;
  };
  const Case cases[] = {{0, "TA0"},        {90, "TA-90"},    {45.7f, "TA-46"}, {359.5f, "TA-360"},
                        {360.5f, "TA0"},   {400, "TA0"},     {-10, "TA0"},     {180, "TA-180"}};
  for (const auto& c : cases) EXPECT_EQ(RotationPrefix(c.course), c.prefix) << c.course;
}

TEST_F(SymbolsTest, AircraftTurnWithTheirCourseAndNothingElseDoes) {
  for (char code : {'\'', '^'}) {
    SCOPED_TRACE(code);
    const Points north = Drawn(code, 0);
    ASSERT_GT(north.size(), 20u);
    // Course 90 turns the picture a quarter clockwise: up becomes right.
    Points turned;
    for (const auto& [dx, dy] : north) turned.insert({-dy, dx});
    EXPECT_EQ(Drawn(code, 90), turned);
    EXPECT_NE(Drawn(code, 90), north);
    // Courses whose turn is out of range draw the picture upright.
    EXPECT_EQ(Drawn(code, 400), north);
    EXPECT_EQ(Drawn(code, -10), north);
  }
  // The house is never turned, not even right after a turned aircraft.
  const Points house = Drawn('-', 0);
  cv().Cls();
  DrawSymbol(st(), '^', 90, 0, 100, 100, 14, 0);
  DrawSymbol(st(), '-', 90, 0, 320, 175, 14, 0);
  Points after;
  for (const auto& [dx, dy] : Lit(320, 175))
    if (std::abs(dx) < 40 && std::abs(dy) < 40) after.insert({dx, dy});
  EXPECT_EQ(after, house);
}

TEST_F(SymbolsTest, VehiclesShareWheelsAndABodyAndAddTheirOwnParts) {
  struct Case {
    char code;
    bool body;
    int extraColour;  // a colour only its own parts use, 0 for none
    bool thirdWheel;
  };
  const Case cases[] = {{'>', true, 0, false}, {'P', true, 9, false}, {'a', true, 12, false},
                        {'f', true, 12, true}, {'k', true, 0, true},  {'b', false, 0, false},
                        {'=', true, 0, false}, {'j', true, 0, false}, {'v', true, 0, false}};
  const int x = 300, y = 150, c = 14;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.code);
    cv().Cls();
    DrawSymbol(st(), k.code, 0, 0, x, y, c, 0);
    // The wheels: circles of radius 1 round (x-4, y+3) and (x+4, y+3).
    EXPECT_EQ(At(x - 5, y + 3), c);
    EXPECT_EQ(At(x + 5, y + 3), c);
    EXPECT_EQ(At(x - 4, y + 3), 0);  // a wheel's middle stays open
    EXPECT_EQ(At(x + 7, y + 1) == c, k.body);
    EXPECT_EQ(At(x - 7, y + 2) == c, k.body);
    EXPECT_EQ(At(x + 11, y + 3) == c, k.thirdWheel);
    if (k.extraColour) {
      EXPECT_GT(CountColour(k.extraColour), 5);
    }
  }
  // On the tinted background the wheels are drawn in colour 4, the body in the unit colour.
  st().sym.tinted = true;
  cv().Cls();
  DrawSymbol(st(), '>', 0, 0, x, y, c, 0);
  EXPECT_EQ(At(x - 5, y + 3), 4);
  EXPECT_EQ(At(x, y + 1), c);
}

TEST_F(SymbolsTest, EveryPictureStaysNearItsPointOnBothScreenHeights) {
  struct Mode {
    platform::ScreenMode mode;
    float yFac;
    int x, y;
  };
  for (const Mode m : {Mode{platform::ScreenMode::Ega350, 1, 320, 175},
                       Mode{platform::ScreenMode::Ega200, 0.5714286f, 320, 100}}) {
    cv().SetMode(m.mode);
    st().view.YFac = m.yFac;
    for (int code = 33; code <= 126; ++code) {
      if (code == 'l' || code == 'm') continue;  // drawn from other points (tests below)
      SCOPED_TRACE(testing::Message() << "code " << char(code) << " height " << cv().Height());
      const Points p = Drawn(char(code), 0, m.x, m.y, 14);
      ASSERT_FALSE(p.empty());
      int reach = 0;
      for (const auto& [dx, dy] : p) reach = std::max({reach, std::abs(dx), std::abs(dy)});
      // An open outline would have let a fill run over the whole screen.
      EXPECT_LE(reach, 30);
      EXPECT_LT(p.size(), 1500u);
      DrawSymbol(st(), char(code), 0, 0, float(m.x), float(m.y), 14, 0);
      EXPECT_EQ(st().tbl.InProc, "Finished Draw Symbol");
    }
  }
}

TEST_F(SymbolsTest, PicturesHaveTheirShapesAndColours) {
  const int x = 320, y = 175;
  // No picture: the point alone, in the unit colour.
  for (char code : {'"', '|', '~'}) {
    EXPECT_EQ(Drawn(code, 0, x, y, 9), (Points{{0, 0}})) << code;
    EXPECT_EQ(At(x, y), 9);
  }
  // Sleet and snow: four star marks at x-20, x-8, x+4 and x+16.
  for (char code : {'e', '*'}) {
    const Points p = Drawn(code, 0);
    for (int dx : {-20, -8, 4, 16})
      for (auto [ox, oy] : {std::pair{-4, 0}, {4, 0}, {0, -4}, {0, 4}, {3, 3}, {-3, -3}})
        EXPECT_TRUE(p.count({dx + ox, oy})) << code << " " << dx + ox << "," << oy;
  }
  // Fixed colours of the weather and light pictures, whatever the unit colour.
  struct Colours {
    char code;
    std::vector<int> colours;
  };
  const Colours colours[] = {{':', {12, 6, 4, 14}}, {'$', {14}},  {'T', {15, 10}},
                             {'M', {10, 14, 11}},   {'L', {10, 14}}, {'N', {11}},
                             {'p', {14, 10}},       {'<', {12}},  {'g', {12}}};
  for (const auto& c : colours) {
    cv().Cls();
    DrawSymbol(st(), c.code, 0, 0, x, y, 10, 0);
    for (int colour : c.colours) EXPECT_GT(CountColour(colour), 0) << c.code << " " << colour;
  }
  // Filled pictures are filled inside their outline: the DF triangle, the BBS box, the
  // house, the gale's two pennants; the node's diamond is not.
  struct Inside {
    char code;
    int dx, dy;
    bool filled;
  };
  const Inside inside[] = {{'\\', 0, 2, true}, {'[', 3, 2, true},  {'-', -2, 2, true},
                           {'&', 2, 1, true},  {'x', 2, 1, false}, {'g', 4, 2, true},
                           {'g', 2, -10, true}, {'<', 2, -10, true}, {'_', 2, 0, true}};
  for (const auto& i : inside) {
    cv().Cls();
    DrawSymbol(st(), i.code, 0, 0, x, y, 13, 0);
    const int expected = i.code == 'g' || i.code == '<' ? 12 : 13;
    EXPECT_EQ(At(x + i.dx, y + i.dy) == expected, i.filled) << i.code;
  }
}

TEST_F(SymbolsTest, RangeSizedPicturesFollowTheViewRange) {
  struct Case {
    char code;
    float range;
    int half;  // half width in pixels
  };
  const Case cases[] = {{'q', 512, 12}, {'q', 8192, 2}, {'q', 64, 16}, {'?', 512, 11},
                        {'c', 1024, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " at " << c.range);
    st().view.Range = c.range;
    const Points p = Drawn(c.code, 0);
    int left = 0, right = 0;
    for (const auto& [dx, dy] : p) {
      left = std::min(left, dx);
      right = std::max(right, dx);
    }
    EXPECT_EQ(right, c.half);
    EXPECT_EQ(left, -c.half);
  }
}

TEST_F(SymbolsTest, TheMilepostFramesItsLabelOnTheTextGrid) {
  struct Case {
    int x, y;
    float rowPx;
  };
  for (const Case c : {Case{203, 100, 14}, Case{77, 250, 14}, Case{400, 60, 8}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    st().view.RowPx = c.rowPx;
    cv().Cls();
    DrawSymbol(st(), 'm', 0, 0, float(c.x), float(c.y), 14, 0);
    // The label of a milepost: three characters at row INT((y+1)/RowPx) and column
    // INT(x/8 + 3), moved 16 pixels left.
    const int row = (c.y + 1) / int(c.rowPx);
    const int col = (c.x - 16) / 8 + 3;
    const int left = (col - 1) * 8, right = left + 3 * 8 - 1;
    const int top = (row - 1) * int(c.rowPx), bottom = top + int(c.rowPx) - 1;
    int fl = 9999, fr = -1, ft = 9999, fb = -1;
    for (const auto& [dx, dy] : Lit(0, 0)) {
      if (dx == c.x && dy == c.y) continue;  // the point itself
      fl = std::min(fl, dx);
      fr = std::max(fr, dx);
      ft = std::min(ft, dy);
      fb = std::max(fb, dy);
    }
    EXPECT_EQ(fr - fl, 28);
    EXPECT_EQ(fb - ft, 16);
    EXPECT_LT(fl, left);
    EXPECT_GT(fr, right);
    EXPECT_LE(ft, top);
    EXPECT_GT(fb, bottom);
  }
}

TEST_F(SymbolsTest, AreaObjectsDrawTheirShapeToTheFarCorner) {
  // The object's point (300, 200), the far corner at column 320 (speed), row 180 (course),
  // drawn in colour 13: the packed colour is 130 + shape.
  const int x = 300, y = 200, fx = 320, fy = 180, c = 13;
  struct Probe {
    int x, y;
    bool lit;
  };
  struct Case {
    int shape;
    std::vector<Probe> probes;
    int litCount;  // exact number of lit pixels, 0 for no check
  };
  const Case cases[] = {
      {0, {{320, 200, true}, {280, 200, true}, {310, 200, false}, {300, 200, true}}, 0},
      {5, {{320, 200, true}, {310, 200, true}, {300, 190, true}, {325, 200, false}}, 0},
      {1, {{310, 190, true}, {320, 180, true}, {330, 170, false}}, 21},
      {6, {{310, 190, true}, {320, 180, true}}, 21},
      {3, {{320, 180, true}, {340, 200, true}, {320, 200, true}, {330, 190, true},
           {320, 195, false}}, 0},
      {8, {{320, 195, true}, {310, 198, true}, {345, 200, false}}, 0},
      {4, {{310, 180, true}, {300, 190, true}, {320, 190, true}, {310, 190, false}}, 0},
      {9, {{310, 190, true}, {301, 181, true}, {321, 190, false}}, 0},
      {2, {{300, 200, true}}, 1},
      {7, {{300, 200, true}}, 1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.shape);
    cv().Cls();
    DrawSymbol(st(), 'l', float(fy), float(fx), float(x), float(y), c * 10 + k.shape, 0);
    for (const auto& p : k.probes) {
      SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
      EXPECT_EQ(At(p.x, p.y), p.lit ? c : 0);
    }
    if (k.litCount) {
      EXPECT_EQ(int(Lit(0, 0).size()), k.litCount);
    }
  }
}

TEST_F(SymbolsTest, AnAreaObjectsCorridorRunsDashedAlongBothSides) {
  struct Case {
    int fx, fy;       // far corner (speed, course)
    float width;
    int axis;         // 0: rows y +- off are dashed, 1: columns x +- off
    int off;
  };
  // Width 10: rows 200 +- 10 / 1.219 (8 pixels) for a level object, columns 300 +- 10 x 1.219
  // (12 pixels) for an upright one, whose divisor is zero.
  const Case cases[] = {{360, 200, 10, 0, 8}, {300, 140, 10, 1, 12}};
  const int x = 300, y = 200, c = 11;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.axis);
    cv().Cls();
    DrawSymbol(st(), 'l', float(k.fy), float(k.fx), float(x), float(y), c * 10 + 1, k.width);
    for (int side : {-1, 1}) {
      int lit = 0, gaps = 0;
      for (int t = 1; t < 60; ++t) {
        int px = k.axis == 0 ? x + t : x + side * k.off;
        int py = k.axis == 0 ? y + side * k.off : y - t;
        int v = At(px, py);
        if (v == c) ++lit;
        else if (v == 0) ++gaps;
      }
      // Pattern 255: eight pixels off, eight on.
      EXPECT_GT(lit, 20);
      EXPECT_GT(gaps, 20);
    }
    // Nothing between the axis and the corridor.
    EXPECT_EQ(k.axis == 0 ? At(x + 30, y + 4) : At(x + 6, y - 30), 0);
  }
}

class SymbolMenuTest : public SymbolsTest {
 protected:
  std::string Choose(const std::vector<std::string>& keys) {
    for (const auto& k : keys) ts_.plat().TypeAhead(k);
    return SymbolMenu(st());
  }
};

TEST_F(SymbolMenuTest, KeysAndChainsGiveTheirCodes) {
  struct Case {
    std::vector<std::string> keys;
    std::string code;
  };
  const std::string esc(1, keys::kEsc), enter(1, keys::kEnter);
  const Case cases[] = {
      {{"M", "V", "L", "C"}, "C"}, {{"W", "R"}, "\""},     {{"O", "A"}, "l"},
      {{"Z"}, ""},                 {{"d"}, "\\"},          {{"F"}, ":"},
      {{"L"}, "L"},                {{"B", "y"}, "y"},      {{"B", "Q"}, "-"},
      {{"M", "A"}, "'"},           {{"M", "J"}, "^"},      {{"M", "V", "B"}, "U"},
      {{"M", "V", "T"}, "k"},      {{"W", "S", "N"}, "t"}, {{"W", "S", "T"}, "T"},
      {{"W", "$"}, "$"},           {{"W", "W"}, "_"},      {{"P", "X"}, "%"},
      {{"P", "Q"}, "-"},           {{"S", "M"}, "m"},      {{"S", "S"}, "K"},
      {{"O", "7"}, "7"},           {{"O", "Z"}, "z"},      {{"M", "V", "L", "K"}, ""},
      {{enter}, ""},               {{"B", esc}, ""},       {{keys::Ext(keys::kF1)}, ""},
      {{"W", "X"}, ""},
  };
  for (const auto& c : cases) {
    std::string trace;
    for (const auto& k : c.keys) trace += keys::Name(k) + " ";
    SCOPED_TRACE(trace);
    EXPECT_EQ(Choose(c.keys), c.code);
    EXPECT_EQ(ts_.plat().InKey(), "");  // each step took exactly one key
  }
}

TEST_F(SymbolMenuTest, AStepTakesOneKeyAndGivesUpAfterTwentySeconds) {
  ts_.plat().TypeAhead("O");
  ts_.plat().TypeAhead("A");
  ts_.plat().TypeAhead("X");
  EXPECT_EQ(SymbolMenu(st()), "l");
  EXPECT_EQ(ts_.plat().InKey(), "X");  // the key after the choice stays queued

  const double start = st().Timer();
  EXPECT_EQ(SymbolMenu(st()), "");
  const double waited = st().Timer() - start;
  EXPECT_GE(waited, 20);
  EXPECT_LT(waited, 21);
  EXPECT_EQ(cv().TextRow(25), std::string(80, ' '));  // the prompt is taken away
}

// The chart as the expected image has it: regenerated only with ZOVA_REGEN_IMAGES=1.
const std::filesystem::path kChartPng =
    std::filesystem::path(ZOVA_SOURCE_DIR) / "tests/symbols/expected/symchart.png";

bool ReadPng(const std::filesystem::path& path, int& w, int& h, std::vector<uint8_t>& rgb) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  bool ok = png_image_begin_read_from_stdio(&img, f);
  if (ok) {
    img.format = PNG_FORMAT_RGB;
    w = int(img.width);
    h = int(img.height);
    rgb.assign(PNG_IMAGE_SIZE(img), 0);
    ok = png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr);
  }
  png_image_free(&img);
  std::fclose(f);
  return ok;
}

TEST_F(SymbolsTest, TheSymbolChartDrawsEveryCodeAtItsPlace) {
  SymChart(st());
  EXPECT_EQ(cv().TextRow(1).substr(0, 15), "ASCII ORDER OF ");
  EXPECT_EQ(cv().TextRow(2).substr(0, 15), "ZOVA  SYMBOLS: ");
  // Every code is drawn at its place: the first at column 185, row 23; each next one 50
  // columns right and 3 rows down, twelve to a row.
  EXPECT_EQ(SymChartPoint(st(), 33).x, 185);
  EXPECT_FLOAT_EQ(SymChartPoint(st(), 33).y, 23);
  EXPECT_EQ(SymChartPoint(st(), 125).x, 585);
  EXPECT_FLOAT_EQ(SymChartPoint(st(), 125).y, 299);
  // Each code has something drawn at its point (a digit's or letter's black stroke may
  // cross the point itself, so the pixels round it count too).
  for (int code = 33; code <= 125; ++code) {
    const ChartPoint p = SymChartPoint(st(), code);
    int lit = 0;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) lit += At(p.x + dx, int(std::lround(p.y)) + dy) > 0;
    EXPECT_GT(lit, 0) << char(code);
  }
  // The frame.
  EXPECT_EQ(At(639, 200), 15);
  EXPECT_EQ(At(0, 334), 15);
  EXPECT_EQ(At(320, 334), 15);
  EXPECT_EQ(At(320, 340), 0);

  if (const char* regen = std::getenv("ZOVA_REGEN_IMAGES"); regen && std::string(regen) == "1") {
    std::filesystem::create_directories(kChartPng.parent_path());
    ASSERT_TRUE(cv().WritePng(kChartPng.string()));
    GTEST_SKIP() << "regenerated " << kChartPng;
  }
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  ASSERT_TRUE(ReadPng(kChartPng, w, h, rgb))
      << kChartPng << " is missing; run the test with ZOVA_REGEN_IMAGES=1 to make it";
  ASSERT_EQ(w, platform::Canvas::kWidth);
  ASSERT_EQ(h, cv().Height());
  int differ = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const platform::Rgb c = cv().PaletteRgb(At(x, y));
      const uint8_t* e = &rgb[(size_t(y) * w + x) * 3];
      if (c.r != e[0] || c.g != e[1] || c.b != e[2]) {
        if (differ < 5) ADD_FAILURE() << "pixel " << x << "," << y << " differs";
        ++differ;
      }
    }
  EXPECT_EQ(differ, 0);
}

}  // namespace
}  // namespace zova
