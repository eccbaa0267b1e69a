// Typed bearings, the heading entry and the typed DF report.
#include "df/bearing.h"

#include <cctype>
#include <cmath>

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"
#include "df/phg.h"
#include "platform/keys.h"
#include "symbols/units.h"

namespace zova::df {

namespace {

// Both 0 and 360 are kept as results, since DfEntry treats zero as omni and 360 as north; the
// turns in ParseBearing therefore stop at either end.
constexpr int kWhole = 360;
constexpr int kLowest = -360, kHighest = 720;  // a typed number outside these is a typing error
// The 17 characters of a bearing report fill columns 52 to 68, so column 69 is the gap before the
// frequency text at 70.
constexpr size_t kDfCol = 52, kFreqCol = 70, kTailCol = 69;

// A whole number of degrees at the start of a text that holds nothing else: an optional sign,
// digits, perhaps a decimal part. False for anything else.
bool WholeDegrees(std::string_view t, int& out) {
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  size_t digits = 0;
  double v = 0;
  for (; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i, ++digits) {
    v = v * 10 + (t[i] - '0');
    // Stops a long run of digits before the value outgrows the int it is cast to below.
    if (v > 1e6) return false;
  }
  if (i < t.size() && t[i] == '.') {
    ++i;
    double scale = 0.1;
    for (; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i, ++digits, scale /= 10)
      v += (t[i] - '0') * scale;
  }
  // Digits on either side of the point count, so "5." and ".5" pass, while a lone sign or point,
  // or trailing text as in "12x", fails.
  if (digits == 0 || i != t.size()) return false;
  out = static_cast<int>(basic::Int(negative ? -v : v));
  return true;
}

}  // namespace

Bearing ParseBearing(std::string_view text, float heading, double magVar) {
  std::string t = basic::RTrim(basic::LTrim(text));
  Bearing b;
  if (t.empty()) return b;
  const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(t.back())));
  const bool relative = last == 'R', magnetic = last == 'M';
  // Just one letter is removed, with the blanks before it: "45 M" leaves "45", but "45MR" leaves
  // "45M", which WholeDegrees refuses.
  if (relative || magnetic) t = basic::RTrim(t.substr(0, t.size() - 1));
  int n = 0;
  if (!WholeDegrees(t, n) || n < kLowest || n > kHighest) return b;
  double sum = n;
  if (relative) {
    // Tested after the number, so a mistyped relative bearing is NotABearing and does not raise
    // the heading message.
    if (heading == 0) {
      b.kind = Bearing::NoHeading;
      return b;
    }
    sum += heading;
  } else if (magnetic) {
    sum += magVar;
  }
  // An infinite sum would keep the loops below running for ever, as taking 360 from it changes
  // nothing.
  if (!std::isfinite(sum)) return b;
  while (sum > kWhole) sum -= kWhole;
  while (sum < 0) sum += kWhole;
  b.kind = Bearing::Ok;
  // The fraction of the variation is dropped only after the sum: "45M" with -3.5 gives 41.5, then
  // 41. "300R" on heading 90 gives 390, then 30.
  b.degrees = static_cast<int>(basic::Int(sum));
  return b;
}

std::string BearingText(int degrees) { return basic::Right("000" + std::to_string(degrees), 3); }

std::string BrgConvert(Station& st, std::string_view text) {
  const Bearing b = ParseBearing(text, st.unit.navCourse, st.cfg.magVar);
  if (b.kind == Bearing::NoHeading) {
    Beep(st);
    const int row = PromptRow(st);
    ClearRow(st, row);
    PrintAt(st, row, 1, "Current Vehicle HEADING is ZERO!  Use INPUT-HEADING command first!", 12, 0);
  }
  return b.kind == Bearing::Ok ? BearingText(b.degrees) : "000";
}

void PutDfFields(Rec80& rec, std::string_view fields) {
  if (rec.col(44) == '\\') {
    rec.put(kDfCol, fields);
  } else {
    rec.putField(kDfCol, Rec80::kWidth, fields);
    rec.setCol(44, '\\');
  }
}

std::string AskKey(Station& st, std::string_view prompt) {
  const int row = PromptRow(st);
  ClearRow(st, row);
  PrintAt(st, row, 1, prompt, 14, 0);
  const std::string k = WaitKey(st);
  ClearRow(st, row);
  // Callers read "" as their default: quality 8, or a temporary report.
  if (k.size() != 1 || k[0] == keys::kEnter) return "";
  return basic::UCase(k);
}

void HdgEntry(Station& st) {
  const std::string reply = Prompt(st, "Your Vehicle heading (End with M for magnetic)");
  if (basic::RTrim(reply).empty()) return;
  const Bearing b = ParseBearing(reply, st.unit.navCourse, st.cfg.magVar);
  // Called for its beep and message alone; the returned text is not used.
  if (b.kind == Bearing::NoHeading) BrgConvert(st, reply);  // says why
  if (b.kind != Bearing::Ok) return;
  st.tbl.PList[0].put(45, BearingText(b.degrees));
  // A typed 0 is accepted and stored, after which relative bearings are refused until another
  // heading is set.
  st.unit.navCourse = static_cast<float>(b.degrees);
}

bool DfEntry(Station& st, Rec80& rec, bool own) {
  const std::string reply =
      basic::RTrim(basic::LTrim(Prompt(st, "DF Bearing (0=OMNI, 360=N. End with R if Relative, M if Mag)")));
  if (reply.empty()) return false;
  // "0", "00" and "000" must be caught before BrgConvert, whose "000" ends the entry below.
  if (reply.find_first_not_of('0') == std::string::npos) {
    // Omni: no bearing, the signal strength instead.
    PhgEntry(st, 0, rec);
    PutDfFields(rec, "/       /");
  } else {
    const std::string bearing = BrgConvert(st, reply);
    // Nothing has been written to rec yet, so giving up here leaves the record as it was.
    if (bearing == "000") return false;
    std::string q = AskKey(st, "Enter Quality (1 to 8) [8]? _");
    if (q.empty()) q = "8";
    // Key 7 on bearing 45 gives "/045/907/BRG/QAL/"; a key outside 1 to 8 gives "000" as the
    // number.
    const std::string number = (q.size() == 1 && q[0] >= '1' && q[0] <= '8') ? "90" + q : "000";
    PutDfFields(rec, "/" + bearing + "/" + number + "/BRG/QAL/");
  }
  if (own) {
    // A temporary report lapses after 3 hours (the hourly roll cancels it); a permanent one
    // stays until it is replaced.
    const std::string k = AskKey(st, "(P)ermanent  or  (T)emporary (canceled after 3 hrs)(T)? _");
    const double now = st.Timer();
    // Zero marks a permanent report, so a temporary one made when the timer reads 0 is stored as
    // 0.001.
    st.tx.beamHeadingAt = k == "P" ? 0 : (now > 0 ? now : 1e-3);
  }
  const std::string freq = Prompt(st, "What frequency");
  // An empty reply skips the write, so a DF report being updated keeps its earlier frequency.
  if (!basic::RTrim(freq).empty()) {
    rec.setCol(kTailCol, ' ');
    rec.putField(kFreqCol, Rec80::kWidth, " on " + freq);
  }
  if (own && st.cfg.wxStation) {
    // The DF report takes the weather report's place in the own packet.
    st.cfg.wxStation = false;
    Beep(st);
    const int row = PromptRow(st);
    ClearRow(st, row);
    PrintAt(st, row, 1, "Your WX reporting is NOW OFF.  You must ReSTART ZOVA to resume WX reporting...", 12, 0);
  }
  return true;
}

void OwnDfEntry(Station& st) {
  // An abandoned entry returns here, leaving the transmit time and the burst count untouched.
  if (!DfEntry(st, st.tbl.PList[0], true)) return;
  st.tx.PosNext = st.Timer();
  st.df.burst = kDfBurst;
  if (st.pages.Page == Page::Map) symbols::DrawUnit(st, 0);
}

// With own false, the permanence question and the weather switch-off are skipped, and no
// transmission is scheduled here.
void ObjectDfEntry(Station& st, Rec80& rec) { DfEntry(st, rec, false); }

}  // namespace zova::df
