// The CAP grid charts and overlay.
#include "df/capgrid.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/basic.h"
#include "core/errortrap.h"
#include "core/screen.h"
#include "geo/projection.h"
#include "maps/plot.h"

namespace zova::df {

namespace {

constexpr const char* kCapFile = "SYSTEM\\CAPGRID.dat";
constexpr float kCell = 0.25f;          // degrees
constexpr float kLineStep = 0.125f;     // 7.5 minutes
constexpr float kGridRange = 64;        // no lines above this range
constexpr float kDottedRange = 16;      // the 7.5-minute lines only up to this range
constexpr uint16_t kDotted = 0x1111;
constexpr int kLineColour = 13, kOutlineColour = 11, kReadoutColour = 13;

int Px(float v) {
  if (!(v == v)) return -32768;
  return static_cast<int>(basic::Cint(std::clamp(v, -32768.0f, 32767.0f)));
}

// A number field: a number (digits, perhaps a sign and a decimal point) with blanks round it.
bool Field(std::string_view f, float& v) {
  const std::string t = basic::RTrim(basic::LTrim(f));
  size_t digits = 0, points = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (std::isdigit(static_cast<unsigned char>(c))) ++digits;
    else if (c == '.') ++points;
    else if (!(c == '-' && i == 0)) return false;
  }
  if (digits == 0 || points > 1) return false;
  v = static_cast<float>(basic::Val(t));
  return std::isfinite(v);
}

float West(const DfState::Chart& c) { return c.east + c.cols * kCell; }
float South(const DfState::Chart& c) { return c.north - c.rows * kCell; }

// The grid lines of one direction: every 7.5 minutes from the whole degree below `centre`
// over the span [lo, hi] of degrees on screen; draw(degrees, quarter) draws one.
template <typename Draw>
void GridLines(float centre, float lo, float hi, bool dotted, Draw draw) {
  const float base = std::floor(centre);
  const long first = static_cast<long>(std::floor((lo - base) / kLineStep));
  const long last = static_cast<long>(std::ceil((hi - base) / kLineStep));
  for (long k = first; k <= last; ++k) {
    const bool quarter = k % 2 == 0;
    if (quarter || dotted) draw(base + k * kLineStep, quarter);
  }
}

}  // namespace

bool ParseChart(std::string_view record, DfState::Chart& chart) {
  const Record<24> r(record);
  DfState::Chart c;
  c.id = std::string(r.cols(1, 3));
  if (basic::RTrim(c.id).empty()) return false;
  float cols = 0, rows = 0;
  if (!Field(r.cols(8, 12), c.north) || !Field(r.cols(14, 18), c.east) || !Field(r.cols(20, 21), cols) ||
      !Field(r.cols(23, 24), rows))
    return false;
  c.cols = static_cast<int>(cols);
  c.rows = static_cast<int>(rows);
  if (c.cols < 1 || c.rows < 1 || c.cols != cols || c.rows != rows) return false;
  if (c.north > 90 || South(c) < -90 || c.east < -180 || West(c) > 360) return false;
  chart = c;
  return true;
}

void LoadCharts(Station& st, const std::vector<std::string>& lines) {
  auto& d = st.df;
  d.chartCount = 0;
  const size_t records = std::min(lines.size(), static_cast<size_t>(DfState::kMaxCharts));
  for (size_t i = 0; i < records; ++i) {
    DfState::Chart c;
    if (ParseChart(lines[i], c)) d.charts[static_cast<size_t>(d.chartCount++)] = c;
  }
  d.capLoaded = true;
}

std::vector<std::string> ReadCapFile(Station& st) {
  std::vector<std::string> lines;
  if (int e = NoteFile(st, kCapFile, st.plat.dir().ReadLines(kCapFile, lines, platform::LineEnds::Any))) {
    ErrorTrap(st, e);
    lines.clear();
  }
  return lines;
}

void LoadCapGrid(Station& st) {
  // Read once: a missing or damaged file is not read again on every plot.
  if (!st.df.capLoaded) LoadCharts(st, ReadCapFile(st));
}

int ChartAt(const Station& st, float lat, float lon) {
  const auto& d = st.df;
  for (int i = 0; i < d.chartCount; ++i) {
    const auto& c = d.charts[static_cast<size_t>(i)];
    if (c.north > lat && South(c) < lat && c.east < lon && West(c) > lon) return i;
  }
  return -1;
}

int CellNumber(const DfState::Chart& c, float lat, float lon) {
  if (!(c.north > lat && South(c) < lat && c.east < lon && West(c) > lon)) return 0;
  const int row = std::min(static_cast<int>((c.north - lat) / kCell), c.rows - 1);
  const int col = std::min(static_cast<int>((West(c) - lon) / kCell), c.cols - 1);
  return row * c.cols + col + 1;
}

std::string CellLabel(int number) {
  const std::string n = std::to_string(number);
  return n.size() < 2 ? " " + n : n;
}

void CapGrid(Station& st) {
  LoadCapGrid(st);
  auto& v = st.view;
  auto& scr = st.scr();
  const float kx = v.Scale * v.XFac, ky = v.Scale * v.YFac;
  if (!(kx > 0 && ky > 0)) return;
  const int bottom = scr.Height() - 1;
  if (v.Range <= kGridRange) {
    const bool dotted = v.Range <= kDottedRange;
    const float latTop = v.CenLat + v.YCen / ky, latBottom = v.CenLat - (bottom - v.YCen) / ky;
    GridLines(v.CenLat, latBottom, latTop, dotted, [&](float lat, bool quarter) {
      const int y = Px(geo::LatToY(st, lat));
      scr.Line(0, y, 639, y, kLineColour, quarter ? 0xFFFF : kDotted);
    });
    const float lonEast = v.CenLon - 320 / kx, lonWest = v.CenLon + 320 / kx;
    GridLines(v.CenLon, lonEast, lonWest, dotted, [&](float lon, bool quarter) {
      const int x = Px(geo::LonToX(st, lon));
      scr.Line(x, 0, x, bottom, kLineColour, quarter ? 0xFFFF : kDotted);
    });
  }
  if (st.pages.Page != Page::Map) return;
  const int i = ChartAt(st, v.CurLat, v.CurLon);
  if (i < 0) return;
  const auto& c = st.df.charts[static_cast<size_t>(i)];
  scr.Box(Px(geo::LonToX(st, West(c))), Px(geo::LatToY(st, c.north)), Px(geo::LonToX(st, c.east)),
          Px(geo::LatToY(st, South(c))), kOutlineColour);
  // The numbers, where a cell is wide and high enough for the chart's longest one.
  const float ch = static_cast<float>(scr.CellHeight());
  const size_t widest = CellLabel(c.cols * c.rows).size();
  if (kCell * kx >= 8.0f * widest + 4 && kCell * ky >= ch) {
    for (int r = 0; r < c.rows; ++r) {
      for (int col = 0; col < c.cols; ++col) {
        const float x = geo::LonToX(st, West(c) - (col + 0.5f) * kCell);
        const float y = geo::LatToY(st, c.north - (r + 0.5f) * kCell);
        // A label ends just left of its point and stands on the text row above it: these
        // put a two-digit number on the cell's middle, a third digit to its left.
        maps::LabelAt(st, x + 8, y + ch, CellLabel(r * c.cols + col + 1), 0);
      }
    }
  }
  const std::string readout = " CAP " + basic::RTrim(c.id) + " " + std::to_string(CellNumber(c, v.CurLat, v.CurLon));
  PrintAt(st, 4, 1, readout);
  const int h = scr.CellHeight();
  scr.Box(0, 3 * h - 1, std::max(123, 8 * static_cast<int>(readout.size()) + 3), 4 * h - 1, kReadoutColour);
}

}  // namespace zova::df
