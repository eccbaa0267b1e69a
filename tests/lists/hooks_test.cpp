// Hooking on the map (radius, the higher index wins, unhooking), stepping round the P-List,
// the off-screen note, finding by callsign or grid square, and the autotrack re-centring.
#include "lists/hooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/station.h"
#include "core/tables.h"
#include "geo/geometry.h"
#include "lists/hooks_station.h"
#include "platform/keys.h"
#include "test_station.h"

namespace zova {

using namespace zova::geo;
using namespace zova::lists;

namespace {

using namespace zova::test;

TEST_F(HooksTest, EnterHooksTheHighestIndexInsideTheRadiusAndUnhooksOnTheSecondPress) {
  auto& s = st();
  // Range 32: the hook radius is 0.0256 degrees round the cursor.
  Add("K1AAA", 38.51f, 97.49f);
  int b = Add("K2BBB", 38.49f, 97.51f);
  Add("K3FAR", 38.6f, 97.5f);
  s.view.CurLat = 38.5f;
  s.view.CurLon = 97.5f;
  HookAtCursor(s);
  EXPECT_EQ(s.tbl.HookIdx, b);
  const int r3 = s.core.ScrRows - 3;
  EXPECT_EQ(Row(r3).substr(0, 17), " Hooked K2BBB    ");
  EXPECT_NE(Row(s.core.ScrRows).find("HOOKED CMDS:  All-bcns"), std::string::npos);
  // The cursor went to the station; Enter there again lets it go.
  EXPECT_FLOAT_EQ(s.view.CurLat, 38.49f);
  HookAtCursor(s);
  EXPECT_EQ(s.tbl.HookIdx, -1);
  EXPECT_EQ(Row(r3).substr(0, 8), " Cursr@ ");
  EXPECT_EQ(Row(s.core.ScrRows), std::string(80, ' '));
  // Nothing near the cursor.
  s.view.CurLat = 30;
  HookAtCursor(s);
  EXPECT_EQ(s.tbl.HookIdx, -1);
  EXPECT_EQ(Row(r3).substr(0, 16), "Nothing found...");
}

TEST_F(HooksTest, BottomLinesCarryRecordBeaconPathAndHeardCounts) {
  auto& s = st();
  int p = Add("K1AAA", 38.4f, 97.4f);
  AddL(s, Call10("K1AAA"));
  int l = s.tbl.LIdx;
  s.tbl.LList[l].put(18, ">hello there");
  s.tbl.LPath[l] = "*K1AAA>APRS,WIDE2-1:";
  OpenHourSlot(s, 10);
  OpenHourSlot(s, 11);
  for (int k = 0; k < 12; ++k) CountHeard(s, l);
  HookShow(s, p);
  const int rows = s.core.ScrRows;
  EXPECT_EQ(Row(rows - 2).substr(0, 20), " Pos:@151200/3824.00");
  EXPECT_EQ(Row(rows - 1).substr(0, 17), " Bcn:>hello there");
  EXPECT_EQ(Row(rows - 3).substr(7, 1), "*");
  EXPECT_EQ(Row(rows - 3).substr(17, 20), ">APRS,WIDE2-1:      ");
  // Newest hour first: twelve this hour, none the hour before.
  EXPECT_EQ(Row(rows - 3).substr(41, 14), " Heard: 12  . ");
}

TEST_F(HooksTest, StepsWrapRoundTheListAndNoteStationsOffTheMap) {
  auto& s = st();
  Add("K1NEAR", 38.5f, 97.4f);
  int far = Add("K2EAST", 38.5f, 96.5f);  // 1 degree east: beyond 32 / 38 = 0.84
  struct Case {
    int start, step, want;
    bool offScreen;
  };
  for (const Case& c : std::vector<Case>{{0, -1, far, true}, {far, 1, 0, false}, {0, 1, 1, false}}) {
    s.pages.StepIdx = c.start;
    s.scr().Cls();
    HookStep(s, c.step);
    EXPECT_EQ(s.pages.StepIdx, c.want) << c.start << " " << c.step;
    EXPECT_EQ(Row(1).find("NOTE:  STATION IS OFF SCREEN.") != std::string::npos, c.offScreen) << c.want;
  }
}

TEST_F(HooksTest, FindTakesTheLastMatchAndGridSquaresSetTheRange) {
  auto& s = st();
  Add("K1ABC", 38.4f, 97.4f);
  int last = Add("K1ABD", 38.3f, 97.3f);
  Type("k1ab");
  EXPECT_EQ(FindStation(s), kFindOnMap);
  EXPECT_EQ(s.tbl.PIdx, last);

  struct Case {
    float range, want;
  };
  for (const Case& c : std::vector<Case>{{100, 64}, {1000, 512}, {256, 256}}) {
    s.view.Range = c.range;
    Type("[FM18");
    EXPECT_EQ(FindStation(s), kFindGrid);
    EXPECT_EQ(s.view.Range, c.want) << c.range;
    // FM18: 38..39 north, 76..78 west; the centre lies in the square.
    EXPECT_GE(s.view.CenLat, 38.0f);
    EXPECT_LE(s.view.CenLat, 39.0f);
    EXPECT_GE(s.view.CenLon, 76.0f);
    EXPECT_LE(s.view.CenLon, 78.0f);
  }
  Type("W9NONE");
  EXPECT_EQ(FindStation(s), kFindNone);
  EXPECT_NE(Row(s.core.ScrRows - 3).find("STATION W9NONE NOT FOUND!"), std::string::npos);
  Type("");
  EXPECT_EQ(FindStation(s), kFindCancelled);
}

TEST_F(HooksTest, FindOnAListPageOpensThePageHoldingTheEntry) {
  auto& s = st();
  for (int n = 1; n <= 20; ++n) Add("W" + std::to_string(n) + "X", 38, 97);
  s.pages.Page = Page::Posits;
  Type("W19X");
  EXPECT_EQ(FindStation(s), kFindPosits);
  EXPECT_EQ(s.pages.positsFirst, 16);
  EXPECT_EQ(s.pages.listRow, 19 - 16 + 5);
}

TEST_F(HooksTest, AutoTrackPutsTheTrackedStationBackAtEightyPercentOfTheThreshold) {
  auto& s = st();
  s.view.Range = 75;  // thresholds: 1 / cos(38.5) degrees of longitude, 0.7 of latitude
  int i = Add("K1TRK", 38.5f, 97.5f);
  s.tbl.TrackIdx = i;
  struct Case {
    float lat, lon;
    bool moved;
    float cenLat, cenLon;
  };
  const float t = 1 / std::cos(38.5f * 3.14159265f / 180);
  for (const Case& c : std::vector<Case>{
           {38.6f, 97.6f, false, 38.5f, 97.5f},
           {38.2f, 97.5f + t + 0.1f, true, 38.2f, 97.5f + 0.1f + 1.8f * t},  // went west
           {38.5f - 0.8f, 97.5f, true, 38.5f - 0.8f - 0.56f, 97.5f},        // went south
       }) {
    s.view.CenLat = 38.5f;
    s.view.CenLon = 97.5f;
    bool moved = false;
    AutoTrack(s, i, moved, c.lat, c.lon);
    EXPECT_EQ(moved, c.moved) << c.lat << " " << c.lon;
    EXPECT_NEAR(s.view.CenLat, c.cenLat, 1e-4) << c.lat;
    EXPECT_NEAR(s.view.CenLon, c.cenLon, 1e-4) << c.lon;
  }
  // Not the tracked station, and not forced: nothing moves.
  s.view.CenLat = 38.5f;
  bool moved = false;
  AutoTrack(s, 0, moved, 10, 10);
  EXPECT_FALSE(moved);
  EXPECT_FLOAT_EQ(s.view.CenLat, 38.5f);
}

}  // namespace
}  // namespace zova
