// The street position file.
#include "gps/streetlog.h"

#include <cmath>
#include <string>

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"
#include "decode/position.h"
#include "geo/geometry.h"

namespace zova::gps {

namespace {

constexpr int kNewest = 50;  // stations written, newest last
constexpr size_t kZone = 14;

// A number as PRINT writes it, followed by the move to the next print zone.
void Zoned(std::string& out, float v) {
  out += basic::PrintNum(v);
  if (out.size() % kZone) out.append(kZone - out.size() % kZone, ' ');
}

}  // namespace

std::string StreetLine(float lat, float lonWest, char symbol, const std::string& name9) {
  std::string out;
  Zoned(out, lat);
  Zoned(out, -lonWest);
  return out + " Type" + std::string(1, symbol) + " " + basic::Left(name9, 9);
}

void StreetLog(Station& st) {
  PrintAt(st, 1, 18, " *** outputing STREETS.GPS *** ");
  auto& t = st.tbl;
  std::string text;
  int first = t.PCnt > kNewest - 1 ? t.PCnt - (kNewest - 1) : 0;
  for (int i = first; i <= t.PCnt && i < kListSize; ++i) {
    geo::RecPosition pos = geo::RecLatLon(t.PList[i]);
    if (pos.lat == 0 || pos.lon == 0) continue;
    text += StreetLine(pos.lat, pos.lon, t.PList[i].col(44), std::string(t.PList[i].cols(1, 9))) + "\r\n";
  }
  // Written as "temp.pos" and copied to the street-map program's file; each write replaces
  // its file whole, so that program never reads half a file.
  auto& dir = st.plat.dir();
  if (dir.WriteFile("temp.pos", text).ok()) dir.Copy("temp.pos", "STREETS.GPS");
}

void StreetLogStep(Station& st) {
  if (!st.cfg.streetLog) return;
  double now = st.Timer();
  if (std::fabs(now - st.core.lastStreet) <= st.cfg.devPeriod) return;
  StreetLog(st);
  st.core.lastStreet = now;
}

}  // namespace zova::gps
