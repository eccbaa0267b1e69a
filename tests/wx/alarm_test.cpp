// The weather alarms: the test of a record against the limits and the range, readings no
// sensor gives, the sounding from the tick (once a minute at most), and the limits dialog.
#include <gtest/gtest.h>

#include <string>

#include "core/station.h"
#include "core/tables.h"
#include "decode/decoders.h"
#include "platform/keys.h"
#include "test_station.h"
#include "wx/alarm.h"

namespace zova::wx {
namespace {

using test::TestStation;

// A weather record at lat/lon (DDMM.mm text) with the block from column 44.
Rec80 At(const std::string& lat, const std::string& lon, const std::string& block) {
  return Rec80("KB0WX     151200 @151200/" + lat + "N/" + lon + "W" + block);
}

TEST(WxAlarm, TestsTemperatureWindAndRainWithinTheRange) {
  WxLimits lim;
  lim.hiT = 95;
  lim.loT = 32;
  lim.rain = 10;
  lim.wind = 50;
  lim.range = 60;  // one degree each way from 38.5 N 97.5 W
  const std::string near = "3830.00", nearLon = "09730.00";
  struct Case {
    std::string lat, lon, block;
    bool alarm;
  };
  const Case cases[] = {
      {near, nearLon, "_180/010/T070/R000/U-II(auto)", false},
      {near, nearLon, "_180/010/T095/R000/U-II(auto)", true},   // at the high limit
      {near, nearLon, "_180/010/T031/U-II(auto)", true},        // below the low one
      {near, nearLon, "_180/010/T032/U-II(auto)", false},       // the low limit itself is no alarm
      {near, nearLon, "_180/010/T -5/WX rept", true},
      {near, nearLon, "_180/050/T070/U-II(auto)", true},        // wind at its limit
      {near, nearLon, "_180/010/T070/R120/P340/U-II(auto)", true},  // 1.20 in the last hour
      {near, nearLon, "_180/010/T070/R012/P034/U-II(auto)", false},  // 0.12
      // Rain after the dew point and pressure, as the own entry writes it.
      {near, nearLon, "_180/010/T070/D050/B995/R10/WX rept", true},
      {near, nearLon, "_180/010/T070/D050/B995/R09/WX rept", false},
      // Outside the range, however extreme.
      {"3935.00", nearLon, "_180/200/T130/R99/WX rept", false},
      {near, "09840.00", "_180/200/T130/R99/WX rept", false},
      // Readings no sensor gives, and fields that are no numbers, raise nothing.
      {near, nearLon, "_180/999/T070/U-II(auto)", false},
      {near, nearLon, "_180/010/T199/U-II(auto)", false},
      {near, nearLon, "_180/010/T-200/WX rept", false},
      {near, nearLon, "_180/010/T-?-/WX rept", false},
      {near, nearLon, "_180/0x0/T   /WX rept", false},
      // A record without a position.
      {"0000.00", "00000.00", "_180/010/T120/WX rept", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lat + " " + c.lon + " " + c.block);
    EXPECT_EQ(WxAlarm(At(c.lat, c.lon, c.block), lim, 38.5f, 97.5f), c.alarm);
  }
  // Range 0 turns every alarm off; wind 0 the wind alarm.
  const Rec80 hot = At(near, nearLon, "_180/080/T120/WX rept");
  WxLimits off = lim;
  off.range = 0;
  EXPECT_FALSE(WxAlarm(hot, off, 38.5f, 97.5f));
  WxLimits noWind = lim;
  noWind.wind = 0;
  noWind.hiT = 999;
  EXPECT_FALSE(WxAlarm(hot, noWind, 38.5f, 97.5f));
}

struct AlarmStation {
  TestStation ts{{2024, 6, 15, 12, 0, 0}};
  AlarmStation() {
    auto& s = st();
    s.cfg.wxLimits = {95, -99, 99, 99, 60, 1024};
    s.view.CenLat = 38.5f;
    s.view.CenLon = 97.5f;
    AddP(s, Call10("KB0WX"));
    s.tbl.PList[1] = At("3830.00", "09730.00", "_180/010/T070/U-II(auto)");
  }
  Station& st() { return ts.st(); }
  int Tones() {
    int n = 0;
    for (const auto& t : ts.plat().speaker().Played()) n += t.frequency == 1800;
    ts.plat().speaker().ClearPlayed();
    return n;
  }
};

TEST(WxAlarmSound, AnAlarmSoundsOnceAMinuteAtMostHoweverOftenItIsRaised) {
  AlarmStation a;
  auto& st = a.st();
  const Rec80 hot = At("3830.00", "09730.00", "_180/010/T101/U-II(auto)");
  EXPECT_EQ(WxHeard(st, 1, At("3830.00", "09730.00", "_180/010/T070/U-II(auto)")), decode::kWxAlarmNone);
  WxAlarmSound(st);
  EXPECT_EQ(a.Tones(), 0);
  EXPECT_EQ(WxHeard(st, 1, hot), decode::kWxAlarm);
  EXPECT_EQ(st.tbl.AlarmIdx, 1);
  st.tbl.PList[1] = hot;
  WxAlarmSound(st);
  EXPECT_EQ(a.Tones(), 3);
  EXPECT_EQ(st.scr().TextRow(1).substr(16, 24), " KB0WX    180:10 MPH 101");
  // A storm of alarming reports: nothing more within the minute, then one sounding.
  for (int i = 0; i < 10; ++i) {
    a.ts.clock().Advance(5);
    WxHeard(st, 1, hot);
    WxAlarmSound(st);
  }
  EXPECT_EQ(a.Tones(), 0);
  a.ts.clock().Advance(15);
  WxAlarmSound(st);
  EXPECT_EQ(a.Tones(), 3);
  a.ts.clock().Advance(120);
  WxAlarmSound(st);
  EXPECT_EQ(a.Tones(), 0) << "no new report, no new sounding";
  // With the beeps off the alarm is shown but silent.
  st.cfg.beepsOff = true;
  WxHeard(st, 1, hot);
  WxAlarmSound(st);
  EXPECT_EQ(a.Tones(), 0);
  EXPECT_FALSE(st.wx.alarmHeard);
}

TEST(WxAlarmSound, AnAlarmStationThatIsNoWeatherStationSoundsWhenItMoves) {
  AlarmStation a;
  auto& st = a.st();
  AddP(st, Call10("CAR"));
  st.tbl.PList[2] = "CAR       151200 @151200/3830.00N/09730.00W>090/030";
  st.tbl.AlarmIdx = 2;
  WxAlarmSound(st);
  EXPECT_EQ(a.Tones(), 0);
  st.tbl.alarmMoved = true;
  WxAlarmSound(st);
  EXPECT_EQ(a.Tones(), 3);
  EXPECT_EQ(st.scr().TextRow(1).substr(16, 17), " ALARM: CAR      ");
  // A weather station's alarm follows its weather, not its moves.
  st.tbl.AlarmIdx = 1;
  st.tbl.alarmMoved = true;
  a.ts.clock().Advance(61);
  WxAlarmSound(st);
  EXPECT_EQ(a.Tones(), 0);
}

TEST(WxAlarmMenu, SetsEachLimitRestartsTheRainCountAndClearsTheAlarm) {
  AlarmStation a;
  auto& st = a.st();
  auto type = [&](const std::string& keys) {
    for (char c : keys) a.ts.plat().TypeAhead(std::string(1, c));
  };
  const std::string enter(1, keys::kEnter);
  type("h" + std::string("88") + enter);
  WxAlarmMenu(st);
  type("L28" + enter + "");
  WxAlarmMenu(st);
  type("r5" + enter);
  WxAlarmMenu(st);
  type("W40" + enter);
  WxAlarmMenu(st);
  type("A150" + enter);
  WxAlarmMenu(st);
  type("Hwarm" + enter);  // no number: the limit stays
  WxAlarmMenu(st);
  EXPECT_EQ(st.cfg.wxLimits[kWxHiT], 88);
  EXPECT_EQ(st.cfg.wxLimits[kWxLoT], 28);
  EXPECT_EQ(st.cfg.wxLimits[kWxRain], 5);
  EXPECT_EQ(st.cfg.wxLimits[kWxWind], 40);
  EXPECT_EQ(st.cfg.wxLimits[kWxRange], 150);
  EXPECT_EQ(st.scr().TextRow(25).substr(0, 37), " WEATHER ALARMS:  88  28  5  40  150 ");

  st.wx.RainMin[7] = 3;
  type("z");
  WxAlarmMenu(st);
  EXPECT_EQ(st.wx.RainMin[7], 9);

  st.tbl.AlarmIdx = 1;
  st.wx.alarmHeard = true;
  type(std::string(1, keys::kEsc));
  WxAlarmMenu(st);
  EXPECT_EQ(st.tbl.AlarmIdx, 1) << "Escape leaves the alarm as it is";
  type("c");
  WxAlarmMenu(st);
  EXPECT_EQ(st.tbl.AlarmIdx, -1);
  EXPECT_FALSE(st.wx.alarmHeard);
}

}  // namespace
}  // namespace zova::wx
