// The weather block of a record: the entry dialog's field rules and what it writes, the
// one-line readout in both units, and the next-weather-station command.
#include <gtest/gtest.h>

#include <string>

#include "core/station.h"
#include "core/tables.h"
#include "platform/keys.h"
#include "test_station.h"
#include "wx/weather.h"

namespace zova::wx {
namespace {

using test::TestStation;

TEST(WxEntryBlock, EachFieldFollowsItsRule) {
  struct Case {
    WxEntryReplies r;
    std::string block;  // from column 44, without the 26 trailing blanks
    bool metric;
  };
  const Case cases[] = {
      // A direction above 360 counts as none; a two-digit one is padded (as a text compared
      // with "360", "90" would have been lost).
      {{"400", "5", "63", "", "", ""}, "_000/005/T063/WX rept", false},
      {{"90", "5", "63", "", "", ""}, "_090/005/T063/WX rept", false},
      // KPH: 20 / 1.61 + 0.5 = 12.9, INT 12.
      {{"270", "20K", "63", "", "", ""}, "_270/012/T063/WX rept", true},
      // A typed KPH speed does not make the temperature Celsius: the prompt asks for F.
      {{"270", "20k", "63", "50", "", ""}, "_270/012/T063/D050/WX rept", true},
      // Negative temperatures keep their sign in the three characters.
      {{"10", "3", "-5", "-12", "", ""}, "_010/003/T -5/D-12/WX rept", false},
      // Celsius: INT(15 x 1.8 + 32.5) = 59; the dew point is in Celsius too.
      {{"180", "4", "15C", "10", "", ""}, "_180/004/T059/D050/WX rept", true},
      // A dew point equal to (or above) the temperature is left out.
      {{"180", "4", "63", "63", "", ""}, "_180/004/T063/WX rept", false},
      // Dew point, pressure and rain in that order; pressure keeps its last three digits.
      {{"225", "12", "70", "55", "3", "1013.2"}, "_225/012/T070/D055/B132/R03/WX rept", false},
      // Snow in inches with S.
      {{"360", "25", "28", "20", "4s", "998"}, "_360/025/T028/D020/B998/S04/WX rept", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.block);
    const WxEntryBlock b = MakeEntryBlock(c.r);
    EXPECT_EQ(b.block, c.block + std::string(26, ' '));
    EXPECT_EQ(b.metric, c.metric);
  }
}

TEST(WxEntryDialog, WritesTheOwnRecordsAndMakesBothReportsDueEvery15Seconds) {
  TestStation ts({2024, 6, 15, 12, 34, 0});
  auto& st = ts.st();
  UpdateStamps(st);
  BuildOwnRecords(st, "N0WX");
  st.tbl.PList[0].put(26, "3848.00N/09730.00W-Home");
  for (const char* reply : {"200", "10", "63", "53", "", "995", "Thunder to the west"}) {
    for (const char* c = reply; *c; ++c) ts.plat().TypeAhead(std::string(1, *c));
    ts.plat().TypeAhead(std::string(1, keys::kEnter));
  }
  WxEntry(st);
  EXPECT_EQ(std::string(st.tbl.PList[0].trimmed()),
            "N0WX      151234 @151234/3848.00N/09730.00W_200/010/T063/D053/B995/WX rept");
  EXPECT_EQ(std::string(st.tbl.LList[0].trimmed()), "N0WX      151234 @151234/Thunder to the west");
  EXPECT_EQ(st.tx.PosPer, 15);
  EXPECT_EQ(st.tx.BcnPer, 15);
  EXPECT_EQ(st.tx.PosNext, st.Timer());
  EXPECT_EQ(st.tx.BcnNext, st.Timer());
  EXPECT_FALSE(st.wx.WxMetric);
}

Rec80 Record(const std::string& block) {
  return Rec80("KB0WX     151200 @151200/3845.00N/09740.00W" + block);
}

TEST(WxReadout, ShowsWindTemperatureAndDewPointOrRainInEitherUnit) {
  struct Case {
    std::string block;
    bool metric;
    std::string shown;
  };
  const std::string deg = "\xF8";
  const Case cases[] = {
      {"_200/010/T063/D053/B995/NWS data", false, " KB0WX    200:10 MPH 063" + deg + "F Dp 053" + deg},
      {"_200/010/T063/D053/B995/NWS data", true, " KB0WX    200:16 KPH 017" + deg + "C Dp 012" + deg},
      {"_180/010/T094/R012/P034/U-II(auto)", false, " KB0WX    180:10 MPH 094" + deg + "F 0.12 in"},
      {"_180/008/T -5/R05/WX rept", false, " KB0WX    180:08 MPH  -5" + deg + "F 0.5 in "},
      {"_090/005/T070/B998/WX rept", false, " KB0WX    090:05 MPH 070" + deg + "F        "},
      // The hundreds of a strong wind are kept: "20 MPH" would understate 120 MPH.
      {"_270/120/T070/U-II(auto)", false, " KB0WX    270:120MPH 070" + deg + "F        "},
      {"_270/070/T070/U-II(auto)", true, " KB0WX    270:113KPH 021" + deg + "C        "},
      // NWS stations: the garbled note, and the place before an observation was read.
      {"WNWS Wx garbled...", false, " KB0WX    garbled..." + std::string(14, ' ')},
      {"W NWS in Salina Municipal Airport, KS", false, " KB0WX    NWS in Salina Municipal "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.block);
    EXPECT_EQ(WxReadout(Record(c.block), c.metric), c.shown);
  }
}

TEST(WxShowAndNext, StepThroughTheWeatherStationsAndStartAgainAfterTheLast) {
  TestStation ts;
  auto& st = ts.st();
  auto& t = st.tbl;
  t.PList[0] = "N0OWN     151200 @151200/3848.00N/09730.00W_090/005/T070/WX rept";
  t.PList[1] = "CAR       151200 @151200/3848.00N/09730.00W>090/005";
  t.PList[2] = "KSLN      151200 *151200/3847.  N/09739.  WW200/010/T063/D053/B995/NWS data";
  t.PList[3] = "KB0WX     151200 @151200/3845.00N/09740.00W_180/010/T094/R012/U-II(auto)";
  t.PCnt = 3;
  const int steps[] = {2, 3, -1, 0, 2};
  for (int want : steps) EXPECT_EQ(WxNext(st), want);
  EXPECT_EQ(st.scr().TextRow(1).substr(16, 34), WxReadout(t.PList[2], false));
  t.PCnt = 1;  // the stations went: a miss blanks the readout
  EXPECT_EQ(WxNext(st), -1);
  EXPECT_EQ(st.scr().TextRow(1).substr(16, 34), std::string(34, ' '));
}

}  // namespace
}  // namespace zova::wx
