// The DF plots: signal strengths, fade points and the PLOTS entries.
#include "df/plots.h"

#include <algorithm>
#include <cmath>

#include "core/basic.h"
#include "core/station.h"
#include "df/bearing.h"
#include "df/capgrid.h"
#include "df/phg.h"
#include "geo/geometry.h"
#include "geo/projection.h"
#include "maps/view.h"
#include "symbols/units.h"
#include "transmit/objects.h"

namespace zova::df {

namespace {

constexpr int kPasses = 26;
constexpr uint16_t kBisector = 4080;  // 0x0FF0

// The cast to int is undefined for NaN and for values out of range, so NaN is caught first and the
// rest is held to 16 bits.
int Px(float v) {
  if (!(v == v)) return -32768;
  return static_cast<int>(basic::Cint(std::clamp(v, -32768.0f, 32767.0f)));
}

// Only the two brackets are tested, so an object of another origin with this name shape counts
// too.
bool FadeNamed(const Rec80& r) { return r.col(1) == '(' && r.col(5) == ')'; }

}  // namespace

void DfsPlot(Station& st, int which) {
  auto& t = st.tbl;
  auto& u = st.unit;
  u.phgMode = UnitDisplay::PhgStrength;
  // One call scans the whole list for a single strength, so the order of the calls below is the
  // drawing order.
  auto strength = [&](int s) {
    const int last = std::min(t.PCnt, kListSize - 1);
    for (int i = 0; i <= last; ++i) {
      const Rec80& r = t.PList[static_cast<size_t>(i)];
      if (r.cols(45, 47) != "DFS" || r.col(48) != '0' + s) continue;
      float hilite = 0, mark = t.PMark[static_cast<size_t>(i)];
      symbols::DrwUnit(st, hilite, r, mark, u.filter, static_cast<float>(s), 0, i);
      t.PMark[static_cast<size_t>(i)] = mark;
    }
  };
  if (which == 0) {
    strength(0);
  } else {
    for (int s = 1; s <= 9; ++s) strength(s);
    if (which != 1) strength(0);
  }
  u.phgMode = UnitDisplay::PhgOff;
  st.df.phgNoDfs = true;
}

std::string FadeName(const std::string& bracket, int pass, int point) {
  std::string b = bracket;
  // Padding or cutting to three characters keeps the name at ten columns and the closing bracket
  // in column 5, where FadeNamed looks. "123", pass 1, point 4 gives "(123)B4   ".
  b.resize(3, ' ');
  return "(" + b + ")" + static_cast<char>('A' + std::clamp(pass, 0, kPasses - 1)) +
         static_cast<char>('0' + std::clamp(point, 0, 9)) + "   ";
}

Rec80 FadeRecord(const Station& st, const std::string& name) {
  const auto& t = st.tbl;
  const Rec80& own = t.PList[0];
  Rec80 rec(name + t.RecStamp + t.PosStamp + std::string(own.cols(26, 33)) + "/" + std::string(own.cols(35, 43)) +
            "oFade point");
  rec.setCol(18, '+');
  return rec;
}

void FadePoint(Station& st) {
  auto& d = st.df;
  const std::string k = AskKey(st, "New pass configuration (Y/N)?  (N)");
  // The points of one pass share the time bracket of its start, so that the fade plot can
  // pair them whenever they were taken.
  if (k == "Y") {
    // Pass Z is followed by A again. Clearing the bracket makes the line after this block take a
    // new one from the present stamp.
    d.fadePass = (d.fadePass + 1) % kPasses;
    d.fadePoint = 0;
    d.fadeTime.clear();
  }
  if (d.fadeTime.empty()) d.fadeTime = basic::Mid(st.tbl.Stamp, 3, 3);
  // The step comes before the name is built, so a pass starts at point 1 and runs to 9, then 0; an
  // eleventh point gets the first one's name again.
  d.fadePoint = d.fadePoint == 9 ? 0 : d.fadePoint + 1;
  transmit::EnterObject(st, FadeRecord(st, FadeName(d.fadeTime, d.fadePass, d.fadePoint)));
}

void FadePlot(Station& st) {
  auto& t = st.tbl;
  auto& scr = st.scr();
  const float cosLat = std::cos(st.view.CenLat / 57.296f);
  const int last = std::min(t.PCnt, kListSize - 1);
  auto point = [&](int i, float& x, float& y) {
    const geo::RecPosition p = geo::RecLatLon(t.PList[static_cast<size_t>(i)]);
    // A position of exactly 0/0 counts as no position.
    if (p.lat == 0 && p.lon == 0) return false;
    x = geo::LonToX(st, p.lon);
    y = geo::LatToY(st, p.lat);
    return true;
  };
  for (int i = 1; i < last; ++i) {
    const Rec80& a = t.PList[static_cast<size_t>(i)];
    float xi = 0, yi = 0;
    if (!FadeNamed(a) || !point(i, xi, yi)) continue;
    scr.Circle(Px(xi), Px(yi), 8, 15);
    // Starting after i takes each pair once: four points of a pass give six lines.
    for (int j = i + 1; j <= last; ++j) {
      float xj = 0, yj = 0;
      // Columns 1-6 are the bracket and the pass letter; the point digit in column 7 is left out,
      // so "(123)B1" pairs with "(123)B2".
      if (t.PList[static_cast<size_t>(j)].cols(1, 6) != a.cols(1, 6) || !point(j, xj, yj)) continue;
      scr.Line(Px(xi), Px(yi), Px(xj), Px(yj), 9);
      float dx = xj - xi;
      // Two points one above the other would divide by zero below; the tiny step gives a
      // near-vertical slope instead, and so a near-horizontal bisector.
      if (dx == 0) dx = 0.001f;
      const float dy = yj - yi;
      const float mx = xi + dx / 2, my = yi + dy / 2;
      scr.Circle(Px(mx), Px(my), 4, 10);
      // The perpendicular through the middle: points on it are as far from both fades.
      const float an = std::atan(dy / (dx * cosLat)) - 1.5707f;
      // For two points level on the screen dy is 0 and the angle -1.5707, so ox is about 0 and oy
      // about -200: a vertical line, drawn in two halves from the middle.
      const float ox = std::cos(an) * 200 / cosLat, oy = std::sin(an) * 200;
      scr.Line(Px(mx), Px(my), Px(mx + ox), Px(my + oy), 15, kBisector);
      scr.Line(Px(mx), Px(my), Px(mx - ox), Px(my - oy), 15, kBisector);
    }
  }
}

void PlotEntry(Station& st, char key) {
  // The map comes first because the plots draw on top of it. An unknown key on another page
  // therefore still brings up the map.
  if (st.pages.Page != Page::Map) maps::ViewRedraw(st);
  switch (key) {
    case 'C': CapGrid(st); break;
    case 'D': DfsPlot(st, 1); break;
    case 'H': DfsPlot(st, 2); break;
    case 'N': DfsPlot(st, 0); break;
    case 'F': FadePlot(st); break;
    case 'P': PhgPlot(st); break;
    default: break;
  }
}

}  // namespace zova::df
