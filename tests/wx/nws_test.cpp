// NWS data: the position file's lines compared as positions (zero-padded figures and whole
// minutes included), the stations of the area placed once, a full P-List kept, and the
// observations found by the shape of their group.
#include <gtest/gtest.h>

#include <string>

#include "core/station.h"
#include "core/tables.h"
#include "platform/keys.h"
#include "test_station.h"
#include "wx/nws.h"

namespace zova::wx {
namespace {

using test::TestStation;

TEST(ReadNwsSite, ReadsTheDigitsAsDegreesAndMinutes) {
  const auto s = ReadNwsSite("KXYZ   0930 07702  Somewhere, XX");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->id, "KXYZ ");
  EXPECT_FLOAT_EQ(s->latDeg, 9.5f);
  EXPECT_FLOAT_EQ(s->lonDeg, 77 + 2 / 60.0f);
  EXPECT_EQ(s->name, "Somewhere, XX");
  for (const char* bad : {"KXYZ   093  07702  short", "KXYZ   0930 0770A  letter", "KXYZ   0960 07702  60 minutes",
                          "       0930 07702  no name", "", "KX!Z   0930 07702  odd"})
    EXPECT_FALSE(ReadNwsSite(bad)) << bad;
}

struct NwsStation {
  TestStation ts{test::Files::InMemory};
  NwsStation() {
    auto& s = st();
    UpdateStamps(s);
    auto& v = s.view;
    v.CenLat = v.CurLat = 38.5f;
    v.CenLon = v.CurLon = 97.5f;
    v.Range = 60;  // one degree of latitude, 1.28 of longitude each way
  }
  Station& st() { return ts.st(); }
  void Write(const std::string& name, const std::string& text) { ts.files().Put(name, text); }
};

TEST(NwsLoad, PlacesTheStationsOfTheAreaOnceAndKeepsAFullList) {
  NwsStation n;
  auto& st = n.st();
  auto& t = st.tbl;
  n.Write("SYSTEM/NWSposns.dat",
          "KINA   3925 09730  Inside north, KS\r\n"
          "KOUT   3931 09730  Outside north, KS\r\n"
          "KDDM   3945 09800  Minutes are not hundredths, KS\r\n"  // 39.75 N: outside
          "KEST   3830 09615  Inside east, KS\r\n"               // 96.25 W: inside
          "KWST   3830 09900  Outside west, KS\r\n"              // 99.00 W: outside
          "garbage line\r\n"
          "KSTH   3731 09730  Inside south, KS\r\n");
  EXPECT_EQ(NwsLoad(st), 3);
  ASSERT_EQ(t.PCnt, 3);
  EXPECT_EQ(std::string(t.PList[1].trimmed()), "KINA      151200 *151200/3925.  N/09730.  WW NWS in Inside north, KS");
  EXPECT_EQ(t.PList[2].cols(1, 10), "KEST      ");
  EXPECT_EQ(t.PList[3].cols(1, 10), "KSTH      ");
  EXPECT_EQ(std::string(t.LList[1].trimmed()), "KINA      151200 *151200/Inside north, KS");
  // Loading again places nothing twice.
  EXPECT_EQ(NwsLoad(st), 0);
  EXPECT_EQ(t.PCnt, 3);
  EXPECT_EQ(t.LCnt, 3);

  // The range is held to 32..256 miles; a full list keeps the stations it has.
  st.view.Range = 8192;
  for (int i = t.PCnt + 1; i <= 77; ++i) AddP(st, Call10("K" + std::to_string(i)));
  EXPECT_EQ(NwsLoad(st), 1);
  EXPECT_EQ(st.view.Range, 256);
  EXPECT_EQ(t.PCnt, 78);
  EXPECT_EQ(t.PList[1].cols(1, 10), "KINA      ");
  EXPECT_EQ(st.scr().TextRow(25).substr(0, 42), "P-List is full: 1 NWS stations were added ");
}

TEST(NwsBlock, FindsTheGroupByItsShape) {
  const std::string garbled = "NWS Wx garbled..." + std::string(19, ' ');
  struct Case {
    std::string report, block;
  };
  const Case cases[] = {
      // The sea-level pressure (tenths of millibars) is the block's pressure, not the
      // altimeter setting in inches.
      {"250 SCT E50 BKN 10 133/63/53/2010/995", "200/010/T063/D053/B133/NWS data"},
      // A visibility fraction before the group, a negative temperature either way written.
      {"E8 OVC 1/2F 098/-5/-12/3615/994", "360/015/T -5/D-12/B098/NWS data"},
      {"E8 OVC 3/4S 101/M05/M12/3615G28/994/ FRZN", "360/015/T -5/D-12/B101/NWS data"},
      // Figures that cannot be true, and no group at all.
      {"CLR 15 133/135/53/2010/995", garbled},
      {"CLR 15 133/63/53/9910/995", garbled},
      {"CLR 15", garbled},
      {"1/2", garbled},
      {"133/63/53/2010", garbled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.report);
    EXPECT_EQ(NwsBlock(c.report), c.block);
  }
}

TEST(NwsParse, GivesEachNwsStationItsLastObservationAndItsLatestText) {
  NwsStation n;
  auto& st = n.st();
  auto& t = st.tbl;
  AddP(st, Call10("KHUT"));
  t.PList[1] = "KHUT      151200 *151200/3804.  N/09752.  WW NWS in Hutchinson, KS";
  AddP(st, Call10("KSLNAB"));  // an object that shares the first four letters
  t.PList[2] = "KSLNAB    151200 *151200/3848.00N/09738.00W>090/005";
  AddP(st, Call10("KSLN"));
  t.PList[3] = "KSLN      151200 *151200/3847.  N/09739.  WW NWS in Salina, KS";
  AddL(st, Call10("KSLN"));
  t.LList[1] = "KSLN      151200 *151200/Salina, KS";
  n.Write("NWSDATA.TXT",
          "KSLNSA 2150 40 SCT 250 -BKN 10 127/91/64/1709/991\r\n"
          "KHUTSA 2150 E35 OVC 1/2RW- 145/135/68/3223/996\r\n"
          "KXXXSA 2150 CLR 15 172/76/48/3414/004\r\n"
          "KSLNSP 2210 E25 BKN 80 OVC 5TRW 140/82/66/3018/994\r\n");
  n.ts.plat().TypeAhead(std::string(1, keys::kEnter));
  EXPECT_EQ(NwsParse(st), 3);
  EXPECT_EQ(std::string(t.PList[3].trimmed()), "KSLN      151200 *152210/3847.  N/09739.  WW300/018/T082/D066/B140/NWS data");
  EXPECT_EQ(std::string(t.PList[1].trimmed()), "KHUT      151200 *152150/3804.  N/09752.  WWNWS Wx garbled...");
  EXPECT_EQ(std::string(t.PList[2].trimmed()), "KSLNAB    151200 *151200/3848.00N/09738.00W>090/005");
  EXPECT_EQ(std::string(t.LList[1].trimmed()), "KSLN      151200 *152210/SP E25 BKN 80 OVC 5TRW 140/82/66/3018/994");

  // Another file named at the prompt, and one that is not there.
  n.Write("OTHER.TXT", "KHUTSA 2300 CLR 20 120/88/60/1805/989\n");
  for (char c : std::string("other.txt")) n.ts.plat().TypeAhead(std::string(1, c));
  n.ts.plat().TypeAhead(std::string(1, keys::kEnter));
  EXPECT_EQ(NwsParse(st), 1);
  EXPECT_EQ(t.PList[1].cols(45, 75), "180/005/T088/D060/B120/NWS data");
  for (char c : std::string("MISSING.TXT")) n.ts.plat().TypeAhead(std::string(1, c));
  n.ts.plat().TypeAhead(std::string(1, keys::kEnter));
  EXPECT_EQ(NwsParse(st), -1);
  EXPECT_EQ(st.scr().TextRow(25).substr(0, 20), "MISSING.TXT-NotFound");
}

}  // namespace
}  // namespace zova::wx
