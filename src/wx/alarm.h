// The weather alarms: every received weather record within the alarm range of the map
// centre is tested against the limits (high and low temperature, rain, wind); an alarming
// station becomes the alarm station, the periodic tick sounds the alarm, and the unit
// drawing shows the station in red. The limits dialog of the WX cmds menu is here too.
//
// A reading no sensor can give (a wind past 250 MPH, a temperature below -130 F or past
// 140 F, a field that is no number) takes no part in the test: a broken or misread station
// would otherwise alarm with every report. However many reports alarm, the alarm sounds at
// most once a minute.
#pragma once
#include <string>

#include "core/record.h"

namespace zova {
struct Station;
}  // namespace zova

namespace zova::wx {

// The places of the limits in cfg.wxLimits (the configuration's order).
enum WxLimit { kWxHiT = 0, kWxLoT = 1, kWxRain = 2, kWxWind = 3, kWxRange = 4 };

struct WxLimits {
  double hiT = 999, loT = -99;  // F: alarm at or above hiT, below loT
  double rain = 99;             // tenths of an inch in the last hour: alarm at or above
  double wind = 99;             // MPH: alarm at or above; 0 turns the wind alarm off
  double range = 0;             // miles from the map centre; 0 turns every alarm off
};
WxLimits LimitsOf(const Station& st);

// The test of a record: its position less than range / 60 degrees from the centre in
// latitude and in longitude (a record without a position never alarms), then the
// temperature (column 53 "T", 54-56), the wind (column 48 "/", 49-51) and the rain (the
// first "/R" from column 57 on, its "R" before column 69, and the two characters after it).
bool WxAlarm(const Rec80& rec, const WxLimits& lim, float cenLat, float cenLon);
// The same with the station's limits and map centre.
bool WxAlarmTest(Station& st, const Rec80& rec);

// A weather record heard for P-List entry idx (a decoded report or a remote weather line,
// before it is applied): the own readout when it is the own station's, and the alarm test;
// an alarm makes idx the alarm station and the alarm sound at the next tick. Returns the
// alarm result (decode::kWxAlarm or decode::kWxAlarmNone); other records give the latter.
int WxHeard(Station& st, int idx, const Rec80& rec);

// The periodic tick's step: a raised alarm (or a move of an alarm station that is not a
// weather station) sounds and shows the alarm station, at most once a minute.
void WxAlarmSound(Station& st);

// " WEATHER ALARMS: " and the five limits.
std::string WxLimitsText(const Station& st);
// The alarm settings dialog (WX cmds Alarms).
void WxAlarmMenu(Station& st);

}  // namespace zova::wx
