// Grid-square locator reports, the own locator and the national grid reference readout.
#include "decode/gridsquare.h"

#include <cctype>
#include <cmath>

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"
#include "decode/decoders.h"
#include "decode/position.h"
#include "geo/geometry.h"
#include "maps/overlay.h"

namespace zova {

using basic::Mid;
using basic::Right;

namespace {

// Character at 1-based column k, NUL outside the text.
char At(const std::string& s, long k) { return k >= 1 && k <= static_cast<long>(s.size()) ? s[k - 1] : '\0'; }
// Character code of a locator character, upper-cased.
int Up(const std::string& s, long k) { return std::toupper(static_cast<unsigned char>(At(s, k))); }
bool Digit(char ch) { return ch >= '0' && ch <= '9'; }

// Each step of the locator arithmetic is worked out in full and its result kept in single
// precision, like every position number of the station; the small constants are singles too.
float Sng(double x) { return static_cast<float>(x); }
const double kSng01 = 0.01f, kSng02 = 0.02f;

// The meteor-scatter schedule "^" + time code + power code after a six-character locator.
std::string MeteorScatter(char timeCode, char powerCode) {
  int t = static_cast<unsigned char>(timeCode) - 48;
  if (t > 16) t -= 7;
  int w = static_cast<unsigned char>(powerCode) - 48;
  float heading = (t > 0 && t < 37) ? 10.0f * t : 0.0f;
  float power = (w > 0 && w < 10) ? 10.0f * static_cast<float>(1 << w) : 0.0f;
  return "?" + Right("00" + basic::NumText(heading), 3) + "/" + Right("00" + basic::NumText(power), 3) +
         " watts Meteor Scatter!";
}

}  // namespace

GridFix parseGdSq(Station& st, const std::string& text, int k, const std::string& call10) {
  st.tbl.InProc = "Inside parseGdSq";
  GridFix g;
  const bool six = At(text, k + 8) == ']' || st.mode.GridRx;
  // Field corner: "A" is 180 degrees west and 90 south.
  float lon = static_cast<float>(1480 - 20 * Up(text, k + 2));
  float lat = static_cast<float>(10 * Up(text, k + 3) - 740);
  const long last = six ? k + 7 : k + 5;  // the locator's last column
  bool valid = k >= 0 && last <= static_cast<long>(text.size()) && Digit(At(text, k + 4)) && Digit(At(text, k + 5));
  if (valid) {
    lon -= static_cast<float>(2 * (At(text, k + 4) - '0'));
    lat += static_cast<float>(At(text, k + 5) - '0');
  }
  // The first four characters of the callsign field spread stations that share a square.
  auto code = [&](size_t i) { return i < call10.size() ? static_cast<unsigned char>(call10[i]) : ' '; };
  const int c1 = code(0), c2 = code(1), c3 = code(2), c4 = code(3);
  if (six) {
    lon = Sng(lon - (Up(text, k + 6) - 65) * 5 / 60.0 - kSng02);
    lat = Sng(lat + (Up(text, k + 7) - 65) * 2.5 / 60.0 + kSng01);
    lon = Sng(lon - (c3 + c4 - 110) / 1200.0);
    lat = Sng(lat + (c1 + c2 - 110) / 2400.0);
    if (At(text, k + 9) == '^' && static_cast<long>(text.size()) == k + 11)
      g.symCmt = MeteorScatter(At(text, k + 10), At(text, k + 11));
    else
      g.symCmt = "?" + Mid(text, k + 9);
    g.precision = 8;
  } else {
    lon = Sng(lon - 0.5 - (c3 + c4 - 96) / 32.0);
    lat = Sng(lat + (c1 + c2 - 110) / 96.0);
    g.symCmt = "q" + Mid(text, k + 7);
    g.precision = 128;
  }
  if (valid && std::fabs(lat) < 90 && std::fabs(lon) < 180) {
    LatLonText f = FmtLatLon(lat, lon);
    g.pos = "/" + f.lat + "/" + f.lon;
    // The minutes show no more precision than the locator has.
    if (g.precision == 128) {
      g.pos.replace(5, 3, ".  ");
      g.pos.replace(15, 3, ".  ");
    } else {
      g.pos[7] = ' ';
      g.pos[17] = ' ';
    }
    g.valid = true;
    g.lat = lat;
    g.lon = lon;
    if (st.mode.morseOn) {
      std::string loc;
      for (int i = 2; i <= 5; ++i) loc += static_cast<char>(Up(text, k + i));
      SendMorse(st, loc);
    }
  } else {
    g.symCmt = "c";
  }
  st.tbl.InProc = "GS done";
  return g;
}

PosResult GridReport(Station& st, const std::string& line, int c) {
  PosResult r;
  int k;
  int a, z;  // where the comment starts, for the registrar
  if (st.mode.GridRx) {
    // The locator is the destination: the start column is the end of the source callsign.
    long gt = basic::Instr(line, ">", 4);
    if (gt < 2) return r;
    k = static_cast<int>(gt - 1);
    a = c;
    z = 1;  // the whole information field is the comment
  } else if (At(line, c + 8) == ']') {
    k = c;
    a = k;
    z = 9;
  } else if (At(line, c + 6) == ']') {
    k = c;
    a = k;
    z = 7;
  } else {
    return r;
  }
  std::string call10 = st.rx.RxCall;
  if (call10.empty()) {
    std::string src = basic::Left(line, basic::Instr(line, ">", 4) - 1);
    if (!src.empty() && src.back() == '*') src.pop_back();
    call10 = Call10(src);
  }
  GridFix g = parseGdSq(st, line, k, call10);
  if (!g.valid) return r;
  // The eight characters after the start column keep their columns even when the line ends
  // sooner (a bare "[FM18]").
  std::string head = Mid(line, k + 1, 8);
  head.resize(8, ' ');
  st.tbl.NewPos = call10 + st.tbl.RecStamp + head + g.pos.substr(1) + g.symCmt;
  r = PosSeen(st, line, "", call10, a, z, 0);
  r.accepted = true;
  return r;
}

std::string OwnLocator(Station& st) {
  RecPosition p = RecLatLon(st.tbl.PList[0]);
  // An own entry without a position stands where the map is centred.
  if (p.lat == 0 && p.lon == 0) return GridLocator(st.view.CenLat, st.view.CenLon);
  return GridLocator(p.lat, p.lon);
}

std::string NgrText(float lonWest, float lat) {
  if (!(lat >= 49 && lat <= 60 && lonWest >= -2 && lonWest <= 8)) return {};
  // Transverse Mercator of the Ordnance Survey National Grid on the Airy 1830 ellipsoid, in
  // hectometres: semi-axes times the central scale factor, true origin 49 N 2 W.
  const float pi = 3.1415927f;
  const float aF0 = 63750.203f, bF0 = 63537.227f;
  const float e2 = 0.0066705397f, n = 0.0016732203f;
  const float e0 = 4000.0f, n0 = -1000.0f;
  const float phi = lat * pi / 180.0f;
  const float phi0 = 49.0f * pi / 180.0f;
  const float lam = -lonWest * pi / 180.0f;
  const float lam0 = -2.0f * pi / 180.0f;
  const float p = lam - lam0;

  const float s = std::sin(phi), co = std::cos(phi), tn = std::tan(phi);
  const float t2 = tn * tn, t4 = t2 * t2;
  const float w = 1.0f - e2 * s * s;
  const float nu = aF0 / std::sqrt(w);
  const float rho = aF0 * (1.0f - e2) / (w * std::sqrt(w));
  const float eta2 = nu / rho - 1.0f;
  const float n2 = n * n, n3 = n2 * n;
  const float dp = phi - phi0, sp = phi + phi0;
  const float m = bF0 * ((1.0f + n + 1.25f * n2 + 1.25f * n3) * dp -
                         (3.0f * n + 3.0f * n2 + 2.625f * n3) * std::sin(dp) * std::cos(sp) +
                         (1.875f * n2 + 1.875f * n3) * std::sin(2.0f * dp) * std::cos(2.0f * sp) -
                         (35.0f / 24.0f) * n3 * std::sin(3.0f * dp) * std::cos(3.0f * sp));
  const float co3 = co * co * co, co5 = co3 * co * co;
  const float i1 = m + n0;
  const float i2 = nu / 2.0f * s * co;
  const float i3 = nu / 24.0f * s * co3 * (5.0f - t2 + 9.0f * eta2);
  const float i3a = nu / 720.0f * s * co5 * (61.0f - 58.0f * t2 + t4);
  const float i4 = nu * co;
  const float i5 = nu / 6.0f * co3 * (nu / rho - t2);
  const float i6 = nu / 120.0f * co5 * (5.0f - 18.0f * t2 + t4 + 14.0f * eta2 - 58.0f * t2 * eta2);
  const float p2 = p * p, p3 = p2 * p, p4 = p2 * p2, p5 = p4 * p, p6 = p4 * p2;
  const float north = i1 + i2 * p2 + i3 * p4 + i3a * p6;
  const float east = e0 + i4 * p + i5 * p3 + i6 * p5;
  // Whole hectometres: half a hectometre added, then rounded.
  const long ne = basic::Cint(static_cast<double>(basic::Sng(east + 0.5f)));
  const long nn = basic::Cint(static_cast<double>(basic::Sng(north + 0.5f)));

  // The letters of the 500 km and 100 km squares, bottom row first, five to a row.
  static const std::string kLetters = "     VWXYZQRSTULMNOPFGHJKABCDE";
  auto letter = [](long pos) { return pos >= 1 && pos <= 30 ? kLetters[pos - 1] : ' '; };
  const long first = 5 * (static_cast<long>(basic::Int(nn / 5000.0)) + 2) + static_cast<long>(basic::Int(ne / 5000.0)) + 3;
  // Rounded to whole numbers before the remainder (which keeps the dividend's sign).
  const long r = basic::Cint(basic::Sng((nn - 500) / 1000.0f)) % 5 + 1;
  const long c = basic::Cint(basic::Sng((ne - 500) / 1000.0f)) % 5 + 1;
  std::string text;
  text += letter(first);
  text += letter(5 * r + c);
  text += " " + Right(basic::Str(static_cast<float>(ne)), 3) + " " + Right(basic::Str(static_cast<float>(nn)), 3);
  return text;
}

void NgrReadout(Station& st, float lonWest, float lat) {
  st.tbl.InProc = "in NGR";
  const int h = st.scr().CellHeight();
  std::string text = NgrText(lonWest, lat);
  if (text.empty()) {
    PrintAt(st, 4, 1, std::string(15, ' '));
    st.scr().Box(0, 0, 123, 3 * h - 1, 12);
    return;
  }
  PrintAt(st, 4, 1, " NGR " + text);
  st.scr().Box(0, 3 * h - 1, 123, 4 * h - 1, 11);
}

}  // namespace zova
