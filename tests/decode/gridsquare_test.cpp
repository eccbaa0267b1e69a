// Grid-square locators: the locator reader with its callsign spread, precision blanking and
// meteor-scatter schedule, the grid branch of the receive routine (the candidate record and
// the registration), the own locator, and the national grid reference.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/station.h"
#include "core/tables.h"
#include "decode/decoders.h"
#include "decode/decode_station.h"
#include "decode/gridsquare.h"
#include "decode/position.h"
#include "geo/geometry.h"
#include "geo/locator.h"
#include "test_station.h"

namespace zova {

using namespace zova::geo;
using namespace zova::decode;

namespace {

using namespace zova::test;

TEST(ParseGdSq, LocatorsGivePositionTextsSymbolsAndComments) {
  struct Case {
    const char* text;
    const char* call;
    bool gridRx;
    int k;
    const char* pos;     // "" when the locator gives no position; nullptr: not compared
                         // (its minutes lie right on a cut of the last digit)
    int precision;
    const char* symCmt;
    double lat, lon;     // expected numbers (west positive), checked when pos is not ""
  };
  const Case cases[] = {
      // Square centre spread by the callsign: 38 + (N+0-110)/96, 78 - 0.5 - (C+A-96)/32.
      {"[FM18]", "N0CALL    ", false, 0, "/3810.  N/07622.  W", 128, "q", 38 + 16 / 96.0, 76.375},
      {"[FM18]", "WB4APR    ", false, 0, "/3826.  N/07650.  W", 128, "q", 38 + 43 / 96.0, 78 - 0.5 - 21 / 32.0},
      // Four characters followed by a comment: the comment starts right after the "]".
      {"[FM18] QTH", "WB4APR    ", false, 0, "/3826.  N/07650.  W", 128, "q QTH", 38 + 43 / 96.0, 76.84375},
      // Subsquare lv of FM18, spread by (W+B-110)/2400 north and (4+A-110)/1200 east; the
      // locator is read in capitals whatever its case.
      {"[fm18lv]hi", "WB4APR    ", false, 0, "/3854.1 N/07703.4 W", 8, "?hi",
       38 + 21 * 2.5 / 60 + 0.01 + 43 / 2400.0, 78 - 11 * 5 / 60.0 - 0.02 - 7 / 1200.0},
      {"[FM18LV]", "N0CALL    ", false, 0, nullptr, 8, "?", 38 + 21 * 2.5 / 60 + 0.01 + 16 / 2400.0,
       78 - 11 * 5 / 60.0 - 0.02 - 22 / 1200.0},
      // East of Greenwich the longitude letter turns to E.
      {"[JO01ab]x", "G4ABC     ", false, 0, "/5103.4 N/00002.2 E", 8, "?x",
       51 + 2.5 / 60 + 0.01 + 13 / 2400.0, -(0.02 + 21 / 1200.0)},
      // Southern hemisphere.
      {"[QF56od]", "VK2ABC    ", false, 0, "/3350.6 S/15111.4 E", 8, "?",
       -34 + 3 * 2.5 / 60 + 0.01 + 51 / 2400.0, -(150 + 14 * 5 / 60.0 + 0.02 + 5 / 1200.0)},
      // The start column need not be 0: the locator is read from k + 2.
      {"AB>CD:[FM18LV]hi", "WB4APR    ", false, 6, "/3854.1 N/07703.4 W", 8, "?hi", 38.9029167, 77.0575},
      // Grid reception mode: the locator stands after the ">" and is always six characters.
      {"WB4APR>FM18LV:hi", "WB4APR    ", true, 6, "/3854.1 N/07703.4 W", 8, "?hi", 38.9029167, 77.0575},
      // Meteor-scatter schedule: time code and power code after "^", at the very end.
      {"[FM18LV]^35", "WB4APR    ", false, 0, "/3854.1 N/07703.4 W", 8, "?030/320 watts Meteor Scatter!", 38.9029167, 77.0575},
      {"[FM18LV]^A1", "WB4APR    ", false, 0, "/3854.1 N/07703.4 W", 8, "?100/020 watts Meteor Scatter!", 38.9029167, 77.0575},
      {"[FM18LV]^Z9", "WB4APR    ", false, 0, "/3854.1 N/07703.4 W", 8, "?350/120 watts Meteor Scatter!", 38.9029167, 77.0575},
      {"[FM18LV]^00", "WB4APR    ", false, 0, "/3854.1 N/07703.4 W", 8, "?000/000 watts Meteor Scatter!", 38.9029167, 77.0575},
      // Not at the end, or too short: an ordinary comment.
      {"[FM18LV]^35 sked", "WB4APR    ", false, 0, "/3854.1 N/07703.4 W", 8, "?^35 sked", 38.9029167, 77.0575},
      {"[FM18LV]^3", "WB4APR    ", false, 0, "/3854.1 N/07703.4 W", 8, "?^3", 38.9029167, 77.0575},
      // No position: letters where the square digits belong, fields beyond the globe,
      // non-letters, texts too short to hold the locator, a start column before the text.
      {"[FMAB]", "N0CALL    ", false, 0, "", 128, "c", 0, 0},
      {"[FM1X]", "N0CALL    ", false, 0, "", 128, "c", 0, 0},
      {"[ZZ18]", "N0CALL    ", false, 0, "", 128, "c", 0, 0},
      {"[1218]", "N0CALL    ", false, 0, "", 128, "c", 0, 0},
      {"[%%18LV]", "N0CALL    ", false, 0, "", 8, "c", 0, 0},
      {"[FM1", "N0CALL    ", false, 0, "", 128, "c", 0, 0},
      {"", "N0CALL    ", false, 0, "", 128, "c", 0, 0},
      {"WB4APR>FM18", "WB4APR    ", true, 6, "", 8, "c", 0, 0},
      {"[FM18]", "N0CALL    ", false, -3, "", 128, "c", 0, 0},
  };
  for (const auto& c : cases) {
    DecodeStation s;
    s.st().mode.GridRx = c.gridRx;
    GridFix g = parseGdSq(s.st(), c.text, c.k, c.call);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(s.t().InProc, "GS done");
    EXPECT_EQ(g.precision, c.precision);
    EXPECT_EQ(g.symCmt, c.symCmt);
    if (c.pos && std::string(c.pos).empty()) {
      EXPECT_FALSE(g.valid);
      EXPECT_EQ(g.pos, "");
      continue;
    }
    EXPECT_TRUE(g.valid);
    if (c.pos) {
      EXPECT_EQ(g.pos, c.pos);
    }
    EXPECT_NEAR(g.lat, c.lat, 1e-4);
    EXPECT_NEAR(g.lon, c.lon, 1e-4);
  }
}

TEST(ParseGdSq, BlanksTheMinutesBeyondTheLocatorsPrecision) {
  DecodeStation s;
  GridFix four = parseGdSq(s.st(), "[FM18]", 0, "WB4APR    ");
  GridFix six = parseGdSq(s.st(), "[FM18LV]", 0, "WB4APR    ");
  ASSERT_EQ(four.pos.size(), 19u);
  ASSERT_EQ(six.pos.size(), 19u);
  // Square: no minute decimals at all; subsquare: one decimal.
  EXPECT_EQ(four.pos.substr(5, 3), ".  ");
  EXPECT_EQ(four.pos.substr(15, 3), ".  ");
  EXPECT_EQ(six.pos.substr(5, 3), ".1 ");
  EXPECT_EQ(six.pos.substr(15, 3), ".4 ");
  EXPECT_EQ(six.pos[0], '/');
  EXPECT_EQ(six.pos[9], '/');
}

TEST(ParseGdSq, SpreadKeepsStationsInTheirSubsquareAndApart) {
  // The position read back to a locator is the locator it came from, for several callsigns,
  // and two callsigns in one subsquare land on different points.
  const char* locators[] = {"FM18lv", "JO01ab", "QF56od", "IO91wm", "AA00aa", "RR99xx"};
  const char* calls[] = {"WB4APR    ", "G4ABC     ", "N0CALL    ", "VK2XYZ    "};
  for (const char* loc : locators)
    for (const char* call : calls) {
      DecodeStation s;
      GridFix g = parseGdSq(s.st(), std::string("[") + loc + "]", 0, call);
      SCOPED_TRACE(std::string(loc) + " " + call);
      ASSERT_TRUE(g.valid);
      EXPECT_EQ(GridLocator(g.lat, g.lon), loc);
    }
  DecodeStation s;
  GridFix a = parseGdSq(s.st(), "[FM18lv]", 0, "WB4APR    ");
  GridFix b = parseGdSq(s.st(), "[FM18lv]", 0, "N0CALL    ");
  EXPECT_NE(a.pos, b.pos);
}

TEST(GridReport, BuildsTheCandidateRecordAndRegistersTheStation) {
  struct Case {
    const char* line;
    bool gridRx;
    const char* newPos;  // "" when no position is made
  };
  const Case cases[] = {
      {"WB4APR>APRS:[FM18LV]hello", false, "WB4APR    151200 [FM18LV]3854.1 N/07703.4 W?hello"},
      // A bare four-character locator: the record keeps its columns.
      {"WB4APR>APRS:[FM18]", false, "WB4APR    151200 [FM18]  3826.  N/07650.  Wq"},
      {"WB4APR>APRS:[FM18]Hi there", false, "WB4APR    151200 [FM18]Hi3826.  N/07650.  WqHi there"},
      // A grid-mode station's report: "@" + locator + "]".
      {"WB4APR>QTH:@FM18lv]On the air", false, "WB4APR    151200 @FM18lv]3854.1 N/07703.4 W?On the air"},
      {"WB4APR>APRS:[FM18LV]^35", false, "WB4APR    151200 [FM18LV]3854.1 N/07703.4 W?030/320 watts Meteor Scatter!"},
      // Grid reception mode: the destination is the locator.
      {"WB4APR>FM18LV:On the air", true, "WB4APR    151200 >FM18LV:3854.1 N/07703.4 W?On the air"},
      // Nothing: no "]" where a locator ends, a bad locator, a destination that is no locator.
      {"WB4APR>APRS:[FM18LV hello", false, ""},
      {"WB4APR>APRS:[FM1]", false, ""},
      {"WB4APR>APRS:[FMAB]", false, ""},
      {"WB4APR>APRS:@FMAB12]x", false, ""},
      {"WB4APR>APRS:[FM18LV]hi", true, ""},
      {"WB4APR>APRS,WIDE:hi", true, ""},
  };
  for (const auto& c : cases) {
    DecodeStation s;
    s.st().mode.GridRx = c.gridRx;
    PosResult r = s.Grid(c.line);
    SCOPED_TRACE(c.line);
    if (std::string(c.newPos).empty()) {
      EXPECT_FALSE(r.accepted());
      EXPECT_EQ(FindP(s.st(), "WB4APR    "), -1);
      continue;
    }
    ASSERT_TRUE(r.accepted());
    EXPECT_EQ(r.NewPos->str(), Rec(c.newPos));
    EXPECT_EQ(r.entry, FindP(s.st(), "WB4APR    "));
    EXPECT_GT(r.entry, 0) << "the station is in the P-List";
    RecPosition p = RecLatLon(*r.NewPos);
    EXPECT_GT(p.lat, 38);
    EXPECT_LT(p.lat, 39);
    EXPECT_GT(p.lon, 76);
    EXPECT_LT(p.lon, 78);
  }
}

TEST(GridReport, NewStationKeepsTheCommentAsItsLatestText) {
  struct Case {
    const char* line;
    bool gridRx;
    const char* latest;
  };
  const Case cases[] = {
      {"WB4APR>APRS:[FM18LV]hello", false, "hello"},
      {"WB4APR>APRS:[FM18]Hi there", false, "Hi there"},
      {"WB4APR>FM18LV:On the air", true, "On the air"},
  };
  for (const auto& c : cases) {
    DecodeStation s;
    s.st().mode.GridRx = c.gridRx;
    AddL(s.st(), "WB4APR    ");  // just added: its text reads "NEW"
    PosResult r = s.Grid(c.line);
    SCOPED_TRACE(c.line);
    EXPECT_TRUE(r.accepted());
    EXPECT_TRUE(r.storeText);
    EXPECT_EQ(r.latestText, c.latest);
  }
}

TEST(GridReport, KnownStationIsRegisteredAgain) {
  DecodeStation s;
  AddP(s.st(), "WB4APR    ");
  int idx = s.t().PIdx, count = s.t().PCnt;
  s.t().PIdx = -1;
  PosResult r = s.Grid("WB4APR>APRS:[FM18LV]hello");
  EXPECT_TRUE(r.accepted());
  EXPECT_EQ(s.st().rx.RxTag, "Pos:");
  EXPECT_EQ(r.entry, idx);
  EXPECT_EQ(s.t().PIdx, idx);
  EXPECT_EQ(s.t().PCnt, count);
}

// With the CW option on, a locator report carries its square for the receive routine to
// sound; the decoder itself sounds nothing.
TEST(GridReport, TheCwOptionGetsTheSquareToSound) {
  for (bool cw : {false, true}) {
    DecodeStation s;
    s.st().mode.morseOn = cw;
    PosResult r = s.Grid("WB4APR>APRS:[fm18LV]hello");
    ASSERT_TRUE(r.accepted());
    EXPECT_EQ(r.morse, cw ? "FM18" : "") << cw;
    EXPECT_TRUE(s.ts.plat().speaker().Played().empty()) << cw;
  }
}

TEST(GridReport, MalformedLinesGiveNothing) {
  const std::string lines[] = {"", ":", "]", "WB4APR>APRS:", "WB4APR>APRS:[", "WB4APR>APRS:[]]]]]]]",
                               "WB4APR>APRS:[\x01\x02\x03\x04]", "WB4APR>APRS:[\xff\xfe\x80\x81]", "A>B:]]]]]]]]]"};
  for (bool gridRx : {false, true})
    for (const auto& line : lines)
      for (int c : {-20, 0, 5, 12, 13, 200}) {
        DecodeStation s;
        s.st().mode.GridRx = gridRx;
        // Whatever column the colon is taken to stand in.
        Packet p = SplitPacket(line, false);
        p.c = c;
        p.call10 = "WB4APR    ";
        PosResult r = GridReport(s.st(), p, -1);
        EXPECT_FALSE(r.accepted()) << line << " c=" << c << " gridRx=" << gridRx;
      }
}

}  // namespace
}  // namespace zova
