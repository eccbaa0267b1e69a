// Grid-square locator reports.
#include "decode/gridsquare.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/basic.h"
#include "core/station.h"
#include "decode/decoders.h"
#include "decode/position.h"
#include "geo/geometry.h"

namespace zova::decode {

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
    geo::LatLonText f = geo::FmtLatLon(lat, lon);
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
    for (int i = 2; i <= 5; ++i) g.square += static_cast<char>(Up(text, k + i));
  } else {
    g.symCmt = "c";
  }
  st.tbl.InProc = "GS done";
  return g;
}

PosResult GridReport(Station& st, const Packet& p, int latest) {
  PosResult r;
  const std::string& line = p.line;
  const int c = p.c;
  int k;
  int a, z;  // where the comment starts
  if (st.mode.GridRx) {
    // The locator is the destination: the start column is the end of the source callsign.
    if (p.s < 1) return r;
    k = p.s;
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
  const std::string& call10 = p.call10;
  GridFix g = parseGdSq(st, line, k, call10);
  if (!g.valid) return r;
  // The eight characters after the start column keep their columns even when the line ends
  // sooner (a bare "[FM18]").
  std::string head = Mid(line, k + 1, 8);
  head.resize(8, ' ');
  const long from = static_cast<long>(a) + z;
  const std::string comment = Mid(line, std::max(from, 1L));
  const size_t tail = static_cast<size_t>(std::max(0L, static_cast<long>(line.size()) - from + 1));
  r = PosSeen(st, Rec80(call10 + st.tbl.RecStamp + head + g.pos.substr(1) + g.symCmt), comment, tail,
              latest, kWxAlarmNone);
  // The CW option sounds the square; the receive routine sends it.
  if (st.mode.morseOn) r.morse = g.square;
  return r;
}

}  // namespace zova::decode
