// Unit drawing: a P-List record becomes a symbol on the map with its course line, DF bearing,
// label and coverage circle. The steps follow one another in a fixed order (colour, filter,
// point, area shape or dead reckoning, tilted view, symbol, lines, label, circle) because each
// one uses what the earlier ones decided: the colour of the label, the point of the lines.
#include "symbols/units.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"
#include "core/tables.h"
#include "decode/decoders.h"
#include "decode/position.h"
#include "geo/geometry.h"
#include "geo/projection.h"
#include "platform/clock.h"
#include "symbols/symbols.h"

namespace zova::symbols {

using basic::Instr;
using basic::Mid;
using basic::Val;

namespace {

constexpr float kRad = 57.3f;         // degrees per radian in the unit geometry
constexpr float kCosRad = 57.296f;    // ... and in the cosine of the map centre
constexpr int kHilite = 11;
constexpr float kFadeHours = 2;
constexpr float kFar = 8000;          // a symbol this far off is not drawn at all
constexpr float kMaxStretch = 512;    // dead reckoning and DF lines, nautical miles
constexpr float kTiltHorizon = 238;   // tilted view: rows above this are near the horizon

// Symbol classes of the SHOW JUST filters: the mobile symbols are positions 1..27, the
// weather symbols follow.
constexpr std::string_view kClasses = "'=>abvfjksABCDEFGHIJOPSUXY^$(*:<@QT_egptw{W";
constexpr size_t kMobileCount = 27;
constexpr size_t kAlsoWeather = 23;

// The fill colours of the DF-strength plot, strength 0 (not heard) to 9.
constexpr std::string_view kStrengthColours = " 8  1  9  7  3 11  5 13  4 12";

// Screen coordinates as the graphics statements take them: rounded, kept far from overflow.
int Px(float v) { return int(std::lround(std::clamp(double(v), -1e6, 1e6))); }

float CosCentre(const Station& st) { return std::cos(st.view.CenLat / kCosRad); }

// Hours of a DDHHMM text: day x 24 + hour + minute / 60.
float StampHours(std::string_view ddhhmm) {
  return float(Val(Mid(ddhhmm, 1, 2)) * 24 + Val(Mid(ddhhmm, 3, 2)) + Val(Mid(ddhhmm, 5, 2)) / 60);
}

// The length of the month before the current one, in the zone the station's stamps are in
// (UTC for a zulu clock setting, else local time): the two may be in different months.
int DaysOfMonthBefore(Station& st) {
  auto& clock = st.plat.clock();
  const platform::CivilTime now = clock.Now();
  int64_t today = platform::DaysFromCivil(now.year, now.month, now.day);
  if (st.cfg.zuluClock) {
    const int minutes = now.hour * 60 + now.minute - clock.UtcOffsetMinutes();
    today += minutes < 0 ? -1 : minutes >= 1440 ? 1 : 0;
  }
  int year, month, day;
  platform::CivilFromDays(today, year, month, day);
  if (--month < 1) {
    month += 12;
    --year;
  }
  return platform::DaysInMonth(year, month);
}

// A three-character number field; "%" in it (a damaged field) reads as 0.
float Field3(const Rec80& rec, size_t col) {
  std::string_view f = rec.cols(col, col + 2);
  if (f.find('%') != std::string_view::npos) return 0;
  return float(Val(f));
}

bool FoundAtCommentStart(const Rec80& rec, std::string_view text) {
  long p = Instr(rec.str(), text, 44);
  return p == 45 || p == 53;
}

// The "/A=" altitude of a record in feet, when it carries one with room for its digits.
bool Altitude(const Rec80& rec, float& feet) {
  long p = Instr(rec.str(), "/A=", 45);
  if (p == 0 || long(Rec80::kWidth) - (p + 2) < 7) return false;
  feet = float(Val(Mid(rec.str(), p + 3, 6)));
  return true;
}

void Project(const Station& st, float lat, float lon, float& x, float& y) {
  x = geo::LonToX(st, lon);
  y = geo::LatToY(st, lat);
  if (st.view.TiltView) geo::TiltXY(st, x, y);
}

// The label rules: which units get their call written beside them.
bool Labelled(const Station& st, char sym, float mark, float age) {
  const auto& u = st.unit;
  const float range = st.view.Range;
  if (sym == ' ') return false;
  if (sym == 'q' && range < 128) return false;
  if (sym == '?' && range < 8) return false;
  if ((sym == 'i' || sym == 'c') && range < 512) return false;
  if (sym == 'm' && range > 32) return false;
  const bool justDisplay = u.restricted && !u.filter.empty();
  if (justDisplay && age > kFadeHours) return false;
  if (u.starMap && mark == 0) return false;
  return true;
}

void DrawLabel(Station& st, const Rec80& rec, char sym, float x, float y, int colour) {
  std::string text(rec.cols(1, 9));
  float lx = x;
  if (sym == 'm') {
    // A milepost is labelled with its own text, inside its post.
    long a = Instr(rec.str(), "{", 45);
    if (a > 0) {
      long b = Instr(rec.str(), "}", a + 1);
      text = b > 0 ? Mid(rec.str(), a + 1, b - a - 1) : Mid(rec.str(), a + 1);
    }
    lx -= 16;
  }
  const float rowPx = st.view.RowPx > 0 ? st.view.RowPx : 14;
  const double row = basic::Int((y + 1) / rowPx);
  const double col = basic::Int(lx / 8 + 3);
  if (row < 2 || row > st.core.ScrRows - 1) return;
  if (!(lx > 8 && lx < 616)) return;
  text = basic::RTrim(text);
  const long room = long(616 / 8) - long(col);  // the text ends before pixel column 616
  if (room <= 0 || text.empty()) return;
  PrintAt(st, int(row), int(col), text.substr(0, size_t(room)), colour, 0);
}

}  // namespace

UnitExtras ReadExtras(const Rec80& rec) {
  UnitExtras e;
  const char sep = rec.col(48);
  e.pair = sep == '/' || sep == '@' || sep == '1';
  if (e.pair) {
    e.course = Field3(rec, 45);
    e.speed = Field3(rec, 49);
    if (sep == '1') e.speed += 1000;
    e.commentCol = 53;
  }
  const char sym = rec.col(44);
  const std::string_view head = rec.cols(45, 47);
  e.phg = e.pair ? "PHG3020" : "PHG3130";
  if (sym == '_' || sym == 'W') e.phg = "PHG3130";
  if (head == "Pwr") e.phg = "PHG" + std::string(rec.cols(48, 51));
  if (head == "PHG") e.phg = std::string(rec.cols(45, 51));
  if (sym == '\\') {
    e.bearing = std::string(rec.cols(53, 55));
    e.reportNo = std::string(rec.cols(57, 59));
    e.phg = head == "DFS" ? std::string(rec.cols(45, 51)) : "PHG5230";
  }
  return e;
}

float ReportAge(Station& st, const Rec80& rec) {
  const float now = StampHours(st.tbl.Stamp);
  float then = StampHours(rec.cols(11, 16));
  // Receive times follow the station's clock; a record marked with the other zone is moved
  // onto it by the clock's offset from UTC.
  const float offset = float(st.plat.clock().UtcOffsetMinutes()) / 60;
  const char c10 = rec.col(10), c17 = rec.col(17);
  if (st.cfg.zuluClock) {
    if (c10 != 'Z' && c17 != 'z' && (c10 == '@' || c10 == '*' || c17 == '/')) then -= offset;
  } else if (c10 == 'Z' || c17 == 'z') {
    then += offset;
  }
  float age = now - then;
  if (age < -59) age += 24.0f * float(DaysOfMonthBefore(st));  // the report came in last month
  return std::clamp(age, 0.0f, 48.0f);
}

int UnitColour(Station& st, const Rec80& rec, int mode, float age) {
  int c = 12;
  if (mode == 2) {
    c = 1;
  } else if (rec.cols(53, 55) == "raw") {
    c = 7;
  } else {
    switch (rec.col(18)) {
      case '@': case '!': case 'z': c = 15; break;
      case '*': c = 13; break;
      case '[': case '/': c = 7; break;
      case '_': case '-': c = 8; break;
      case '+': c = 14; break;
      default: break;
    }
  }
  if (mode == 1 && st.mode.DxMode) c = 12;
  const char sym = rec.col(44);
  // Weather stations are blue, and red while their weather raises the alarm.
  if (sym == '_' || sym == 'W') c = st.hooks.wxAlarm && st.hooks.wxAlarm(st, rec) ? 12 : 9;
  if (FoundAtCommentStart(rec, "WIDE-R")) c = 10;
  if (FoundAtCommentStart(rec, "CZAR")) c = 12;
  if (st.mode.fade && age > kFadeHours) c = 8;
  return c;
}

bool FilterMatch(std::string_view filter, char symbol) {
  if (filter.empty()) return false;
  const size_t at = kClasses.find(symbol);
  const size_t pos = at == std::string_view::npos ? 0 : at + 1;
  if (filter == "DoW") return pos > kMobileCount || pos == kAlsoWeather;
  if (filter == "DoM") return pos >= 1 && pos <= kMobileCount;
  return filter.size() == 1 && filter[0] == symbol;
}

GeoPoint OffsetStep(const Station& st, float lat, float lon, float nm, float bearing) {
  const float b = bearing / kRad;
  return {lat + nm * std::cos(b) / 60, lon - nm * std::sin(b) / (60 * CosCentre(st))};
}

PhgCoverage PhgRange(std::string_view phg, bool strengthPlot) {
  auto digit = [&](size_t i) { return i < phg.size() ? float(Val(phg.substr(i, 1))) : 0.0f; };
  PhgCoverage c;
  c.P = digit(3) * digit(3);
  if (c.P < 1) c.P = 0.8f;
  if (phg.substr(0, 3) == "DFS") c.P = strengthPlot ? 10 / c.P : 10;
  c.H = std::pow(2.0f, digit(4)) * 10;
  c.G = std::pow(10.0f, digit(5) / 10);
  c.D = std::min(digit(6) * 45, 360.0f);
  c.R = std::sqrt(std::sqrt(c.P * c.G / 20) * 2 * c.H);
  return c;
}

void DrwUnit(Station& st, float& hilite, const Rec80& rec, float& mark, std::string_view filter,
             float strength, int mode, int entry) {
  const char sym = rec.col(44);
  st.tbl.InProc = std::string("In DrwUnit. Sym=") + sym;
  struct Finish {
    Station& st;
    ~Finish() { st.tbl.InProc = "Finished DrwUnit"; }
  } finish{st};

  auto& u = st.unit;
  const auto& v = st.view;
  const auto& feat = st.map.feat;
  auto& cv = st.scr();

  const geo::RecPosition pos = geo::RecLatLon(rec);
  if (pos.lat == 0 && pos.lon == 0) return;  // no position yet
  const UnitExtras ex = ReadExtras(rec);
  const float age = ReportAge(st, rec);
  int colour = UnitColour(st, rec, mode, age);

  // The restricted display.
  bool shown = !u.restricted || FilterMatch(filter, sym) || mark != 0 || u.starMap;
  if (filter == "DoL" && colour != 8) shown = true;
  if (!shown) return;

  if (hilite != 0) {
    cv.Line(Px(u.UnitX), Px(u.UnitY), Px(u.VecX), Px(u.VecY), 0);
    colour = kHilite;
  }

  float lat = pos.lat, lon = pos.lon;
  float x = geo::LonToX(st, lon), y = geo::LatToY(st, lat);
  float cse = ex.course, spd = ex.speed, width = 0;
  int symColour = colour;

  if (sym == 'l') {
    // An area object: course and speed carry its shape, colour and far corner.
    const float t = float(basic::Int(ex.course / 100)), c = float(basic::Int(ex.speed / 100));
    const float a = ex.course - 100 * t, b = ex.speed - 100 * c;
    symColour = int(10 * c + t);
    const float farLat = lat + a * a / 1500;
    const float farLon = t == 6 ? lon - b * b / 1500 : lon + b * b / 1500;
    cse = geo::LatToY(st, farLat);
    spd = geo::LonToX(st, farLon);
    if (v.TiltView) geo::TiltXY(st, spd, cse);
    const long brace = Instr(rec.str(), "{", 53);
    if (brace > 0 && v.Range != 0) width = float(Val(Mid(rec.str(), brace + 1, 3))) / v.Range * 182;
  } else if (ex.course != 0 && ex.speed != 0 && st.mode.deadReckoning && feat.headings &&
             sym != '_' && sym != 'W' && sym != '?') {
    // Dead reckoning: where the station should be by now.
    const float d = std::min(ex.speed * age, kMaxStretch);
    const GeoPoint p = OffsetStep(st, lat, lon, d, ex.course);
    const float nx = geo::LonToX(st, p.lon), ny = geo::LatToY(st, p.lat);
    if (!v.TiltView) {
      cv.Circle(Px(x), Px(y), 3, 15);
      cv.Line(Px(x), Px(y), Px(nx), Px(ny), 7);
    }
    lat = p.lat;
    lon = p.lon;
    x = nx;
    y = ny;
    if (colour != 6 && colour != 8) colour = kHilite;
    symColour = colour;
  }

  if (v.TiltView) {
    geo::TiltXY(st, x, y);
    float feet = 0;
    if (Altitude(rec, feet)) {
      // Aircraft stand at their height on the altitude scale, on a stalk from the ground.
      feet = std::max(feet - float(st.cfg.groundLevel), 0.0f);
      const float lift = feet / (10000 * v.Range) * 292 * v.YFac * 2;
      const float top = 292 * v.YFac - lift;
      cv.Line(Px(x), Px(y), Px(x), Px(top), 7);
      cv.Circle(Px(x), Px(y), 3, 15);
      y = top;
    } else if (y < kTiltHorizon) {
      return;
    }
  }
  const float groundX = geo::LonToX(st, lon), groundY = geo::LatToY(st, lat);

  if (u.phgMode != UnitDisplay::PhgStrength && std::fabs(cse) < kFar && std::fabs(spd) < kFar &&
      std::fabs(x) < kFar && std::fabs(y) < kFar)
    DrawSymbol(st, sym, cse, spd, x, y, symColour, width);
  u.UnitX = x;
  u.UnitY = y;

  // The course line; the own station steered by the navigation input gets a longer one.
  u.VecX = x;
  u.VecY = y;
  float course = ex.course, length = std::log(ex.speed + 2) * 9;
  if (entry == 0 && u.navCourse != 0) {
    course = u.navCourse;
    length *= 4;
  }
  if (feat.headings && course != 0 && ex.speed >= 0 && sym != ' ' && sym != 'l') {
    const float a = (90 - course) / kRad;
    u.VecX = x + std::cos(a) * length / CosCentre(st);
    u.VecY = y - std::sin(a) * length * v.YFac;
    cv.Line(Px(x), Px(y), Px(u.VecX), Px(u.VecY), 15);
  }

  // A DF bearing, dashed the more sparsely the poorer its quality.
  if (sym == '\\' && feat.headings) {
    const float bearing = float(Val(ex.bearing)), number = float(Val(ex.reportNo));
    if (bearing > 0 && number >= 1) {
      const int q = int(basic::Int(number)) % 100;
      const uint16_t style = q >= 8 ? uint16_t(0xFFFF) : uint16_t((1u << (2 * q)) - 1);
      const GeoPoint p = OffsetStep(st, lat, lon, std::min(8 * v.Range, kMaxStretch), bearing);
      float fx = 0, fy = 0;
      Project(st, p.lat, p.lon, fx, fy);
      cv.Line(Px(x), Px(y), Px(fx), Px(fy), 14, style);
    }
  }

  if (feat.calls && colour != 6 && colour != 8 && Labelled(st, sym, mark, age))
    DrawLabel(st, rec, sym, x, y, colour);

  // The coverage circle of the PHG plot, or the DF-strength plot's filled circle.
  if (u.phgMode != UnitDisplay::PhgOff) {
    const bool strengthPlot = u.phgMode == UnitDisplay::PhgStrength;
    const PhgCoverage c = PhgRange(ex.phg, strengthPlot);
    hilite = c.R;
    st.tbl.InProc = "HGDR=" + basic::Str(c.H) + basic::Str(c.G) + basic::Str(c.D) + basic::Str(c.R);
    const bool dfs = ex.phg.substr(0, 3) == "DFS";
    const bool skip = (u.phgMode == UnitDisplay::PhgDfsOnly && !dfs) ||
                      (u.phgMode == UnitDisplay::PhgNoDfs && dfs);
    if (!skip) {
      float cx = groundX, cy = groundY;
      if (c.D != 0) {
        const GeoPoint p = OffsetStep(st, lat, lon, c.R / 3, c.D);
        cx = geo::LonToX(st, p.lon);
        cy = geo::LatToY(st, p.lat);
      }
      if (v.TiltView) geo::TiltXY(st, cx, cy);
      const float radius = c.R * v.Scale / 51;
      if (strengthPlot) {
        const int s = std::clamp(int(strength), 0, 9);
        const int fill = int(Val(kStrengthColours.substr(size_t(3 * s), 2)));
        cv.Circle(Px(cx), Px(cy), radius, fill);
        cv.Paint(Px(cx), Px(cy), fill, fill);
      } else {
        cv.Circle(Px(cx), Px(cy), radius, colour);
      }
    }
  }
}

void DrawUnitEntry(Station& st, int idx, int mode) {
  auto& t = st.tbl;
  if (idx < 0 || idx >= kListSize) return;
  float hilite = 0;
  float mark = t.PMark[size_t(idx)];
  DrwUnit(st, hilite, t.PList[size_t(idx)], mark, st.unit.filter, 0, mode, idx);
  t.PMark[size_t(idx)] = mark;
}

void DrawHookedUnit(Station& st, int idx) {
  auto& t = st.tbl;
  if (idx < 0 || idx >= kListSize) return;
  float hilite = 1;
  float mark = t.PMark[size_t(idx)];
  DrwUnit(st, hilite, t.PList[size_t(idx)], mark, st.unit.filter, 0, 0, idx);
  t.PMark[size_t(idx)] = mark;
}

void DrawAllUnits(Station& st) {
  const int last = std::min(st.tbl.PCnt, kListSize - 1);
  for (int i = 0; i <= last; ++i) DrawUnitEntry(st, i, 0);
}

void EraseUnit(Station& st, int idx) { DrawUnitEntry(st, idx, 2); }
void DrawUnit(Station& st, int idx) { DrawUnitEntry(st, idx, 1); }

}  // namespace zova::symbols
