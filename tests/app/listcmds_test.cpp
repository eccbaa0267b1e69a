// The hooked commands of the list pages: the P-List commands (kill, uplink, track, mark), the
// selected row and the L-List commands (create, delete), and moving a hooked entry with INS.
#include "lists/hooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/keydispatch.h"
#include "app/listcmds.h"
#include "lists/pages.h"
#include "core/station.h"
#include "core/tables.h"
#include "geo/geometry.h"
#include "lists/hooks_station.h"
#include "platform/keys.h"
#include "test_station.h"

namespace zova {

using namespace zova::geo;
using namespace zova::lists;
using namespace zova::app;

namespace {

using namespace zova::test;

class ListCmdsTest : public HooksTest {};

TEST_F(ListCmdsTest, InsMovesTheHookedStationToTheCursorAsAnUplink) {
  auto& s = st();
  int i = Add("K1MOVE", 38.4f, 97.4f);
  s.tbl.HookIdx = i;
  s.view.CurLat = 38.25f;
  s.view.CurLon = 97.75f;
  ts_.clock().Advance(50);
  // Editor: symbol (Enter keeps it), course, speed, comment, time, then N: nothing happens.
  for (int k = 0; k < 5; ++k) Type("");
  Keys({"N"});
  HookMove(s);
  EXPECT_EQ(s.tbl.PList[i].cols(26, 43), Pos(38.4f, 97.4f));
  EXPECT_EQ(s.tbl.HookIdx, i);
  s.view.CurLat = 38.25f;
  s.view.CurLon = 97.75f;
  for (int k = 0; k < 5; ++k) Type("");
  Keys({"Y"});
  HookMove(s);
  EXPECT_EQ(s.tbl.PList[i].cols(26, 43), Pos(38.25f, 97.75f));
  EXPECT_EQ(s.tbl.PList[i].cols(18, 18), "+");
  EXPECT_EQ(s.tbl.PTxPer[i], 5);
  EXPECT_EQ(s.tbl.PNextTx[i], s.Timer());
  EXPECT_EQ(s.tbl.HookIdx, -1);
}

TEST_F(ListCmdsTest, ListRowsSelectTheEntryAndLListCommandsCreateAndDelete) {
  auto& s = st();
  for (const char* call : {"K1ONE", "K2TWO", "K3THREE"}) {
    AddL(s, Call10(call));
    s.tbl.LList[s.tbl.LIdx].put(18, std::string(">beacon of ") + call);
  }
  s.pages.Page = Page::Latest;
  s.pages.firstShown = 0;
  s.pages.lastShown = 3;
  // Down twice from no selection: the first line (entry 0), then entries 1 and 2.
  ListRowStep(s, 1);
  ListRowStep(s, 1);
  ListRowStep(s, 1);
  // C on an L-List station without a position: a P-List entry is made for it and hooked.
  Keys({"C"});
  ASSERT_TRUE(ListEnter(s));
  const int p = FindP(s, Call10("K2TWO"));
  ASSERT_GT(p, 0);
  EXPECT_EQ(s.tbl.HookIdx, p);
  // D deletes the selected L-List entry.
  s.pages.Page = Page::Latest;
  s.pages.firstShown = 0;
  s.pages.lastShown = 3;
  s.pages.MarkRowHere();
  Keys({"D"});
  ListEnter(s);
  EXPECT_EQ(FindL(s, Call10("K2TWO")), -1);
  EXPECT_EQ(s.tbl.LCnt, 2);
  // Below the last line the selection stays on it.
  for (int k = 0; k < 6; ++k) ListRowStep(s, 1);
  EXPECT_EQ(s.pages.listRow, 5 + s.pages.lastShown - s.pages.firstShown);
}

TEST_F(ListCmdsTest, PListHookedCommandsKillUplinkTrackAndMark) {
  auto& s = st();
  int obj = Add("OBJECT1", 38.4f, 97.4f, '*');
  int own = Add("MYOBJ", 38.3f, 97.3f, '+');
  ts_.clock().Advance(100);
  const double now = s.Timer();
  // U makes an ordinary object an uplink sent from the next tick; U again turns it back.
  Keys({"u"});
  PCmds(s, obj);
  EXPECT_EQ(s.tbl.PList[obj].cols(18, 18), "+");
  EXPECT_EQ(s.tbl.PTxPer[obj], 8);
  EXPECT_EQ(s.tbl.PNextTx[obj], now);
  Keys({"U"});
  PCmds(s, obj);
  EXPECT_EQ(s.tbl.PList[obj].cols(18, 18), "*");
  // K kills an own uplink; on anything else it does nothing.
  Keys({"K"});
  PCmds(s, own);
  EXPECT_EQ(s.tbl.PList[own].cols(18, 18), "_");
  EXPECT_EQ(s.tbl.PNextTx[own], now);
  Keys({"K"});
  PCmds(s, obj);
  EXPECT_EQ(s.tbl.PList[obj].cols(18, 18), "*");
  // T and # toggle; Escape changes nothing.
  Keys({"T", "#", std::string(1, keys::kEsc)});
  PCmds(s, obj);
  EXPECT_EQ(s.tbl.TrackIdx, obj);
  PCmds(s, obj);
  EXPECT_EQ(s.tbl.PMark[obj], 1);
  PCmds(s, obj);
  EXPECT_EQ(s.tbl.TrackIdx, obj);
  EXPECT_EQ(s.tbl.PMark[obj], 1);
  Keys({"T"});
  PCmds(s, obj);
  EXPECT_EQ(s.tbl.TrackIdx, -1);
  // D refuses an own uplink beyond entry 1 (killed ones are not uplinks any more).
  int up = Add("UPLINK2", 38.2f, 97.2f, '+');
  Keys({"D"});
  PCmds(s, up);
  EXPECT_EQ(s.tbl.PList[up].cols(1, 7), "UPLINK2");
}

TEST_F(ListCmdsTest, AWindowClickSelectsARowAndAClickOnTheSelectedRowOpensItsCommands) {
  auto& s = st();
  const int one = Add("K1ONE", 38.4f, 97.4f), two = Add("K2TWO", 38.3f, 97.3f), three = Add("K3THREE", 38.2f, 97.2f);
  s.core.LastCmd = "P";
  ShowPosits(s);
  const int h = s.scr().CellHeight();
  // A click anywhere in text row r (the frame of a selected row r is drawn from y (r-1) x h).
  auto click = [&](int row, int x = 300) {
    ts_.plat().mouse().push_back({platform::MouseEvent::LeftDown, x, (row - 1) * h + h / 2});
    return app::KeyDispatch(s);
  };
  auto framed = [&](int row) { return s.scr().Point(0, (row - 1) * h) == 14 && s.scr().Point(639, row * h - 1) == 14; };
  const int rowOf[] = {0, 6 + one, 6 + two, 6 + three};  // row 6 is entry 0, the own station
  Keys({"T"});  // typed ahead: only a menu takes it
  ASSERT_TRUE(click(rowOf[2]));
  EXPECT_TRUE(framed(rowOf[2]));
  EXPECT_EQ(SelectedIndex(s), two);
  EXPECT_EQ(s.tbl.TrackIdx, -1) << "a first click only selects";
  // Another row: the frame moves there.
  ASSERT_TRUE(click(rowOf[3], 20));
  EXPECT_FALSE(framed(rowOf[2]));
  EXPECT_TRUE(framed(rowOf[3]));
  EXPECT_EQ(SelectedIndex(s), three);
  // Rows that hold no line (the title, the rule, below the list) change nothing.
  for (int row : {2, 5, rowOf[3] + 1}) {
    ASSERT_TRUE(click(row)) << row;
    EXPECT_EQ(SelectedIndex(s), three) << row;
    EXPECT_EQ(s.tbl.TrackIdx, -1) << row;
  }
  // A click on the selected row opens its commands: T (typed ahead) tracks it.
  ASSERT_TRUE(click(rowOf[3]));
  EXPECT_EQ(s.tbl.TrackIdx, three);
  EXPECT_FALSE(s.plat.KeyWaiting());
  // Enter acts on the row a click selected, as on one the arrows selected.
  ASSERT_TRUE(click(rowOf[1]));
  Keys({std::string(1, keys::kEnter), "T"});
  app::KeyDispatch(s);
  EXPECT_EQ(s.tbl.TrackIdx, one);
  // On a page without lines to select a click is the Enter it came as.
  s.pages.Page = Page::Msgs;
  s.view.clickRow = 0;
  ASSERT_TRUE(click(8));
  EXPECT_EQ(s.core.LastKey, std::string(1, keys::kEnter));
  EXPECT_EQ(s.view.clickRow, 0);
}

}  // namespace
}  // namespace zova
