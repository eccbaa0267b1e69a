// The overlays: grid-square locators, the grid lines at their computed rows and columns, the
// locator readout, the range rings, and the bearing/range readout with its lines.
#include "maps/overlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/basic.h"
#include "core/station.h"
#include "geo/geometry.h"
#include "geo/locator.h"
#include "geo/projection.h"
#include "maps/maps.h"
#include "test_station.h"

namespace zova {

using namespace zova::geo;
using namespace zova::maps;

namespace {

class OverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetViewGeometry(st());
    st().pages.Page = Page::Map;
  }
  Station& st() { return ts_.st(); }
  ViewState& v() { return ts_.st().view; }
  std::string At(int r, int col, size_t len) { return st().scr().TextRow(r).substr(col - 1, len); }
  int Point(float x, float y) { return st().scr().Point(Px(x), Px(y)); }
  static int Px(float x) { return static_cast<int>(basic::Cint(x)); }
  // Whether any pixel within one of (x, y) has the colour (for ring outlines).
  bool Near(float x, float y, int colour) {
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (st().scr().Point(Px(x) + dx, Px(y) + dy) == colour) return true;
    return false;
  }
  void SetView(float lat, float lon, float range) {
    st().scr().Cls();
    v().CenLat = v().CurLat = lat;
    v().CenLon = v().CurLon = lon;
    v().Range = range;
    v().Scale = 10000 / range;
    v().XFac = 1.3714286f * std::cos(lat / 57.296f);
  }
  test::TestStation ts_;
};

TEST_F(OverlayTest, SquareAndFieldLinesLieOnTheirDegrees) {
  struct Case {
    float lat, lon, range;
    float latStep, lonStep;  // degrees between lines
  };
  const Case cases[] = {
      {38.5f, 76.5f, 64, 1, 2},    {38.5f, 77.5f, 64, 1, 2},    {-33.3f, -151.2f, 128, 1, 2},
      {38.5f, 76.5f, 1024, 10, 20}, {45, 100, 600, 10, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lat << "," << c.lon << " at " << c.range);
    SetView(c.lat, c.lon, c.range);
    EXPECT_EQ(GridOverlay(st()).size(), 6u);
    const float kx = v().Scale * v().XFac, ky = v().Scale * v().YFac;
    // The line of latitude below the centre and the next two up and down.
    float below = std::floor(c.lat / c.latStep) * c.latStep;
    for (int k = -1; k <= 2; ++k) {
      float y = 175 + (c.lat - (below + k * c.latStep)) * ky;
      if (y < 0 || y > 349) continue;
      EXPECT_EQ(Point(10, y), 1) << "latitude " << below + k * c.latStep;
      EXPECT_EQ(Point(630, y), 1);
    }
    // Columns of the even longitudes (multiples of the step) round the centre.
    float east = std::floor(c.lon / c.lonStep) * c.lonStep;
    for (int k = -1; k <= 2; ++k) {
      float x = 320 + (c.lon - (east + k * c.lonStep)) * kx;
      if (x < 0 || x > 639) continue;
      EXPECT_EQ(Point(x, 340), 1) << "longitude " << east + k * c.lonStep;
      // Half-way between two lines nothing is drawn.
      float mid = x - c.lonStep / 2 * kx;
      if (mid > 0 && mid < 639) {
        EXPECT_EQ(Point(mid, 340), 0);
      }
    }
    // Nor half-way between two lines of latitude.
    EXPECT_EQ(Point(10, 175 + (c.lat - below - c.latStep / 2) * ky), 0);
  }
  // At Range 64 square lines are 156.25 rows and 2 x 156.25 x XFac columns apart.
  SetView(38.5f, 76.5f, 64);
  GridOverlay(st());
  EXPECT_EQ(Point(10, 175 - 0.5f * 156.25f), 1);
  EXPECT_EQ(Point(10, 175 + 0.5f * 156.25f), 1);
  EXPECT_EQ(Point(320 + 0.5f * 156.25f * v().XFac, 200), 1);
  EXPECT_EQ(Point(320 - 1.5f * 156.25f * v().XFac, 200), 1);
  EXPECT_EQ(Point(320 - 0.5f * 156.25f * v().XFac, 200), 0);  // 77 W is odd: no line
}

TEST_F(OverlayTest, GridReadoutShowsTheCursorsLocator) {
  SetView(38.5f, 76.5f, 64);
  v().CurLat = 38.98f;
  v().CurLon = 76.5f;
  EXPECT_EQ(GridOverlay(st()), "FM18sx");
  EXPECT_EQ(At(4, 1, 15), " Grid-SQ FM18sx");
  const int h = st().scr().CellHeight();
  EXPECT_EQ(st().scr().Point(123, 3 * h + 5), 10);
  EXPECT_EQ(st().scr().Point(0, 3 * h + 5), 10);
  EXPECT_EQ(st().scr().Point(60, 4 * h - 1), 10);
}

TEST_F(OverlayTest, BearingAndRangeFromTheCentreToTheCursor) {
  struct Case {
    float dLat, dLon;  // cursor offset from the centre in degrees (longitude west positive)
    bool metric;
    std::string text;
  };
  const Case cases[] = {
      {1, 0, false, " B/R 000 69 mi"},      // 60 nautical miles north: 69 statute miles
      {1, 0, true, " B/R 000 111 km"},
      {-0.5f, 0, false, " B/R 180 34 mi"},  // due south
      {0, 0, false, " B/R 000 0 mi"},       // on the centre
      {0, -1, false, " B/R 089 54 mi"},     // east: the great circle starts just north of east
      {0, 1, false, " B/R 270 54 mi"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SetView(38, 77, 64);
    v().Metric = c.metric;
    v().CurLat = 38 + c.dLat;
    v().CurLon = 77 + c.dLon;
    RangeRings(st());
    EXPECT_EQ(At(4, 1, c.text.size()), c.text);
  }
  const int h = st().scr().CellHeight();
  EXPECT_EQ(st().scr().Point(123, 3 * h + 5), 9);
}

TEST_F(OverlayTest, RingsAndLinesAtTheirComputedPoints) {
  SetView(38, 77, 64);
  v().CurLon = 76;  // a degree east, on the centre row
  RangeRings(st());
  // Rings of 196.1, 147.1, 98.0 and 49.0 pixels in colours 15, 8, 7 and 8 (squeezed upright by
  // the screen's aspect).
  struct Ring {
    float r;
    int colour;
  };
  const double aspect = st().scr().DefaultAspect();
  for (const Ring& ring : {Ring{196.08f, 15}, Ring{147.06f, 8}, Ring{98.04f, 7}, Ring{49.02f, 8}}) {
    SCOPED_TRACE(ring.r);
    EXPECT_TRUE(Near(320 - ring.r, 175, ring.colour));
    EXPECT_TRUE(Near(320, 175 - ring.r * aspect, ring.colour));
    EXPECT_TRUE(Near(320, 175 + ring.r * aspect, ring.colour));
  }
  EXPECT_EQ(st().scr().Point(320 - 120, 175), 0);
  // The dotted line to the cursor: pattern 255 leaves 8 pixels, then draws 8.
  EXPECT_EQ(st().scr().Point(322, 175), 0);
  EXPECT_EQ(st().scr().Point(330, 175), 7);
  EXPECT_EQ(st().scr().Point(338, 175), 0);

  // From range 1024 the initial great-circle direction is drawn too, in yellow, Range/4
  // nautical miles long.
  struct Case {
    float range;
    bool yellow;
  };
  for (const Case& c : {Case{1024, true}, Case{2048, true}, Case{512, false}}) {
    SCOPED_TRACE(c.range);
    SetView(38, 77, c.range);
    v().CurLon = 60;
    RangeRings(st());
    EXPECT_EQ(st().scr().Point(322, 175) == 14, c.yellow);
    // Half-way along the yellow line: Range/4 nautical miles along the initial bearing.
    float b = GcDist(38, 77, 38, 60).bearing / 57.3f, nm = c.range / 4;
    float lat = 38 + nm * std::cos(b) / 60, lon = 77 - nm * std::sin(b) / (60 * std::cos(38 / 57.296f));
    float midX = (320 + LonToX(st(), lon)) / 2, midY = (175 + LatToY(st(), lat)) / 2;
    EXPECT_LT(midY, 174);  // a little north of east, where the great circle starts
    EXPECT_EQ(Near(midX, midY, 14), c.yellow);
  }
}

}  // namespace
}  // namespace zova
