// The map view: the altitude scale, zoom, cursor and readout (with the national grid row),
// stored views, fit-all and the pointer.
#include "maps/view.h"

#include "core/statusline.h"

#include <algorithm>
#include <cmath>

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"
#include "decode/gridsquare.h"
#include "decode/position.h"
#include "geo/geometry.h"
#include "geo/locator.h"
#include "geo/projection.h"
#include "maps/maps.h"
#include "platform/keys.h"

namespace zova::maps {

namespace {

constexpr const char* kZoomBarText = "ZOOM .1 .2 .5  1  2  4  8  16";

// A screen coordinate as the graphics statements take it (rounded, kept in range).
int Px(float v) {
  if (!(v == v)) return -32768;
  return static_cast<int>(basic::Cint(std::clamp(v, -32768.0f, 32767.0f)));
}

// Seconds since t on the clock of seconds after midnight (a wrap at midnight is a new day).
double Since(Station& st, double t) {
  double d = st.Timer() - t;
  if (d < 0) d += 86400;
  return d;
}

bool OnMapPage(const Station& st) { return st.pages.Page == Page::Map; }

// The part of the screen where the cursor image is pasted and erased.
bool InCursorArea(const ViewState& v, float x, float y) {
  return x > 4 && x < 635 && y > 3 && y < 343 * v.YFac;
}

void PasteCursor(Station& st) {
  auto& v = st.view;
  st.scr().PutXor(Px(v.CurX - 4), Px(v.CurY - 3), v.CursorImg);
}

// Pixels per degree for cursor and pointer steps (both axes).
float StepPx(const ViewState& v) { return v.Scale * v.YFac; }

// The position readout in the top-left corner.
void Readout(Station& st, const geo::LatLonText& t) {
  auto& v = st.view;
  float shown = v.Range;
  if (v.Metric) shown = v.Range > 4 ? static_cast<float>(basic::Int(basic::Sng(v.Range * 1.875048))) : v.Range * 2;
  PrintAt(st, 1, 1, " Rng" + basic::Right("  " + basic::NumText(shown), 4) + (v.Metric ? " Kmetrs " : " Nmiles "));
  PrintAt(st, 2, 1, " Lat  " + basic::Left(t.lat, 2) + " " + basic::Right(t.lat, 6));
  PrintAt(st, 3, 1, " Lon " + basic::Left(t.lon, 3) + " " + basic::Right(t.lon, 6));
  st.scr().Box(0, 0, 123, 3 * st.scr().CellHeight() - 1, 12);
  NgrReadout(st, v.CurLon, v.CurLat);
  v.cursorActive = false;
}

std::string PlotCurNow(Station& st, bool keysPaused) {
  auto& v = st.view;
  auto t = geo::FmtLatLon(v.CurLat, v.CurLon);
  if (!OnMapPage(st)) {
    // Another page is on view: there is no map to draw on, only the position to give.
    v.CurX = v.CurY = -100;
    v.cursorActive = false;
    return t.lat + "/" + t.lon;
  }
  if (!v.cursorOff && InCursorArea(v, v.CurX, v.CurY)) PasteCursor(st);  // erases it
  v.cursorOff = false;
  v.CurX = geo::LonToX(st, v.CurLon);
  v.CurY = geo::LatToY(st, v.CurLat);
  if (InCursorArea(v, v.CurX, v.CurY)) {
    if (v.TiltView) geo::TiltXY(st, v.CurX, v.CurY);
    // The tilted point is tested again, so that the image is erased wherever it was drawn.
    if (InCursorArea(v, v.CurX, v.CurY)) PasteCursor(st);
  }
  v.cursorDrawnAt = st.Timer();
  if (keysPaused || Since(st, v.keyAt) > 0.15) {
    Readout(st, t);
  } else {
    v.cursorActive = true;  // keys come fast: the readout follows when they pause
  }
  return t.lat + "/" + t.lon;
}

// The pointer's zoom bar and its buttons.
float ZoomBandFactor(float x) {
  if (x < 224) return 1.0f / 32;
  if (x <= 248) return 1.0f / 16;
  if (x <= 272) return 1.0f / 8;
  if (x <= 296) return 1.0f / 4;
  if (x <= 320) return 1.0f / 2;
  if (x <= 344) return 1;
  if (x <= 368) return 2;
  if (x <= 392) return 4;
  if (x <= 416) return 8;
  if (x <= 440) return 16;
  return 32;
}

int ZoomBarRow(const Station& st) { return st.core.ScrRows / 2; }

void ZoomBarBox(Station& st, int colour) {
  float yf = st.view.YFac;
  st.scr().Box(194, Px(154 * yf), 448, Px(168 * yf), colour);
}

std::string LeftButton(Station& st) {
  auto& v = st.view;
  if (v.zoomBar) {
    v.zoomBar = false;
    PrintAt(st, ZoomBarRow(st), 27, std::string(std::string_view(kZoomBarText).size(), ' '));
    ZoomBarBox(st, 0);
    v.Range *= ZoomBandFactor(v.CurX);
    v.CurLat = v.zoomLat;
    v.CurLon = v.zoomLon;
    return keys::Ext(keys::kHome);  // re-centre there at the new range
  }
  if (OnMapPage(st) && v.CurX < 104 && v.CurY < 42 * v.YFac) return "P";
  return std::string(1, keys::kEnter);
}

std::string RightButton(Station& st) {
  auto& v = st.view;
  if (!OnMapPage(st)) return keys::Ext(keys::kHome);
  if (v.zoomBar) return {};
  PrintAt(st, ZoomBarRow(st), 27, kZoomBarText);
  ZoomBarBox(st, 14);
  v.zoomLat = v.CurLat;
  v.zoomLon = v.CurLon;
  if (!v.cursorOff && InCursorArea(v, v.CurX, v.CurY)) PasteCursor(st);
  v.cursorOff = true;
  v.zoomBar = true;
  return {};
}

// The map point under a screen pixel (the tilted view undone first), for the window's mouse.
void CursorToPixel(Station& st, int px, int py) {
  auto& v = st.view;
  float x = static_cast<float>(px), y = static_cast<float>(py);
  if (v.TiltView) {
    float k2 = 700 * v.YFac;
    float k1 = v.YFac * (k2 * 350) / 4;
    float yt = std::max(y, 176.0f);  // nothing of the map lies above the horizon
    y = k2 - k1 / (yt - 175);
    float d = yt - v.YCen;
    if (std::fabs(d) > 0.5f) x = (x - 640 + yt * (320 / v.YCen)) * v.YCen / d;
  }
  float kx = v.Scale * v.XFac, ky = v.Scale * v.YFac;
  if (!(kx > 0) || !(ky > 0)) return;
  v.CurLon = v.CenLon - (x - 320) / kx;
  v.CurLat = v.CenLat - (y - v.YCen) / ky;
  PlotCurNow(st, false);
}

// The key a notch of the window's wheel gives: on the map forward zooms in (PgDn) and back
// out (PgUp); on any other page it pages as PgUp and PgDn do.
std::string WheelKey(const Station& st, bool forward) {
  const bool pageUp = OnMapPage(st) ? !forward : forward;
  return keys::Ext(pageUp ? keys::kPgUp : keys::kPgDn);
}

// The window's mouse: a drag with the left button takes the cursor along over the map;
// buttons give keys as the serial mouse's do, the wheel the zoom and paging keys. A left
// click on another page is Enter with the text row clicked (clickRow), which a list page
// takes as the row to select. Stops at the first key, which the dispatcher takes next.
bool WindowMouse(Station& st) {
  auto& q = st.plat.mouse();
  bool did = false;
  while (!q.empty()) {
    if (!st.core.PendKey.empty()) break;
    platform::MouseEvent e = q.front();
    q.pop_front();
    std::string key;
    switch (e.kind) {
      case platform::MouseEvent::Move:
        if (!q.empty() && q.front().kind == platform::MouseEvent::Move) continue;  // only the last counts
        // While the zoom bar is up the click alone says where.
        if (OnMapPage(st) && !st.view.zoomBar) {
          CursorToPixel(st, e.x, e.y);
          did = true;
        }
        continue;
      case platform::MouseEvent::WheelUp:
      case platform::MouseEvent::WheelDown:
        key = WheelKey(st, e.kind == platform::MouseEvent::WheelUp);
        break;
      case platform::MouseEvent::LeftDown:
        if (OnMapPage(st)) CursorToPixel(st, e.x, e.y);
        key = LeftButton(st);
        if (!OnMapPage(st) && key == std::string(1, keys::kEnter)) st.view.clickRow = e.y / st.scr().CellHeight() + 1;
        break;
      case platform::MouseEvent::RightDown:
        if (OnMapPage(st)) CursorToPixel(st, e.x, e.y);
        key = RightButton(st);
        break;
    }
    did = true;
    if (!key.empty()) {
      st.core.PendKey = key;
      break;
    }
  }
  return did;
}

}  // namespace

void ViewRedraw(Station& st) {
  if (!st.map.everLoaded) return;
  if (!MapRedraw(st)) return;
  if (st.view.TiltView) DrawAltitudeScale(st);
  // The redraw cleared the screen: the status lines belong on the map page.
  StatusLine(st);
  StatusLine2(st);
  st.view.zoomBar = false;
  PlotCurNow(st, true);  // the screen was cleared: the readout cannot wait
}

void DrawAltitudeScale(Station& st) {
  auto& v = st.view;
  PrintAt(st, 21, 74, "   000");
  st.scr().FillBox(584, 14, 640, 340, 8);
  PrintAt(st, 3, 74, "ALT(ft)");
  for (int i = 0; i <= 4; ++i) {
    int row = static_cast<int>(basic::Int(294 / v.RowPx - i * 56 / v.RowPx));
    float alt = i * v.Range * 1000;
    if (alt < 999999) PrintAt(st, row, 74, basic::PrintUsing("###,###", alt));
  }
}

bool ZoomKey(Station& st, int scan) {
  float mul = 1;
  switch (scan) {
    case keys::kPgUp: mul = 2; break;
    case keys::kPgDn: mul = 0.5f; break;
    case keys::kCtrlPgUp: mul = 8; break;
    case kZoomEighthScan: mul = 0.125f; break;
    case keys::kHome: mul = 1; break;
    default: return false;
  }
  auto& v = st.view;
  v.Range *= mul;
  v.CenLat = v.CurLat;
  v.CenLon = v.CurLon;
  ViewRedraw(st);
  return true;
}

void CursorStep(Station& st, float right, float down) {
  auto& v = st.view;
  float k = StepPx(v);
  if (!(k > 0)) return;
  v.CurLon -= right / k;
  v.CurLat -= down / k;
  PlotCur(st);
}

void CursorToCentre(Station& st) {
  st.view.CurLat = st.view.CenLat;
  st.view.CurLon = st.view.CenLon;
  PlotCur(st);
}

std::string PlotCur(Station& st) { return PlotCurNow(st, false); }

bool CursorIdle(Station& st) {
  auto& v = st.view;
  if (!v.cursorActive) return false;
  if (!OnMapPage(st)) {
    v.cursorActive = false;
    return false;
  }
  if (Since(st, v.cursorDrawnAt) <= 0.1) return false;
  PlotCurNow(st, true);
  return true;
}

void ViewSave(Station& st) {
  std::string reply = Prompt(st, "(USA is in 1).  SAVE CURRENT MAP IN  3, 5, 7, or 9");
  double n = basic::Val(reply);
  if (n != 3 && n != 5 && n != 7 && n != 9) return;
  st.view.ViewMem[static_cast<int>(n)] = {st.view.CenLat, st.view.CenLon, st.view.Range};
}

bool ViewRecall(Station& st, int n) {
  if (n < 1 || n > 9 || n % 2 == 0) return false;
  const auto& m = st.view.ViewMem[n];
  if (m.lat == 0) return false;  // an empty memory
  st.view.CenLat = m.lat;
  st.view.CenLon = m.lon;
  st.view.Range = m.range;
  ViewRedraw(st);
  return true;
}

void ViewHome(Station& st) {
  const auto& h = st.view.HomeView;
  st.view.CenLat = h.lat;
  st.view.CenLon = h.lon;
  st.view.Range = h.range;
  ViewRedraw(st);
}

void FitAll(Station& st) {
  float minLat = 90, maxLat = -90, minLon = 180, maxLon = -180;
  bool any = false;
  for (int i = 1; i <= st.tbl.PCnt; ++i) {
    auto p = geo::RecLatLon(st.tbl.PList[i]);
    if (p.lat == 0 || p.lon == 0) continue;
    any = true;
    minLat = std::min(minLat, p.lat);
    maxLat = std::max(maxLat, p.lat);
    minLon = std::min(minLon, p.lon);
    maxLon = std::max(maxLon, p.lon);
  }
  if (any) {
    // The view keeps its centre and range when no station has a position.
    float h = std::fabs(maxLat - minLat) / 2, w = std::fabs(maxLon - minLon) / 2;
    float b = 1.3f * h >= w ? 1 + 60 * h : 1 + 36 * w;
    auto& v = st.view;
    v.Range = static_cast<float>(std::pow(2.0, basic::Int(std::log2(b)) + 1));  // the power above b
    v.CenLat = minLat + h;
    v.CenLon = minLon + w;
  }
  ViewRedraw(st);
}

MouseReport MouseRead(Station& st) {
  MouseReport r;
  int port = st.core.port2Com;
  if (port == 0) return r;
  std::string bytes = st.plat.com(port).Read(st.plat.ComWaiting(port));
  auto& v = st.view;
  if (v.mouseFlush) {
    // What came after a button event belongs to that click.
    v.mouseFlush = false;
    return r;
  }
  auto u = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  size_t i = 0;
  while (i < bytes.size()) {
    int b1 = u(i++);
    if (b1 < 192) continue;  // not the first byte of a packet
    int rest = b1 - 192, dyHigh = 0;
    bool left = false, right = false;
    if (rest > 31) { left = true; rest -= 32; }
    if (rest > 15) { right = true; rest -= 16; }
    if (rest > 7) { dyHigh = 128; rest -= 8; }
    if (rest > 3) { dyHigh += 64; rest -= 4; }
    int dxHigh = rest * 64;
    int dx = 0, dy = 0;
    if (i < bytes.size() && u(i) > 127 && u(i) < 192) {
      dx = u(i++) - 128 + dxHigh;
      if (i < bytes.size() && u(i) > 127 && u(i) < 192) dy = u(i++) - 128 + dyHigh;
    }
    if (dx > 127) dx -= 256;
    if (dy > 127) dy -= 256;
    if (left || right) {
      r.key = left ? LeftButton(st) : RightButton(st);
      r.dx = r.dy = 0;
      v.mouseFlush = true;
      return r;
    }
    r.dx += dx;
    r.dy += dy;
  }
  return r;
}

bool PointerStep(Station& st) {
  bool did = false;
  auto& c = st.core;
  if (st.cfg.mouse && c.port2Com && c.PendKey.empty() && st.plat.ComWaiting(c.port2Com) > 2) {
    MouseReport r = MouseRead(st);
    if (!r.key.empty()) c.PendKey = r.key;
    if ((r.dx || r.dy) && OnMapPage(st)) CursorStep(st, static_cast<float>(r.dx), static_cast<float>(r.dy));
    did = true;
  }
  if (c.PendKey.empty() && WindowMouse(st)) did = true;
  return did;
}

void NgrReadout(Station& st, float lonWest, float lat) {
  st.tbl.InProc = "in NGR";
  const int h = st.scr().CellHeight();
  std::string text = geo::NgrText(lonWest, lat);
  if (text.empty()) {
    PrintAt(st, 4, 1, std::string(15, ' '));
    st.scr().Box(0, 0, 123, 3 * h - 1, 12);
    return;
  }
  PrintAt(st, 4, 1, " NGR " + text);
  st.scr().Box(0, 3 * h - 1, 123, 4 * h - 1, 11);
}

}  // namespace zova::maps
