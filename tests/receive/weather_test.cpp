// Weather through the receive routine: a weather report in range past a limit raises the
// alarm for its station, one outside the range does not; raw weather lines relayed in
// packets update a placed weather station and nothing else.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/station.h"
#include "core/tables.h"
#include "receive/receive.h"
#include "test_station.h"

namespace zova {
namespace {

using test::TestStation;

struct WxStation {
  TestStation ts{{2024, 6, 15, 12, 0, 0}};
  platform::MemoryPort* tnc = nullptr;
  WxStation() {
    auto& s = st();
    UpdateStamps(s);
    BuildOwnRecords(s, "N0DEMO");
    OpenHourSlot(s, 12);
    s.cfg.wxLimits = {90, -99, 99, 99, 100, 1024};  // 90 F, 100 miles
    s.view.CenLat = 38.5f;
    s.view.CenLon = 97.5f;
    tnc = ts.AttachTnc();
  }
  Station& st() { return ts.st(); }
  // Lines as the TNC prints them, through the receive loop (which applies NewPos).
  void Hear(const std::string& lines) {
    tnc->Feed(lines);
    receive::RxLoop(st());
  }
};

TEST(ReceiveWeather, AReportInRangePastALimitRaisesTheAlarmForItsStation) {
  WxStation w;
  auto& t = w.st().tbl;
  w.Hear("KB0FAR>ZOVA:@151200z4500.00N/09000.00W_180/010/T101/U-II(auto)\r"
         "KB0WX>ZOVA:@151200z3845.00N/09740.00W_180/010/T089/U-II(auto)\r");
  EXPECT_EQ(t.AlarmIdx, -1);
  EXPECT_FALSE(w.st().wx.alarmHeard);
  w.Hear("KB0WX>ZOVA:@151205z3845.00N/09740.00W_180/010/T091/U-II(auto)\r");
  ASSERT_EQ(t.AlarmIdx, FindP(w.st(), Call10("KB0WX")));
  EXPECT_TRUE(w.st().wx.alarmHeard);
  EXPECT_EQ(t.PList[t.AlarmIdx].cols(44, 56), "_180/010/T091");
}

TEST(ReceiveWeather, RelayedRawLinesUpdateAPlacedWeatherStation) {
  WxStation w;
  auto& st = w.st();
  auto& t = st.tbl;
  w.Hear("KB0WX>ZOVA:@151200z3845.00N/09740.00W_090/005/T070/U-II(auto)\r"
         "KC0CAR>ZOVA:@151200z3845.00N/09740.00W>090/005\r");
  const int wx = FindP(st, Call10("KB0WX")), car = FindP(st, Call10("KC0CAR"));
  ASSERT_GT(wx, 0);
  ASSERT_GT(car, 0);
  const std::string latest(t.LList[FindL(st, Call10("KB0WX"))].trimmed());
  w.ts.clock().Advance(300);
  UpdateStamps(st);
  w.Hear("KB0WX>WX:*80A9600000120\rKC0CAR>WX:*80A9600000120\rKB0WX>WX:#80A960000\rKB0WX>WX:#0129300000120\r");
  EXPECT_EQ(std::string(t.PList[wx].trimmed()),
            "KB0WX     151205 @151205/3845.00N/09740.00W_360/011/T091/r0288/U-II(remote)");
  EXPECT_EQ(t.PList[car].cols(44, 51), ">090/005");
  EXPECT_EQ(std::string(t.LList[FindL(st, Call10("KB0WX"))].trimmed()), latest) << "the raw line is not its text";
  EXPECT_EQ(st.rx.RxTag, "WX:");
  EXPECT_EQ(t.PCnt, 2);
}

}  // namespace
}  // namespace zova
