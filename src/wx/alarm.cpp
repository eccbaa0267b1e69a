// The weather alarm test, the alarm sounding and the limits dialog.
#include "wx/alarm.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"
#include "core/statusline.h"
#include "decode/decoders.h"
#include "geo/geometry.h"
#include "platform/keys.h"
#include "wx/weather.h"

namespace zova::wx {

namespace {

constexpr double kMostWind = 250;                     // MPH
constexpr double kLowestTemp = -130, kHighestTemp = 140;  // F
constexpr double kRepeat = 60;                        // seconds between two soundings
constexpr size_t kLastRainCol = 69;                   // the "R" of a rain field stands before it

// A field (or a typed limit) as a number: blanks around an optional "-", digits and at most
// one decimal point; anything else is none.
std::optional<double> FieldNumber(std::string_view s) {
  size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  if (a == std::string_view::npos) return std::nullopt;
  s = s.substr(a, b - a + 1);
  bool digit = false, point = false;
  for (size_t k = s[0] == '-' ? 1 : 0; k < s.size(); ++k) {
    if (std::isdigit(static_cast<unsigned char>(s[k]))) digit = true;
    else if (s[k] == '.' && !point) point = true;
    else return std::nullopt;
  }
  if (!digit) return std::nullopt;
  return basic::Val(s);
}

bool Weather(char sym) { return sym == '_' || sym == 'W'; }

void AlarmTones(Station& st) {
  if (st.cfg.beepsOff) return;
  for (int i = 0; i < 3; ++i) {
    st.plat.speaker().Sound(1800, 3);
    st.plat.speaker().Sound(900, 3);
  }
}

}  // namespace

WxLimits LimitsOf(const Station& st) {
  const auto& l = st.cfg.wxLimits;
  WxLimits w;
  w.hiT = l[kWxHiT];
  w.loT = l[kWxLoT];
  w.rain = l[kWxRain];
  w.wind = l[kWxWind];
  w.range = l[kWxRange];
  return w;
}

bool WxAlarm(const Rec80& rec, const WxLimits& lim, float cenLat, float cenLon) {
  if (!(lim.range > 0)) return false;
  const geo::RecPosition pos = geo::RecLatLon(rec);
  if (pos.lat == 0 && pos.lon == 0) return false;  // no position yet
  const double box = lim.range / 60;
  if (!(std::fabs(pos.lat - cenLat) < box) || !(std::fabs(pos.lon - cenLon) < box)) return false;
  // Each field ends where the next begins: a number running on past its three characters
  // ("T-200") is no reading.
  auto ends = [&](size_t c) { return rec.col(c) == '/' || rec.col(c) == ' '; };
  if (rec.col(53) == 'T' && ends(57)) {
    const auto t = FieldNumber(rec.cols(54, 56));
    if (t && *t >= kLowestTemp && *t <= kHighestTemp && (*t >= lim.hiT || *t < lim.loT)) return true;
  }
  if (rec.col(48) == '/' && ends(52) && lim.wind != 0) {
    const auto w = FieldNumber(rec.cols(49, 51));
    if (w && *w >= 0 && *w <= kMostWind && *w >= lim.wind) return true;
  }
  // The rain field after the temperature and up to two fields before it (dew point and
  // pressure, as the own entry writes them).
  const size_t r = rec.str().find("/R", 56);
  if (r != std::string::npos && r + 2 < kLastRainCol) {
    const auto rain = FieldNumber(rec.cols(r + 3, r + 4));  // tenths: a third digit is hundredths
    if (rain && *rain >= 0 && *rain >= lim.rain) return true;
  }
  return false;
}

bool WxAlarmTest(Station& st, const Rec80& rec) { return WxAlarm(rec, LimitsOf(st), st.view.CenLat, st.view.CenLon); }

int WxHeard(Station& st, int idx, const Rec80& rec) {
  if (!Weather(rec.col(44))) return decode::kWxAlarmNone;
  if (idx == 0) WxShowRecord(st, rec);
  if (idx < 0 || !WxAlarmTest(st, rec)) return decode::kWxAlarmNone;
  st.tbl.AlarmIdx = idx;
  st.wx.alarmHeard = true;
  return decode::kWxAlarm;
}

void WxAlarmSound(Station& st) {
  auto& t = st.tbl;
  auto& w = st.wx;
  const int i = t.AlarmIdx;
  const bool known = i >= 0 && i <= std::min(t.PCnt, kListSize - 1);
  // A weather station's alarm follows its weather; any other alarm station alarms by moving.
  if (t.alarmMoved) {
    t.alarmMoved = false;
    if (known && !Weather(t.PList[i].col(44))) w.alarmHeard = true;
  }
  if (!w.alarmHeard) return;
  if (!known) {
    w.alarmHeard = false;
    return;
  }
  const double now = st.Timer();
  double since = now - w.alarmSoundedAt;
  if (since < 0) since += 86400;  // across midnight
  if (since < kRepeat) return;    // it sounds when the minute is up
  w.alarmHeard = false;
  w.alarmSoundedAt = now;
  const Rec80& rec = t.PList[i];
  if (Weather(rec.col(44))) {
    WxShowRecord(st, rec, 12);
  } else {
    std::string text = " ALARM: " + std::string(rec.cols(1, 9));
    text.resize(34, ' ');
    PrintAt(st, 1, 17, text);
    LineUnder(st, 1, 12, 16 * 8, (16 + 34) * 8 - 1);
  }
  AlarmTones(st);
}

std::string WxLimitsText(const Station& st) {
  const WxLimits l = LimitsOf(st);
  std::string s = " WEATHER ALARMS: ";
  for (double v : {l.hiT, l.loT, l.rain, l.wind, l.range}) s += basic::PrintNum(static_cast<float>(v));
  return s;
}

void WxAlarmMenu(Station& st) {
  // The limits stand over the second status line while the menu asks, which is drawn again after.
  const int row = st.core.ScrRows - 1;
  ClearRow(st, row);
  PrintAt(st, row, 1, WxLimitsText(st), 14, 0);
  const std::string k = Menu(st, "Change settings: HighT, LowT, Rain, Wind, rAnge, CLEAR-alarm, ZeroRn  Enter");
  StatusLine2(st);
  if (k.size() != 1 || !std::isalpha(static_cast<unsigned char>(k[0]))) return;  // Enter, Escape: nothing

  struct Ask {
    char key;
    const char* prompt;
    WxLimit limit;
  };
  static constexpr Ask kAsks[] = {{'H', "High TEMP limit ", kWxHiT},
                                  {'L', "Low TEMP limit ", kWxLoT},
                                  {'R', "Rain limit in 10ths ", kWxRain},
                                  {'W', "Wind alarm threshold ", kWxWind},
                                  {'A', "Range in miles ", kWxRange}};
  bool asked = false;
  for (const auto& a : kAsks) {
    if (a.key != k[0]) continue;
    asked = true;
    const std::string reply = basic::RTrim(basic::LTrim(Prompt(st, a.prompt, 8)));
    if (const auto v = FieldNumber(reply)) st.cfg.wxLimits[a.limit] = *v;
  }
  if (!asked) {
    if (k == "Z") {
      st.wx.RainMin[7] = 9;  // the rain count starts again with the next reading
    } else {
      st.tbl.AlarmIdx = -1;
      st.wx.alarmHeard = false;
    }
  }
  const int prompt = PromptRow(st);
  ClearRow(st, prompt);
  PrintAt(st, prompt, 1, WxLimitsText(st), 14, 0);
}

}  // namespace zova::wx
