// The DF unit reader.
#include "df/dfunit.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"
#include "core/timing.h"
#include "df/bearing.h"
#include "lists/maintenance.h"

namespace zova::df {

namespace {

// Exact degree conversions: rounded ones (90 degrees as 1.5706806, 57.3 degrees a radian)
// make the bearings behind the vehicle come out a degree short.
constexpr double kPi = 3.14159265358979323846;
constexpr double kNorth = kPi / 2;         // the mathematical angle of a relative bearing of 0
constexpr double kDegPerRad = 180 / kPi;
constexpr double kSector = kPi / 8;        // 22.5 degrees
constexpr int kNoSignal = 361;             // Doppler readings from here on carry no bearing
constexpr int kFlood = 254;                // a port this full is emptied first ...
constexpr int kFloodBlock = 80;            // ... in blocks of this many characters
constexpr int kFewChars = 8;               // fewer than this: wait a second for the rest
constexpr size_t kLongestSample = 16;      // a "sample" longer than this without a line end is noise
constexpr int kDsr = 0x20;                 // DSR in the modem status register
constexpr double kSignalledWait = 4;       // the DSR-signalled unit sends within this
constexpr int kTriggerThreshold = 0;       // a trigger above this sends the reading at once

void Add(DfSums& s, double a) {
  s.S += std::sin(a);
  s.C += std::cos(a);
  ++s.n;
}

}  // namespace

void AddDopplerSample(DfSums& sums, std::string_view line) {
  const std::string t = basic::RTrim(basic::LTrim(line));
  if (t.empty() || t.size() > 4) return;
  if (!std::all_of(t.begin(), t.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) return;
  const int v = std::stoi(t);
  if (v >= kNoSignal) return;
  Add(sums, kNorth - v / kDegPerRad);
}

void AddDirectionChar(DfSums& sums, char c) {
  const int code = static_cast<unsigned char>(c);
  if (code >= '@' && code <= 'O') Add(sums, kNorth - (code - 64) * kSector);
  else if (code >= '`' && code <= 'o') Add(sums, kNorth - (112 - code) * kSector);
}

int TrueBearing(double b, double heading) {
  // The tiny allowance keeps an exact whole degree (20 computed as 19.9999999) whole.
  int t = static_cast<int>(basic::Int(b + 1e-6)) + static_cast<int>(basic::Int(heading));
  if (t > 360) t -= 360;
  if (t == 0) t = 1;  // 0 is the omni report
  return t;
}

DfFix DfResult(const DfSums& s, int hitsFactor, int dfRate, double heading) {
  DfFix f;
  if (s.n <= 0) return f;
  const double lean = s.C != 0 ? std::atan(s.S / s.C) : (s.S > 0 ? kNorth : s.S < 0 ? -kNorth : 0);
  const double b = (s.C > 0 ? 90 : 270) - lean * kDegPerRad;
  f.ok = true;
  f.bearing = TrueBearing(b, heading);
  f.hits = std::min(8, static_cast<int>(basic::Int(double(s.n) * hitsFactor / std::max(dfRate, 1))));
  // The resultant's length against the count: 8 when every sample agrees.
  const double spread = (s.S * s.S + s.C * s.C) / (double(s.n) * s.n) * 8;
  f.quality = std::clamp(static_cast<int>(basic::Int(spread + 1e-9)), 0, 8);
  f.text = BearingText(f.bearing) + "/" + std::to_string(f.hits) + "0" + std::to_string(f.quality);
  return f;
}

int DfRate(const Station& st) { return st.cfg.dfRate > 0 ? st.cfg.dfRate : Settings::kDefaultDfRate; }

bool DfPoll(Station& st, int trigger, int com, Rec80& own) {
  auto& plat = st.plat;
  auto& d = st.df;
  own = st.tbl.PList[0];
  if (com < 1 || com > 4 || !plat.com(com).IsOpen()) return false;
  auto& port = plat.com(com);
  // Stale samples never pile up beyond one buffer; what follows a cut starts mid-sample.
  bool cut = false;
  while (plat.ComWaiting(com) >= kFlood) {
    port.Read(kFloodBlock);
    cut = true;
  }
  if (cut) {
    d.pending.clear();
    d.resync = true;
  }
  if (plat.ComWaiting(com) < kFewChars) Delay(st, 1);

  const float heading = st.unit.navCourse;
  if (heading == 0) {
    Beep(st);
    const int row = PromptRow(st);
    ClearRow(st, row);
    PrintAt(st, row, 1, "No Vehicle Heading. DF fix IGNORED.", 12, 0);
    return false;
  }

  const std::string data = port.Read(plat.ComWaiting(com));
  DfSums sums;
  const bool doppler = st.cfg.dfUnit == 99;
  if (doppler) {
    // One relative bearing a line; a line not yet ended waits for the next reading.
    std::string text = d.pending + data;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '\r' && text[i] != '\n') continue;
      if (d.resync) d.resync = false;
      else AddDopplerSample(sums, std::string_view(text).substr(start, i - start));
      start = i + 1;
    }
    d.pending = text.substr(start);
    if (d.pending.size() > kLongestSample) d.pending.clear();
  } else {
    for (char c : data) AddDirectionChar(sums, c);
  }
  const DfFix fix = DfResult(sums, doppler ? 4 : 1, DfRate(st), heading);
  if (!fix.ok) return false;

  PutDfFields(own, "/" + fix.text + (doppler ? kDopplerTrailer : kDirectionTrailer));
  const std::string shown = " DF Bearing/Hits-Quality = " + fix.text;
  PrintAt(st, 1, 17, shown, 15, 0);
  st.scr().Box(132, 0, 402, st.scr().CellHeight(), 13);
  if (trigger > kTriggerThreshold) st.tx.PosNext = st.Timer() - 1;
  return true;
}

namespace {

void Reading(Station& st, int trigger, int com) {
  Rec80 own;
  if (!DfPoll(st, trigger, com, own)) return;
  lists::PositUpdate(st, 0, own);
}

}  // namespace

bool DfUnitStep(Station& st) {
  const auto& c = st.cfg;
  auto& core = st.core;
  const double now = st.Timer();
  const bool onPort2 = c.dfUnit != 0 && core.port2Com > 0 && !c.port2Off;
  if (onPort2 && st.plat.ComWaiting(core.port2Com) > 1 && std::fabs(now - core.lastDevRead) > c.devPeriod) {
    core.lastDevRead = now;
    Reading(st, 0, core.port2Com);
    return true;
  }
  if (!c.dfsp || core.tncCom <= 0 || !st.plat.com(core.tncCom).IsOpen()) return false;
  // The unit pulls DSR low when it has a bearing to send. A line held low (a cable without
  // DSR) gives one reading, not one every pass.
  const bool low = (st.plat.com(core.tncCom).ModemStatus() & kDsr) == 0;
  const bool fell = low && !st.df.dsrLow;
  st.df.dsrLow = low;
  if (!fell) return false;
  Delay(st, kSignalledWait);
  Reading(st, 1, onPort2 ? core.port2Com : core.tncCom);
  return true;
}

}  // namespace zova::df
