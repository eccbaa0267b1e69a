// Compressed report conversion: the report is rewritten as a timed position line with the
// receive time, which the position decoder then stores like any other.
#include "decode/compressed.h"

#include <array>
#include <utility>

#include "core/basic.h"
#include "core/station.h"
#include "decode/decoders.h"
#include "decode/position.h"
#include "geo/geometry.h"

namespace zova::decode {

using basic::Mid;
using basic::Right;

namespace {

int CodeAt(std::string_view s, size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0; }

}  // namespace

Compressed UnpackCompressed(std::string_view dest6, std::string_view info) {
  // Destination characters: "0".."8" are 0-8, letters follow from 9 ("A"); nothing below "0".
  std::array<int, 14> d{};
  for (int i = 1; i <= 6; ++i) {
    int v = CodeAt(dest6, i - 1) - 48;
    if (v > 8) v -= 8;
    d[i] = v < 0 ? 0 : v;
  }
  // Information characters 2-7: "@" is 0, "A" 1, ...
  for (int i = 8; i <= 13; ++i) {
    int v = CodeAt(info, i - 7) - 64;
    d[i] = v < 0 ? 0 : v;
  }
  int d1 = d[1];
  int s1 = -1, s2 = -1;
  if (d1 >= 16) {
    s1 = 1;
    d1 -= 16;
  }
  if (d1 >= 8) {
    s2 = 1;  // west
    d1 -= 8;
  }
  const int lonH = d1 / 4;
  const int d2 = d[2] + (d1 - lonH * 4) * 32;
  const int latT = d2 / 10, lonT = d2 - latT * 10;
  const int latU = d[3] % 16, latMin = d[4] + d[3] / 16 * 32;
  const int lonU = d[5] % 16, lonMin = d[6] + d[5] / 16 * 32;
  const int fix = d[8] / 32;
  const int d8 = d[8] % 4;
  const int latHun = d[9] + d8 / 2 * 64;
  const int lonHun = d[10] + d8 % 2 * 64;
  const int h = d[11] / 8;
  int r = d[11] - 8 * h;
  const int j = r / 4;
  r -= 4 * j;
  const int l = r / 2;
  const int m = r - 2 * l;
  Compressed c;
  c.course = d[12] + 100 * h + 64 * j;
  c.speed = d[13] + 64 * m;
  if (l != 0) c.speed *= 10;
  c.currentFix = fix != 0;
  // Worked out in full, kept in single precision.
  c.lat = static_cast<float>((10 * latT + latU + (latHun / 100.0 + latMin) / 60.0) * s1);
  c.lon = static_cast<float>((100 * lonH + 10 * lonT + lonU + (lonHun / 100.0 + lonMin) / 60.0) * s2);
  return c;
}

std::optional<Packet> Czova(Station& st, const Packet& p) {
  auto& t = st.tbl;
  t.InProc = "inCzova";
  const long c = p.c;
  if (c < 7) return std::nullopt;
  t.InProc = "Starting C1";
  // The six characters after the ">" that ends the source callsign.
  Compressed cp = UnpackCompressed(Mid(p.line, p.s + 2, 6), p.info());

  t.InProc = "Starting to build packet";
  geo::LatLonText pos = geo::FmtLatLon(cp.lat, cp.lon);
  // A station already known chooses its own symbol; a newcomer shows a dot.
  std::string symbol = ".";
  const int known = PEntry(t, p.call10);
  if (known > 0) {
    symbol = StnSymbol(st, known, LEntry(t, p.call10));
    // The record's columns are fixed: a symbol the SSID table does not give is a dot.
    if (symbol.size() != 1) symbol = ".";
  }
  std::string comment = Mid(p.line, c + 8) + std::string(21, ' ');
  if (!cp.currentFix) comment.replace(10, 10, " (old fix)");

  t.InProc = "Assembling...";
  std::string out = std::string(p.header()) + t.PosStamp + pos.lat + "/" + pos.lon + symbol +
                    Right("00" + basic::NumText(static_cast<float>(cp.course)), 3) + "/" +
                    Right("00" + basic::NumText(static_cast<float>(cp.speed)), 3) + "/ZOVAc " + comment;
  t.InProc = "Finished Czova";
  return Rewritten(p, std::move(out));
}

}  // namespace zova::decode
