// The PHG group: digits, record, entry and plot.
#include "df/phg.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"
#include "symbols/units.h"

namespace zova::df {

namespace {

// The number an answer starts with; none for an answer that does not start with one. Held
// within a million either way, so that no digit formula meets an infinity.
std::optional<double> Number(std::string_view answer) {
  std::string t = basic::LTrim(answer);
  size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
  // One point may stand before the first digit, so "-.5" is a number, while "", "+" and "." yield
  // none and the caller's default applies.
  if (i < t.size() && t[i] == '.') ++i;
  if (i >= t.size() || !std::isdigit(static_cast<unsigned char>(t[i]))) return std::nullopt;
  double v = basic::Val(t);
  if (!std::isfinite(v)) v = v < 0 ? -1e6 : 1e6;
  return std::clamp(v, -1e6, 1e6);
}

int Digit(double v) { return static_cast<int>(std::clamp(basic::Int(v), 0.0, 9.0)); }

}  // namespace

std::string PhgDigits(int mode, const PhgAnswers& a) {
  int first = 0;
  if (mode != 0) {
    const double watts = Number(a.first).value_or(10);
    // The max keeps a negative answer from turning the root into NaN. 10 watts has the root 3.16
    // and gives 3; from 81 watts up the digit is 9.
    first = Digit(std::sqrt(std::max(watts, 0.0)));
  } else {
    first = Digit(Number(a.first).value_or(0));
  }
  const double feet = Number(a.height).value_or(20);
  // The logarithm needs a height above zero. 20 feet gives log2(2) + 0.5 = 1.5, so digit 1, and
  // each doubling adds one.
  const int height = feet > 0 ? Digit(std::log2(feet / 10) + 0.5) : 0;
  const int gain = Digit(Number(a.gain).value_or(3));
  double degrees = Number(a.direction).value_or(0);
  // 360 itself is not reduced: 360 / 45 + 0.5 = 8.5 gives 8 for north, distinct from 0 for omni.
  // 405 becomes 45 and gives 1.
  if (degrees > 360) degrees = std::fmod(degrees, 360.0);
  const int direction = Digit(degrees / 45 + 0.5);
  std::string d;
  for (int v : {first, height, gain, direction}) d += static_cast<char>('0' + v);
  return d;
}

void ApplyPhg(Rec80& rec, int mode, std::string_view digits) {
  if (rec.col(44) == 'l') return;
  const std::string_view head = rec.cols(45, 47);
  // This move must come before the put below, which overwrites columns 45 to 52.
  if (!(head == "PHG" || head == "DFS" || rec.col(48) == '/')) rec.put(53, std::string(rec.from(45)));
  // With mode 1 and four empty answers the group is "PHG3130/", exactly eight columns.
  rec.put(45, std::string(mode != 0 ? "PHG" : "DFS") + std::string(digits.substr(0, 4)) + "/");
}

void PhgEntry(Station& st, int mode, Rec80& rec) {
  PhgAnswers a;
  a.first = Prompt(st, mode != 0 ? "Enter your transmitter power in watts (10)"
                                 : "Enter relative signal strength 0-9 (0 means not heard)");
  a.height = Prompt(st, "Enter your antenna Height-Above-Average-Terrain in feet (20)");
  a.gain = Prompt(st, "Enter your antenna GAIN in dB (3)");
  a.direction = Prompt(st, "Enter the direction of your best horizon (0=omni, 360=north, etc)");
  ApplyPhg(rec, mode, PhgDigits(mode, a));
}

void OwnPhgEntry(Station& st) {
  PhgEntry(st, 1, st.tbl.PList[0]);
  // The next pass reports the new group.
  st.tx.PosNext = st.Timer();
  if (st.pages.Page == Page::Map) symbols::DrawUnit(st, 0);
}

void PhgPlot(Station& st) {
  auto& u = st.unit;
  u.phgMode = st.df.phgNoDfs ? UnitDisplay::PhgNoDfs : UnitDisplay::PhgAll;
  symbols::DrawAllUnits(st);
  // The mode holds for this one redraw only; left on, it would still be set for later unit
  // drawing.
  u.phgMode = UnitDisplay::PhgOff;
}

}  // namespace zova::df
