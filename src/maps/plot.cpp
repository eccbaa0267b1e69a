// Map line plotting: vectors by class of colour, labels, the page frame and map borders.
#include "maps/plot.h"

#include <algorithm>
#include <cmath>

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"
#include "geo/projection.h"
#include "maps/maps.h"
#include "maps/view.h"
#include "symbols/symbols.h"

namespace zova::maps {

namespace {

// A screen coordinate as the graphics statements take it: rounded, kept in range (a NaN
// lands far off the screen).
int Px(float v) {
  if (!(v == v)) return -32768;
  return static_cast<int>(basic::Cint(std::clamp(v, -32768.0f, 32767.0f)));
}

// The slot a redraw draws: the locked one while the map is locked.
MapTable::Slot& DrawnSlot(Station& st) {
  auto& m = st.map;
  return m.slot[m.LockSlot >= 0 ? std::min(m.LockSlot, 3) : m.CurSlot];
}

// A key waiting ends the drawing; it stays queued for the dispatcher.
bool KeyPressed(Station& st) { return !st.core.PendKey.empty() || st.plat.KeyWaiting(); }

// Whether a line string of colour c is drawn, and the colour it is drawn in.
bool StringShown(const Station& st, int& c) {
  const auto& f = st.map.feat;
  if (c == 4 || c == 7 || c == 12) return f.roads;
  if (c == 3) return f.water;
  if (c == 6) return f.borders;
  if (c > 8 && (f.dim || st.map.bordersShown)) c -= 8;
  return true;
}

void DrawVectors(Station& st, const MapTable::Slot& sl, float kx, float ky, float x0, float y0) {
  auto& scr = st.scr();
  const bool tilt = st.view.TiltView;
  bool shown = false, first = false;
  int colour = 0, px = 0, py = 0;
  uint16_t style = 0xFFFF;
  for (int i = 1; i <= sl.points; ++i) {
    if (sl.a[i] == 0) {
      colour = sl.b[i];
      shown = StringShown(st, colour);
      style = colour == 8 ? 255 : 0xFFFF;
      first = true;
      if (KeyPressed(st)) break;
      continue;
    }
    if (!shown) continue;
    float x = sl.a[i] * kx + x0, y = sl.b[i] * ky + y0;
    if (tilt) geo::TiltXY(st, x, y);
    int ix = Px(x), iy = Px(y);
    if (first) {
      scr.PSet(ix, iy, colour);
      first = false;
    } else {
      scr.Line(px, py, ix, iy, colour, style);
    }
    px = ix;
    py = iy;
  }
}

// The letters of the flags that are off, at the top of the map page.
void FeaturesOffLine(Station& st) {
  std::string letters = FeaturesOffLetters(st);
  if (letters.empty()) return;
  std::string text = " Features OFF = " + letters;
  PrintAt(st, 1, 18, text);
  int h = st.scr().CellHeight();
  st.scr().Box(136, 0, 136 + 8 * static_cast<int>(text.size()), h, 14);
}

// The scale bar, the features-off line, the borders pass, the track-memory gauge and the
// lock frame.
void Frame(Station& st) {
  auto& v = st.view;
  auto& m = st.map;
  auto& scr = st.scr();
  const int last = st.core.ScrRows, h = scr.CellHeight();
  PrintAt(st, last, 16, "|<--" + basic::Left(basic::NumText(v.Range), 5) + " Statute Mi -->");
  PrintAt(st, last, 40, "|");
  scr.Box(120, Px(348 * v.YFac), 320, Px(349 * v.YFac), 14);
  FeaturesOffLine(st);
  if (m.BrdrThreshold < v.Range / 2) m.BrdrThreshold = v.Range / 2;
  MapBrdrs(st);
  PrintAt(st, last, 54, "Track Memory is" + basic::PrintNum(static_cast<float>(st.tbl.TrackCnt / 2)) + "% full.");
  scr.Box(416, (last - 1) * h, 639, last * h - 1, 4);
  if (m.LockSlot >= 0) scr.Box(1, 1, 639, (last - 1) * h, 15);
}

}  // namespace

std::string FeaturesOffLetters(const Station& st) {
  const auto& f = st.map.feat;
  std::string s;
  if (!f.all) s += "A ";
  if (!f.borders) s += "B ";
  if (!f.calls) s += "C ";
  if (!f.headings) s += "H ";
  if (!f.labels) s += "L ";
  if (!f.roads) s += "R ";
  if (!f.water) s += "W ";
  return s;
}

void PltLines(Station& st) {
  auto& v = st.view;
  auto& m = st.map;
  if (m.RedrawKind == 0) {
    st.scr().Cls();
    v.CurX = v.CurY = -100;
  }
  auto& sl = DrawnSlot(st);
  v.Scale = 10000 / v.Range;
  v.XFac = 1.3714286f * v.cosLat;
  const float ky = v.Scale / sl.S, kx = ky * v.XFac;
  const float x0 = geo::LonToX(st, sl.originLon), y0 = geo::LatToY(st, sl.originLat);
  PrintAt(st, 1, 54, "  Drawing  " + sl.name);
  LabelPass(st);
  // A coarse map is not drawn at very small ranges; a map without a usable scale never is.
  const bool scaleOk = sl.S > 0 && std::isfinite(sl.S) && 320 / sl.S <= v.Range;
  if (m.feat.all && scaleOk && m.RedrawKind != 1) {
    st.tbl.InProc = "in PltLines";
    DrawVectors(st, sl, kx, ky, x0, y0);
  }
  sl.uses += 1;
  Frame(st);
}

void LabelPass(Station& st) {
  if (!st.map.feat.labels) return;
  const auto& v = st.view;
  const auto& sl = DrawnSlot(st);
  for (int i = 0; i < sl.labels; ++i) {
    const auto& lb = sl.label[i];
    if (!(lb.minRange >= v.Range)) continue;
    float x = geo::LonToX(st, lb.lon), y = geo::LatToY(st, lb.lat);
    if (v.TiltView) {
      if (y < 0) continue;  // beyond the top edge: above the tilted view's horizon
      geo::TiltXY(st, x, y);
    }
    LabelAt(st, x, y, basic::RTrim(lb.name), 0);
  }
}

void LabelAt(Station& st, float x, float y, std::string text, int s) {
  if (!text.empty() && text[0] == '$') {
    char code = text.size() > 1 ? text[1] : ' ';
    unsigned char cc = text.size() > 2 ? static_cast<unsigned char>(text[2]) : '0';
    int colour = cc >= 'A' ? cc - 55 : (cc >= '0' && cc <= '9' ? cc - '0' : 0);
    symbols::DrawSymbol(st, code, 0, 0, x, y, colour, 0);
    text = text.size() > 3 ? text.substr(3) : std::string();
  }
  const float ch = static_cast<float>(st.scr().CellHeight());
  const float len = static_cast<float>(text.size());
  if (!(2 * ch < y && y < ch * (st.core.ScrRows - 1) && 8 * len + 8 < x && x < 632)) return;
  int row = static_cast<int>(std::floor(y / ch - s));
  int col = static_cast<int>(std::floor(x / 8 - len));
  PrintAt(st, row, col, text, st.sym.tinted ? 8 : 15, 0);
}

void MapBrdrs(Station& st, float thresholdFactor) {
  auto& v = st.view;
  auto& m = st.map;
  auto& scr = st.scr();
  m.BrdrThreshold *= thresholdFactor;
  if (m.bordersShown) {
    if (m.BrdrThreshold > v.Range / 2) m.BrdrThreshold = v.Range / 2;
    if (!(m.BrdrThreshold >= 1)) m.BrdrThreshold = 1;
  }
  const float T = m.BrdrThreshold;
  for (int i = 1; i <= m.MapCount; ++i) {
    const auto& e = m.maps[i];
    const float R = e.rng;
    const float x = geo::LonToX(st, e.lon), y = geo::LatToY(st, e.lat);
    const int ix = Px(x), iy = Px(y);
    // The centre of every map of about the view's range.
    if (R * 2 > v.Range && v.Range > R / 2) {
      int c = R >= v.Range ? 14 : 15;
      scr.Line(ix - 3, iy, ix + 3, iy, c);
      scr.Line(ix, iy - 3, ix, iy + 3, c);
    }
    if (!m.bordersShown || !(R > T)) continue;
    const float h = R * v.Scale * v.YFac / 60;
    const float w = h / (v.YFac * 400) * 640 * v.cosLat;
    int colour = 8;
    if (R > 0) colour = std::max(8, static_cast<int>(std::floor(std::log2(static_cast<double>(R)) + 0.00001)) + 8);
    if (colour > 15) colour -= 7;
    if (m.hierarchy && R < 4096)
      scr.FillBox(Px(x - w), Px(y - h), Px(x + w), Px(y + h), colour);
    else
      scr.Box(Px(x - w), Px(y - h), Px(x + w), Px(y + h), R > 4 * T ? 0 : colour);
    if (v.Range / 4 < R) LabelAt(st, x + w, y + h, basic::RTrim(e.name), 0);
  }
  st.tbl.InProc = "finished MapBrdrs";
  if (!m.bordersShown) return;
  const int rows = st.core.ScrRows, ch = scr.CellHeight();
  ClearRow(st, rows - 1);
  ClearRow(st, rows);
  PrintAt(st, rows - 1, 1,
          " Showing BORDERS of all MAPS in  MAPLIST." + basic::Mid(st.cfg.mapList, 9) + "  file with ranges of about" +
              basic::PrintNum(static_cast<float>(basic::Int(T))) + "mi.");
  PrintAt(st, rows, 1, " Use SPACE BAR to cancel.  Use F3 to see smaller maps and F4 to see larger maps.");
  scr.Box(0, (rows - 2) * ch, 639, rows * ch - 1, 14);
}

}  // namespace zova::maps
