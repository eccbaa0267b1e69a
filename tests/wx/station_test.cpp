// Weather station lines: the hexadecimal form with its LF in front or without, noise, the
// rain rings, the demo feed's blocks as its comments write them out, the station on the
// second port, and the lines relayed in packets.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/station.h"
#include "core/tables.h"
#include "platform/serial.h"
#include "test_station.h"
#include "wx/station.h"

namespace zova::wx {
namespace {

using test::TestStation;

TEST(ReadWxLine, TakesTheDigitsWithOrWithoutTheLfInFrontAndRefusesNoise) {
  struct Case {
    std::string line;
    bool exact;
    bool ok;
    WxSample s;
  };
  const Case cases[] = {
      // As read up to the CR: the LF of the line before in front (15 characters).
      {"\n*80A9600000120", true, true, {180, 10, 94, 288}},
      // The first line after the port opened has none; trailing line ends are dropped too.
      {"*80A9600000120", true, true, {180, 10, 94, 288}},
      {"\r\n*0087400000132\r\n", true, true, {0, 8, 60, 306}},
      {"*f237a0000012b", true, true, {337, 35, 66, 299}},  // lower-case digits
      // A relayed line: speed / 1.6, and more text may follow in a "#" packet.
      {"#80A9600000120", false, true, {180, 6, 94, 288}},
      {"#80A9600000120 from the hill", false, true, {180, 6, 94, 288}},
      {"#80A9600000120 from the hill", true, false, {}},
      {"*80A96000001", true, false, {}},      // short
      {"*80A96000001Z0", true, false, {}},    // not a hex digit
      {"*80A9600000120F", true, false, {}},   // one too many
      {"80A9600000120", true, false, {}},     // no marker
      {std::string(500, 'F'), true, false, {}},
      {"", true, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const auto s = ReadWxLine(c.line, c.exact);
    ASSERT_EQ(s.has_value(), c.ok);
    if (!s) continue;
    EXPECT_EQ(s->dir, c.s.dir);
    EXPECT_EQ(s->speed, c.s.speed);
    EXPECT_EQ(s->temp, c.s.temp);
    EXPECT_EQ(s->rain, c.s.rain);
  }
}

TEST(WxBlock, WritesNorthAs360AndNegativeTemperaturesWithTheirSign) {
  EXPECT_EQ(WxBlock({0, 8, 60, 0}, ""), "_360/008/T060/U-II(auto)        ");
  EXPECT_EQ(WxBlock({337, 120, -5, 0}, "/R003"), "_337/120/T-05/R003/U-II(auto)        ");
  EXPECT_EQ(WxBlock({22, 0, -56, 0}, "/r0288"), "_022/000/T-56/r0288/U-II(auto)        ");
}

// The demo feed writes out the blocks its lines give, for the gauge counting hundredths and
// tenths, all read within one ten-minute slot of one hour.
TEST(WxLine, GivesTheDemoFeedsBlocksForBothRainGauges) {
  std::ifstream in(std::string(ZOVA_SOURCE_DIR) + "/demo/wxstation.txt");
  ASSERT_TRUE(in);
  struct Row {
    std::string line, hundredths, tenths;
  };
  std::vector<Row> rows;
  for (std::string l; std::getline(in, l);) {
    std::istringstream words(l);
    std::string hash, line, b100, b10;
    if (words >> hash >> line >> b100 >> b10 && hash == "#" && line[0] == '*' && b100[0] == '_') rows.push_back({line, b100, b10});
  }
  ASSERT_EQ(rows.size(), 6u);
  WxState w100, w10;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line);
    const auto s = ReadWxLine("\n" + r.line, true);
    ASSERT_TRUE(s);
    EXPECT_EQ(WxBlock(*s, RainText(w100, s->rain, 100, 2, 14)), r.hundredths + "/U-II(auto)        ");
    EXPECT_EQ(WxBlock(*s, RainText(w10, s->rain, 10, 2, 14)), r.tenths + "/U-II(auto)        ");
  }
}

TEST(RainText, CountsTheLastHourAndDayAcrossSlotsAndStartsAgainAfterAReset) {
  WxState w;
  struct Step {
    long counter;
    int slot, hour;
    std::string text;
  };
  const Step steps[] = {
      {100, 0, 10, "/R000"},        // the first reading starts both rings
      {103, 0, 10, "/R003/P003"},   // within the slot
      {110, 1, 10, "/R010/P010"},   // the next slot: slot 0 closes at 110
      {120, 4, 10, "/R020/P020"},   // silent through slots 2 and 3: they close at 120 too
      {125, 0, 11, "/R015/P025"},   // an hour on: counted from slot 0's 110
      {130, 2, 11, "/R010/P030"},   // from the 120 that closed slot 2
      {5, 3, 11, ""},               // the counter was reset: no rain text...
      {7, 3, 11, "/R000"},          // ...and the rings start again
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.counter);
    EXPECT_EQ(RainText(w, s.counter, 100, s.slot, s.hour), s.text);
  }
  // No gauge, and the raw counter of a relayed line (the rings untouched).
  EXPECT_EQ(RainText(w, 7, 0, 3, 11), "");
  EXPECT_EQ(RainText(w, 288, 99, 3, 11), "/r0288");
  EXPECT_EQ(RainText(w, 65535, 99, 3, 11), "/r9999");
  EXPECT_EQ(RainText(w, 9, 100, 3, 11), "/R002/P002");
}

struct PortStation {
  TestStation ts{{2024, 6, 15, 14, 25, 0}};
  platform::MemoryPort* port = nullptr;
  PortStation() {
    auto& s = st();
    UpdateStamps(s);
    BuildOwnRecords(s, "N0WX");
    s.tbl.PList[0].put(26, "3848.00N/09730.00W-Home");
    s.cfg.wxStation = true;
    s.cfg.rainRes = 100;
    s.cfg.devPeriod = 20;
    auto p = std::make_unique<platform::MemoryPort>();
    port = p.get();
    ts.plat().SetPort(2, std::move(p));
    port->Open("mem", 2400, 1024);
    s.core.port2Com = 2;
  }
  Station& st() { return ts.st(); }
};

TEST(WxStationStep, ReadsTheLastLineEveryFixPerAndShowsNoiseWhereTheReadoutGoes) {
  PortStation p;
  auto& st = p.st();
  st.tx.MovePer = 540;
  st.tx.PosNext = st.Timer() + 1000;
  // A line the cable garbled, then good ones: the last one counts.
  p.port->Feed("*80A9600000120\r\n*9129300000120\r\n*E1C80000");
  std::optional<Rec80> own = WxStationStep(st);
  ASSERT_TRUE(own);
  EXPECT_EQ(std::string(own->trimmed()),
            "N0WX      151425 @151425/3848.00N/09730.00W_202/018/T091/R000/U-II(auto)");
  EXPECT_EQ(st.scr().TextRow(1).substr(16, 34), " N0WX     202:18 MPH 091\xF8" "F 0.00 in");
  // The weather changed and the report was due later than MovePer: it is due now.
  EXPECT_LT(st.tx.PosNext, st.Timer());

  // Nothing new is read before FixPer has passed, however much comes.
  p.ts.clock().Advance(5);
  p.port->Feed("00123\r\n*E1C8000000123\r\n");
  EXPECT_FALSE(WxStationStep(st));
  p.ts.clock().Advance(16);
  own = WxStationStep(st);
  ASSERT_TRUE(own);
  EXPECT_EQ(own->cols(44, 67), "_315/028/T072/R003/P003/");

  // A station that sends nothing more gives no reading; noise is shown, not converted.
  p.ts.clock().Advance(30);
  EXPECT_FALSE(WxStationStep(st));
  p.port->Feed(std::string(500, 'x') + "\r\n");
  p.ts.clock().Advance(30);
  EXPECT_FALSE(WxStationStep(st));
  EXPECT_EQ(st.scr().TextRow(1).substr(16, 34), std::string(34, 'x'));
}

TEST(WxRemote, GivesAPlacedWeatherStationItsRelayedReading) {
  TestStation ts({2024, 6, 15, 14, 25, 0});
  auto& st = ts.st();
  UpdateStamps(st);
  auto& t = st.tbl;
  AddP(st, Call10("KB0WX"));
  t.PList[1] = "KB0WX     151200 @151200z3845.00N/09740.00W_090/005/T070/U-II(auto)";
  AddP(st, Call10("CAR"));
  t.PList[2] = "CAR       151200 @151200z3845.00N/09740.00W>090/005";
  std::optional<WxUpdate> u = WxRemote(st, "*80A9600000120", Call10("KB0WX"));
  ASSERT_TRUE(u);
  EXPECT_EQ(st.rx.RxTag, "WX:");
  EXPECT_EQ(u->entry, 1);
  EXPECT_EQ(std::string(u->rec.trimmed()), "KB0WX     151425 @151425/3845.00N/09740.00W_180/010/T094/r0288/U-II(remote)");
  u = WxRemote(st, "#80A9600000120", Call10("KB0WX"));
  ASSERT_TRUE(u);
  EXPECT_EQ(u->rec.cols(44, 56), "_180/006/T094");
  // Not a weather station, not placed, or no reading: nothing to apply.
  EXPECT_FALSE(WxRemote(st, "*80A9600000120", Call10("CAR")));
  EXPECT_FALSE(WxRemote(st, "*80A9600000120", Call10("NOBODY")));
  EXPECT_FALSE(WxRemote(st, "*80A96000001G0", Call10("KB0WX")));
}

}  // namespace
}  // namespace zova::wx
