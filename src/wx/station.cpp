// Weather station lines: reading the hexadecimal form, the rain rings, the block, the
// station on the second port and the lines relayed in packets.
//
// The station ends each line with CR LF. Read up to the CR, a line is the LF the line before
// left, "*" and 13 digits: 15 characters, the direction in column 3, the speed in 4-5, the
// temperature in 6-7 and the rain counter in 12-15; a relayed line read from the ":" of its
// packet header has the same columns. The first line after the port opens has no LF in
// front, and a line can lose characters on a noisy cable, so the reader takes the marker
// and its digits wherever the control characters in front of them end, and refuses a line
// whose digits are not all there.
#include "wx/station.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"
#include "wx/alarm.h"
#include "wx/weather.h"

namespace zova::wx {

using basic::Right;

namespace {

constexpr size_t kDigits = 13;
constexpr size_t kPendMost = 256;  // a line without its CR is never kept longer than this
constexpr int kRawRain = 99;       // the rain setting that gives the raw counter

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Digits(long v, int width) { return Right(std::string(static_cast<size_t>(width), '0') + std::to_string(v), width); }

// The characters of a line that can go on the screen.
std::string Printable(std::string_view s) {
  std::string out;
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) < 127) out += c;
  return out;
}

}  // namespace

std::optional<WxSample> ReadWxLine(std::string_view line, bool exact) {
  size_t a = 0;
  while (a < line.size() && static_cast<unsigned char>(line[a]) < 32) ++a;
  size_t b = line.size();
  while (b > a && (line[b - 1] == ' ' || line[b - 1] == '\r' || line[b - 1] == '\n')) --b;
  std::string_view s = line.substr(a, b - a);
  if (s.size() < 1 + kDigits || (s[0] != '*' && s[0] != '#')) return std::nullopt;
  if (exact && s.size() != 1 + kDigits) return std::nullopt;
  int d[kDigits];
  for (size_t i = 0; i < kDigits; ++i)
    if ((d[i] = Hex(s[1 + i])) < 0) return std::nullopt;
  WxSample w;
  w.dir = static_cast<int>(basic::Int(d[0] * 22.5));
  w.speed = d[1] * 16 + d[2];
  // A relayed line carries the speed in KPH.
  if (s[0] == '#') w.speed = static_cast<int>(basic::Int(w.speed / 1.6));
  w.temp = d[3] * 16 + d[4] - 56;
  w.rain = d[9] * 4096L + d[10] * 256L + d[11] * 16L + d[12];
  return w;
}

std::string RainText(WxState& w, long n, int m, int slot, int hour) {
  if (m <= 0) return "";
  if (m == kRawRain) return "/r" + Digits(std::min(n, 9999L), 4);
  n = static_cast<long>(basic::Int(100.0 / m * n));
  slot = std::clamp(slot, 0, 5);
  hour = std::clamp(hour, 0, 23);
  auto& mins = w.RainMin;
  auto& hrs = w.RainHr;
  if (mins[7] != 9 && (mins[7] < 0 || mins[7] > 5 || hrs[26] < 0 || hrs[26] > 23)) mins[7] = 9;
  if (mins[7] == 9) {
    std::fill(mins.begin(), mins.begin() + 7, n);
    std::fill(hrs.begin(), hrs.begin() + 26, n);
    mins[7] = slot;
    hrs[26] = hour;
  }
  const long h1 = n - mins[static_cast<size_t>(slot)];
  const long h24 = n - hrs[static_cast<size_t>(hour)];
  if (h1 < 0) {
    mins[7] = 9;  // the counter was reset
    return "";
  }
  std::string text = "/R" + Digits(std::min(h1, 999L), 3);
  if (h24 > 0) text += "/P" + Digits(std::min(h24, 999L), 3);
  // Moving on: the reading closes the slot (and hour) last written, and any the station was
  // silent through, so that an hour later each counts from about its own time.
  if (slot != mins[7]) {
    for (long p = mins[7]; p != slot; p = (p + 1) % 6) mins[static_cast<size_t>(p)] = n;
    mins[7] = slot;
  }
  if (hour != hrs[26]) {
    for (long p = hrs[26]; p != hour; p = (p + 1) % 24) hrs[static_cast<size_t>(p)] = n;
    hrs[26] = hour;
  }
  return text;
}

std::string WxBlock(const WxSample& s, const std::string& rain) {
  std::string dir = Digits(s.dir, 3);
  if (dir == "000") dir = "360";
  const std::string temp = s.temp < 0 ? "-" + Digits(-s.temp, 2) : Digits(s.temp, 3);
  return "_" + dir + "/" + Digits(s.speed, 3) + "/T" + temp + rain + "/U-II(auto)        ";
}

std::string WxLine(Station& st, std::string_view line, int m, bool exact, WxSample* sample) {
  const auto s = ReadWxLine(line, exact);
  if (!s) return "";
  if (sample) *sample = *s;
  const auto now = st.plat.clock().Now();
  return WxBlock(*s, RainText(st.wx, s->rain, m, now.minute / 10, now.hour));
}

std::optional<Rec80> WxStation(Station& st, std::string_view line) {
  auto& t = st.tbl;
  auto& w = st.wx;
  PrintAt(st, 1, 17, "     Getting WX station data      ");
  WxSample s;
  const std::string block = WxLine(st, line, st.cfg.rainRes, true, &s);
  if (block.empty()) {
    const std::string shown = Printable(line);
    if (shown.empty()) return std::nullopt;
    const std::string text = basic::Left(shown, 34);
    PrintAt(st, 1, 17, text);
    LineUnder(st, 1, 13, 16 * 8, static_cast<int>(16 + text.size()) * 8 - 1);
    return std::nullopt;
  }
  Rec80 rec = t.PList[0];
  rec.put(44, block);
  if (!st.mode.GridMode) rec.putField(19, 24, t.Stamp);
  WxShowRecord(st, rec);

  // The weather changed (past the wind, which changes all the time), or the wind is past its
  // alarm: the report goes out now rather than after a grown interval.
  auto& tx = st.tx;
  const double now = st.Timer();
  const double wind = st.cfg.wxLimits[kWxWind];
  const bool changed = basic::Mid(block, 10) != basic::Mid(w.prevBlock, 10) || (wind != 0 && s.speed > wind);
  if (changed && tx.PosNext - now > tx.MovePer) tx.PosNext = now - 1;
  w.prevBlock = block;
  t.PIdx = 0;
  return rec;
}

std::optional<Rec80> WxStationStep(Station& st) {
  auto& w = st.wx;
  const int n = st.core.port2Com;
  if (!n) return std::nullopt;
  // Everything waiting is taken in, so that a station that floods never overflows the port;
  // only its last complete line is kept.
  const int waiting = st.plat.ComWaiting(n);
  if (waiting > 0) {
    w.portPend += st.plat.com(n).Read(waiting);
    for (size_t cr; (cr = w.portPend.find('\r')) != std::string::npos; w.portPend.erase(0, cr + 1)) {
      w.lastLine = w.portPend.substr(0, std::min(cr, kPendMost));
      w.lineFresh = true;
    }
    if (w.portPend.size() > kPendMost) w.portPend.erase(0, w.portPend.size() - kPendMost);
  }
  auto& c = st.core;
  const double now = st.Timer();
  if (!w.lineFresh || !(std::abs(now - c.lastDevRead) > st.cfg.devPeriod)) return std::nullopt;
  c.lastDevRead = now;
  w.lineFresh = false;
  return WxStation(st, w.lastLine);
}

std::optional<WxUpdate> WxRemote(Station& st, std::string_view info, std::string_view call10) {
  auto& t = st.tbl;
  st.rx.RxTag = "WX:";
  const std::string block = WxLine(st, info, kRawRain, !info.empty() && info[0] == '*');
  if (block.empty()) return std::nullopt;
  if (FindP(st, call10) <= 0 || t.PList[t.PIdx].col(44) != '_') return std::nullopt;
  WxUpdate u{t.PIdx, t.PList[t.PIdx]};
  u.rec.putField(11, 25, t.RecStamp + t.PosStamp);
  u.rec.put(44, block);
  u.rec.put(69, "remote) ");
  return u;
}

}  // namespace zova::wx
