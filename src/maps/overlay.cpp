// Grid-square lines and range rings.
#include "maps/overlay.h"

#include <algorithm>
#include <cmath>

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"
#include "geo/geometry.h"
#include "geo/locator.h"
#include "geo/projection.h"
#include "maps/maps.h"
#include "maps/view.h"

namespace zova::maps {

namespace {

int Px(float v) {
  if (!(v == v)) return -32768;
  return static_cast<int>(basic::Cint(std::clamp(v, -32768.0f, 32767.0f)));
}

float Int(float x) { return static_cast<float>(std::floor(x)); }

// The readout box of text row 4 (just under the position readout).
void Row4Box(Station& st, int colour) {
  int h = st.scr().CellHeight();
  st.scr().Box(0, 3 * h - 1, 123, 4 * h - 1, colour);
}

}  // namespace

std::string GridOverlay(Station& st) {
  auto& v = st.view;
  auto& scr = st.scr();
  // Fields are 10 degrees of latitude by 20 of longitude, squares 1 by 2.
  const float a = v.Range >= 600 ? 10.0f : 1.0f;
  const float c = a * (v.CenLat / a - Int(v.CenLat / a));
  const float d = a * (v.CenLon / a - Int(v.CenLon / a));
  // Vertical lines fall on even multiples of a.
  const float e = Int(v.CenLon / (2 * a)) != Int(v.CenLon / a) / 2 ? a : 0;
  const float kx = v.Scale * v.XFac, ky = v.Scale * v.YFac;
  const int bottom = Px(350 * v.YFac);
  // The loops end where the lines leave any screen; the angle bounds keep a degenerate scale
  // from running on.
  for (float o = e; o <= 360; o += 2 * a) {
    float x1 = 320 + (d + o) * kx, x2 = 320 + (d - o) * kx;
    if (x1 >= 9999) break;
    scr.Line(Px(x1), 0, Px(x1), bottom, 1);
    scr.Line(Px(x2), 0, Px(x2), bottom, 1);
  }
  for (float o = 0; o <= 180; o += a) {
    float y1 = v.YCen + (c + o) * ky, y2 = v.YCen + (c - o) * ky;
    if (y1 >= 9999 * v.YFac) break;
    scr.Line(0, Px(y1), 639, Px(y1), 1);
    scr.Line(0, Px(y2), 639, Px(y2), 1);
  }
  std::string loc = geo::GridLocator(v.CurLat, v.CurLon);
  PrintAt(st, 4, 1, " Grid-SQ " + loc);
  Row4Box(st, 10);
  return loc;
}

void RangeRings(Station& st) {
  auto& v = st.view;
  auto& scr = st.scr();
  struct Ring {
    float divisor;
    int colour;
  };
  static constexpr Ring kRings[] = {{51, 15}, {68, 8}, {102, 7}, {204, 8}};
  for (const auto& r : kRings) scr.Circle(320, v.YCen, v.Scale * v.Range / r.divisor, r.colour);

  geo::DistBearing g = geo::GcDist(v.CenLat, v.CenLon, v.CurLat, v.CurLon);
  float dist = g.nm * 1.1508f;
  if (v.Metric) dist *= 1.609f;
  std::string bearing = basic::Right("000" + basic::NumText(Int(g.bearing)), 3);
  PrintAt(st, 4, 1, " B/R " + bearing + basic::PrintNum(Int(dist)) + (v.Metric ? "km" : "mi"));
  Row4Box(st, 9);

  const int cx = 320, cy = Px(v.YCen);
  float x = geo::LonToX(st, v.CurLon), y = geo::LatToY(st, v.CurLat);
  if (v.TiltView) geo::TiltXY(st, x, y);
  scr.Line(cx, cy, Px(x), Px(y), 7, 255);

  if (v.Range >= 1024) {
    // The initial great-circle direction: a point Range/4 nautical miles along the bearing.
    float nm = v.Range / 4, b = g.bearing / 57.3f;
    float cosLat = std::cos(v.CenLat / 57.296f);
    float lat = v.CenLat + nm * std::cos(b) / 60;
    float lon = v.CenLon - nm * std::sin(b) / (60 * cosLat);
    scr.Line(cx, cy, Px(geo::LonToX(st, lon)), Px(geo::LatToY(st, lat)), 14);
  }
}

}  // namespace zova::maps
