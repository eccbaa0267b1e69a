// Weather through the keys and the main loop: N steps to the next weather station and selects
// it, W E enters the own weather and shows its readout, a raised alarm sounds from the tick,
// and the main loop reads a weather station on the second port into the own record.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/keydispatch.h"
#include "app/startup.h"
#include "app/tick.h"
#include "core/station.h"
#include "core/tables.h"
#include "platform/keys.h"
#include "platform/serial.h"
#include "test_station.h"

namespace zova {

using namespace zova::app;

namespace {

// A station at noon whose record 0 is its own, N0DEMO. The dispatch reads queued keys, so a test
// queues every reply before it calls KeyDispatch.
struct WxKeys {
  test::TestStation ts{{2024, 6, 15, 12, 0, 0}};
  WxKeys() {
    auto& s = st();
    UpdateStamps(s);
    BuildOwnRecords(s, "N0DEMO");
    // The call and time stamps fill columns 1 to 25, so the position starts at 26 and its symbol,
    // 18 characters on, lands in column 44.
    s.tbl.PList[0].put(26, "3848.00N/09730.00W-Home");
    InstallHooks(s);
  }
  Station& st() { return ts.st(); }
  // A failed ASSERT leaves this helper but not the calling test, which goes on to its own checks.
  void Keys(const std::vector<std::string>& keys) {
    for (const auto& k : keys) ts.plat().TypeAhead(k);
    ASSERT_TRUE(KeyDispatch(st()));
  }
  void Type(const std::string& text) {
    // Each character is a key of its own, then Enter; an empty text queues Enter alone, which
    // leaves that prompt blank.
    for (char c : text) ts.plat().TypeAhead(std::string(1, c));
    ts.plat().TypeAhead(std::string(1, keys::kEnter));
  }
};

TEST(WeatherKeys, NSelectsTheNextWeatherStation) {
  WxKeys w;
  auto& t = w.st().tbl;
  AddP(w.st(), Call10("KB0WX"));
  t.PList[1] = "KB0WX     151200 @151200/3845.00N/09740.00W_180/010/T094/U-II(auto)";
  w.Keys({"N"});
  EXPECT_EQ(t.PIdx, 1);
  EXPECT_EQ(w.st().scr().TextRow(1).substr(16, 20), " KB0WX    180:10 MPH");
  EXPECT_EQ(w.st().scr().TextRow(22).substr(0, 14), " Cursr@ KB0WX ");
}

TEST(WeatherKeys, EnterWxWritesTheOwnReportAndShowsItsReadout) {
  WxKeys w;
  auto& st = w.st();
  w.ts.plat().TypeAhead("W");
  w.ts.plat().TypeAhead("e");
  // The two blank replies add no field to the record, and the remark does not appear in it either.
  for (const char* reply : {"270", "15", "-3", "-10", "", "", "Snow showers"}) w.Type(reply);
  ASSERT_TRUE(KeyDispatch(st));
  EXPECT_EQ(std::string(st.tbl.PList[0].trimmed()),
            "N0DEMO    151200 @151200/3848.00N/09730.00W_270/015/T -3/D-10/WX rept");
  // The literal is split after \xF8 because F is a hex digit and would be read as part of the
  // escape.
  EXPECT_EQ(st.scr().TextRow(1).substr(16, 34), " N0DEMO   270:15 MPH  -3\xF8" "F Dp -10\xF8");
}

TEST(WeatherKeys, ARaisedAlarmSoundsFromTheTick) {
  WxKeys w;
  auto& st = w.st();
  AddP(st, Call10("KB0WX"));
  st.tbl.PList[1] = "KB0WX     151200 @151200/3845.00N/09740.00W_180/010/T101/U-II(auto)";
  st.tbl.AlarmIdx = 1;
  st.wx.alarmHeard = true;
  Tick(st);
  int alarmTones = 0;
  for (const auto& t : w.ts.plat().speaker().Played()) alarmTones += t.frequency == 1800 || t.frequency == 900;
  EXPECT_EQ(alarmTones, 6);
}

TEST(WeatherKeys, TheMainLoopReadsTheWeatherStationIntoTheOwnRecord) {
  WxKeys w;
  auto& st = w.st();
  auto port = std::make_unique<platform::MemoryPort>();
  // The platform takes ownership of the port below, so a plain pointer is kept for feeding it.
  auto* p = port.get();
  w.ts.plat().SetPort(2, std::move(port));
  ASSERT_EQ(p->Open("mem", 2400, 1024), 0);
  st.core.port2Com = 2;
  st.cfg.wxStation = true;
  st.cfg.rainRes = 10;
  st.cfg.devPeriod = 5;
  st.core.tickAt = st.Timer();
  p->Feed("*80A9600000120\r\n");
  MainLoopPass(st);
  EXPECT_EQ(std::string(st.tbl.PList[0].trimmed()),
            "N0DEMO    151200 @151200/3848.00N/09730.00W_180/010/T094/R000/U-II(auto)");
  // The OFF toggle stops the reading.
  st.cfg.port2Off = true;
  // The clock moves by more than the devPeriod of 5, so that an unchanged record points to the
  // toggle and not to a period still running.
  w.ts.clock().Advance(6);
  st.core.tickAt = st.Timer();
  p->Feed("\n*E1C8000000123\r\n");
  MainLoopPass(st);
  EXPECT_EQ(st.tbl.PList[0].cols(44, 56), "_180/010/T094");
}

}  // namespace
}  // namespace zova
