// A station for the unit-drawing tests: a map view round 38 N 77 W on the headless screen,
// and probes of what a unit left on it.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/station.h"
#include "core/tables.h"
#include "decode/position.h"
#include "geo/geometry.h"
#include "geo/projection.h"
#include "symbols/units.h"
#include "test_station.h"

namespace zova::test {

using namespace zova::geo;
using namespace zova::decode;
using namespace zova::symbols;

constexpr float kCenLat = 38, kCenLon = 77;

struct Pt {
  int x, y;
};

// The view the map redraw leaves: centre 38N 77W on the 350-line screen.
inline void SetView(Station& st, float range) {
  auto& v = st.view;
  st.core.Display = "VGA";
  st.core.ScrRows = 25;
  SetViewGeometry(st);
  v.CenLat = kCenLat;
  v.CenLon = kCenLon;
  v.Range = range;
  v.Scale = 10000 / range;
  v.cosLat = std::cos(kCenLat / 57.296f);
  v.XFac = 1.3714286f * v.cosLat;
}

// A record whose position lies under the screen pixel (px, py). Columns: call 1-10, receive
// time 11-16, kind 18, report time 19-25, latitude 26-33, table 34, longitude 35-43,
// symbol 44, the rest from 45.
inline Rec80 RecAt(const Station& st, float px, float py, char sym, const std::string& rest = "",
                  char kind = '@', const std::string& received = "151200", const std::string& call = "W1AW") {
  const auto& v = st.view;
  const float lat = v.CenLat - (py - v.YCen) / (v.Scale * v.YFac);
  const float lon = v.CenLon - (px - 320) / (v.Scale * v.XFac);
  const LatLonText t = FmtLatLon(lat, lon);
  return Rec80(Call10(call) + received + " " + kind + "151200z" + t.lat + "/" + t.lon + sym + rest);
}

// Where the unit of a record is drawn, without dead reckoning.
inline Pt PointOf(const Station& st, const Rec80& rec) {
  const RecPosition p = RecLatLon(rec);
  return {int(std::lround(LonToX(st, p.lon))), int(std::lround(LatToY(st, p.lat)))};
}

class UnitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetView(st(), 64);
    st().tbl.Stamp = "151200";
    st().pages.Page = Page::Map;
  }
  Station& st() { return ts_.st(); }
  platform::Canvas& cv() { return st().scr(); }
  int At(int x, int y) { return cv().Point(x, y); }
  int At(Pt p, int dx = 0, int dy = 0) { return cv().Point(p.x + dx, p.y + dy); }
  // Draws a record as the map redraw does.
  void Draw(const Rec80& rec, int mode = 0, float mark = 0, int entry = -1) {
    float hilite = 0;
    DrwUnit(st(), hilite, rec, mark, st().unit.filter, 0, mode, entry);
  }
  // The label the unit at p would get: the text at row INT((y + 1) / 14), column INT(x / 8 + 3).
  std::string LabelNear(Pt p, size_t n, int dx = 0) {
    const int row = (p.y + 1) / 14, col = (p.x + dx) / 8 + 3;
    return cv().TextRow(row).substr(size_t(col - 1), n);
  }
  // The colour, or one of the pixels around it (a line between rounded ends may pass beside).
  bool Near(float x, float y, int colour) {
    const int cx = int(std::lround(x)), cy = int(std::lround(y));
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (At(cx + dx, cy + dy) == colour) return true;
    return false;
  }
  int CountColour(int colour) {
    int n = 0;
    for (int y = 0; y < cv().Height(); ++y)
      for (int x = 0; x < platform::Canvas::kWidth; ++x) n += At(x, y) == colour;
    return n;
  }
  bool AnyLit() {
    for (int y = 0; y < cv().Height(); ++y)
      for (int x = 0; x < platform::Canvas::kWidth; ++x)
        if (At(x, y) != 0) return true;
    return false;
  }

  test::TestStation ts_;
};

}  // namespace zova::test
