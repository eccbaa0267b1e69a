// The station tables: lookups by the 10-column callsign field, the full-table rule of each
// table, deletion with index bookkeeping, the HEARD LOG grid and the time stamps.
#include "core/tables.h"

#include <gtest/gtest.h>

#include <string>

#include "core/station.h"
#include "test_station.h"

namespace zova {
namespace {

// Drives the station tables through their free functions on a fake station and reads the arrays
// back. Station rows count from 1, row 0 is kept apart (own entry or hour label), and parallel
// arrays share a row number, so the tests give neighbouring rows different values and check that
// these travel with their station when rows move down. The Add and Find functions leave the row
// they settled on in PIdx or LIdx, which later steps rely on. Hour slots must be opened before
// FillL, since it writes counts only into open ones.
std::string CallOf(int n) { return "K" + std::to_string(n) + "ZZ"; }

// GoogleTest builds a new fixture object for each test, so every test starts with empty tables.
// Tests that delete inside a loop over cases make their own TestStation per case, because the
// fixture's would carry the earlier deletion along.
class TablesTest : public ::testing::Test {
 protected:
  Station& st() { return ts_.st(); }
  Tables& t() { return ts_.st().tbl; }

  // Entries 1..n, each with its own mark, interval and due time so shifts can be followed.
  void FillP(int n) {
    for (int i = 1; i <= n; ++i) {
      AddP(st(), Call10(CallOf(i)));
      // AddP leaves PIdx on the row it just wrote. These values must be set after the call,
      // because AddP puts its own defaults (mark 0, interval 8, due time 0) there.
      t().PMark[t().PIdx] = static_cast<float>(i);
      t().PTxPer[t().PIdx] = 100 + i;
      t().PNextTx[t().PIdx] = 1000 + i;
    }
  }
  // Entries 1..n with a path each and, in every open hour slot h, a count of h * 100 + i
  // kept below saturation by using i only where it fits.
  void FillL(int n) {
    for (int i = 1; i <= n; ++i) {
      AddL(st(), Call10(CallOf(i)));
      t().LPath[t().LIdx] = "path-" + CallOf(i);
      // The stored value is h * 10 + i % 10: entry 23 in slot 2 gets 23, entry 78 in slot 1 gets
      // 18. Neighbouring rows differ, so a shift by one shows, while rows ten apart share a value.
      // With no open slot nothing is written.
      for (int h = 1; h <= t().HrSlots; ++h) t().Heard[h][t().LIdx] = static_cast<int16_t>(h * 10 + i % 10);
    }
  }
  // Text rows count from 1 and are searched one at a time, so a text that wraps onto the next row
  // is not found.
  bool ScreenShows(std::string_view text) {
    platform::Canvas& scr = st().scr();
    for (int r = 1; r <= scr.TextRows(); ++r)
      if (scr.TextRow(r).find(text) != std::string::npos) return true;
    return false;
  }

  test::TestStation ts_;
};

TEST_F(TablesTest, Call10CutsAndPads) {
  EXPECT_EQ(Call10("W1AW"), "W1AW      ");
  EXPECT_EQ(Call10("KB0ABCDEF"), "KB0ABCDEF ");
  EXPECT_EQ(Call10("ABCDEFGHIJKL"), "ABCDEFGHIJ");
  EXPECT_EQ(Call10(""), std::string(10, ' '));
}

TEST_F(TablesTest, AddPWritesTheTemplate) {
  // The stamp brings its own trailing blank: 10 callsign columns and 7 stamp columns put the "@"
  // in column 18, the column other tests overwrite with "+" or "_".
  t().RecStamp = "151230 ";
  // Starts with a different tag so that the "Add:" expected below can only come from AddP.
  st().rx.RxTag = "Pos:";
  AddP(st(), Call10("W1AW"));
  EXPECT_EQ(t().PCnt, 1);
  EXPECT_EQ(t().PIdx, 1);
  EXPECT_EQ(st().rx.RxTag, "Add:");
  EXPECT_EQ(t().PList[1].trimmed(), "W1AW      151230 @******/0000.00N/00000.00W/000/000");
  EXPECT_EQ(t().PTxPer[1], 8);
  EXPECT_EQ(t().PNextTx[1], 0);
  EXPECT_EQ(t().PMark[1], 0);
}

TEST_F(TablesTest, FindCompares10ColumnsExactlyFromIndex0) {
  // Row 0 is filled by hand and the counts stay as they are, so a hit there shows that the search
  // starts at 0 while added entries start at 1.
  t().PList[0] = Call10("N0CALL") + "151230 @";
  t().LList[0] = Call10("N0CALL") + "151230 >own";
  AddP(st(), Call10("KB0ABCDEF"));
  AddL(st(), Call10("KB0ABCDEF"));
  EXPECT_EQ(t().PList[1].col(10), ' ');
  EXPECT_EQ(t().PList[1].cols(1, 9), "KB0ABCDEF");

  struct Case { const char* call; int want; };
  // The argument has to be in Call10 form already: the nine characters "KB0ABCDEF" miss the row
  // that "KB0ABCDEF" plus a blank finds, and case counts too.
  const Case cases[] = {
      {"N0CALL    ", 0},   {"KB0ABCDEF ", 1}, {"KB0ABCDEF", -1},  // differently padded
      {" KB0ABCDEF", -1},  {"kb0abcdef ", -1}, {"N0CALL", -1},   {"NOBODY    ", -1},
  };
  for (const auto& c : cases) {
    // 77 is neither a wanted row nor -1, so the checks prove that the index is written on a miss
    // as well as on a hit.
    t().PIdx = 77;
    t().LIdx = 77;
    EXPECT_EQ(FindP(st(), c.call), c.want) << c.call;
    EXPECT_EQ(t().PIdx, c.want) << c.call;
    EXPECT_EQ(FindL(st(), c.call), c.want) << c.call;
    EXPECT_EQ(t().LIdx, c.want) << c.call;
  }
  // Entries past the count do not take part.
  t().PList[2] = Call10("GHOST");
  t().LList[2] = Call10("GHOST");
  EXPECT_EQ(FindP(st(), Call10("GHOST")), -1);
  EXPECT_EQ(FindL(st(), Call10("GHOST")), -1);
}

TEST_F(TablesTest, FullPListDropsTheOldestAndShiftsParallelArrays) {
  FillP(78);
  ASSERT_EQ(t().PCnt, 78);
  t().PList[1].put(18, "+");  // an own uplink in entry 1 goes like any other
  AddP(st(), Call10("NEWCOMER"));
  EXPECT_EQ(t().PCnt, 78);
  EXPECT_EQ(t().PIdx, 78);
  EXPECT_EQ(FindP(st(), Call10(CallOf(1))), -1);
  for (int i = 1; i <= 77; ++i) {
    ASSERT_EQ(t().PList[i].cols(1, 10), Call10(CallOf(i + 1))) << i;
    ASSERT_EQ(t().PMark[i], i + 1) << i;
    ASSERT_EQ(t().PTxPer[i], 100 + i + 1) << i;
    ASSERT_EQ(t().PNextTx[i], 1000 + i + 1) << i;
  }
  EXPECT_EQ(t().PList[78].cols(1, 10), Call10("NEWCOMER"));
  EXPECT_EQ(t().PTxPer[78], 8);
  EXPECT_EQ(t().PNextTx[78], 0);
  EXPECT_EQ(t().PMark[78], 0);
  // DelP shows this refusal for an own uplink; making room in a full list must not.
  EXPECT_FALSE(ScreenShows("KILL vice DELETE"));
  // And again: the count never grows past 78.
  AddP(st(), Call10("SECOND"));
  EXPECT_EQ(t().PCnt, 78);
  EXPECT_EQ(t().PList[77].cols(1, 10), Call10("NEWCOMER"));
  // Two additions have dropped two stations, so the third one is now in row 1.
  EXPECT_EQ(t().PList[1].cols(1, 10), Call10(CallOf(3)));
}

// The tag in force when AddL is called picks the text: "DX" gives the cluster wording and stays as
// it is, while "Hrd:" gives "NEW" and turns into "Add:".
TEST_F(TablesTest, AddLTextDependsOnTheTag) {
  t().RecStamp = "010203 ";
  st().rx.RxTag = "Hrd:";
  AddL(st(), Call10("W1AW"));
  EXPECT_EQ(t().LIdx, 1);
  EXPECT_EQ(t().LList[1].trimmed(), "W1AW      010203 NEW");
  EXPECT_EQ(st().rx.RxTag, "Add:");
  EXPECT_TRUE(t().LPath[1].blank());
  st().rx.RxTag = "DX";
  AddL(st(), Call10("DL1XX"));
  EXPECT_EQ(t().LList[2].trimmed(), "DL1XX     010203 DXcluster user");
  EXPECT_EQ(st().rx.RxTag, "DX");
}

TEST_F(TablesTest, FullLListShiftsHeardCountsAndPathsWithTheirStations) {
  OpenHourSlot(st(), 10);
  OpenHourSlot(st(), 11);
  FillL(78);
  ASSERT_EQ(t().LCnt, 78);
  AddL(st(), Call10("NEWCOMER"));
  EXPECT_EQ(t().LCnt, 78);
  EXPECT_EQ(t().LIdx, 78);
  for (int i = 1; i <= 77; ++i) {
    const int was = i + 1;
    ASSERT_EQ(t().LList[i].cols(1, 10), Call10(CallOf(was))) << i;
    ASSERT_EQ(t().LPath[i].trimmed(), "path-" + CallOf(was)) << i;
    // Row 9 now belongs to entry 10, so slot 2 must hold 20 there; an unshifted count would still
    // read 29.
    for (int h = 1; h <= 2; ++h) ASSERT_EQ(t().Heard[h][i], h * 10 + was % 10) << h << "," << i;
  }
  EXPECT_EQ(t().LList[78].cols(1, 10), Call10("NEWCOMER"));
  EXPECT_TRUE(t().LPath[78].blank());
  // The previous last station left 18 and 28 in this row. If they were not cleared, the newcomer
  // would inherit them.
  EXPECT_EQ(t().Heard[1][78], 0);
  EXPECT_EQ(t().Heard[2][78], 0);
  EXPECT_EQ(t().Heard[1][0], 10);  // hour labels stay
  EXPECT_EQ(t().Heard[2][0], 11);
}

TEST_F(TablesTest, FullLListInDxModeLeavesThePathRows) {
  FillL(78);
  // Set only after filling, so that the paths are in place when the shift happens. In this mode
  // the path rows do not belong to the stations and must not move with them.
  st().mode.DxMode = true;
  AddL(st(), Call10("NEWCOMER"));
  EXPECT_EQ(t().LList[1].cols(1, 10), Call10(CallOf(2)));
  EXPECT_EQ(t().LPath[1].trimmed(), "path-" + CallOf(1));  // not shifted
  EXPECT_EQ(t().LPath[77].trimmed(), "path-" + CallOf(77));
  // Though the other path rows stay, the newcomer's row is still blanked; it held the path of
  // entry 78.
  EXPECT_TRUE(t().LPath[78].blank());
}

TEST_F(TablesTest, AllBcnsKeeps79Lines) {
  for (int n = 1; n <= 85; ++n) AddAll(st(), "line " + std::to_string(n));
  EXPECT_EQ(t().AllCnt, 79);
  for (int i = 1; i <= 79; ++i) ASSERT_EQ(t().AllBcns[i].trimmed(), "line " + std::to_string(i + 6)) << i;
  EXPECT_TRUE(t().AllBcns[80].blank());
  EXPECT_TRUE(t().AllBcns[0].blank());
}

TEST_F(TablesTest, CountHeardSaturatesAndNeedsAnOpenSlot) {
  FillL(3);
  CountHeard(st(), 2);  // no hour slot yet: nothing to count into
  for (const auto& slot : t().Heard)
    for (int16_t cell : slot) ASSERT_EQ(cell, 0);
  OpenHourSlot(st(), 7);
  for (int n = 0; n < 150; ++n) CountHeard(st(), 2);
  CountHeard(st(), 3);
  // 150 calls stop at 99; the count neither wraps nor grows further.
  EXPECT_EQ(t().Heard[1][2], 99);
  EXPECT_EQ(t().Heard[1][3], 1);
  EXPECT_EQ(t().Heard[1][1], 0);
  EXPECT_EQ(t().Heard[1][0], 7);  // the hour label is never counted into
  // Row 0 would hit the hour label, -1 is what a failed FindL leaves in the index, and 80 lies
  // past the three entries. All three must be ignored.
  CountHeard(st(), 0);
  CountHeard(st(), -1);
  CountHeard(st(), 80);
  EXPECT_EQ(t().Heard[1][0], 7);
}

TEST_F(TablesTest, TwentyFourthHourDropsTheOldest) {
  FillL(2);
  // Hours 0 to 22 fill slots 1 to 23, and opening hour 23 pushes hour 0 out. Slot h then holds
  // hour h, and since station 1 was heard n times in hour n, label and count must both equal h.
  for (int n = 0; n < 24; ++n) {
    OpenHourSlot(st(), n);
    for (int k = 0; k < n; ++k) CountHeard(st(), 1);  // station 1 heard n times in hour n
    CountHeard(st(), 2);
  }
  EXPECT_EQ(t().HrSlots, 23);
  for (int h = 1; h <= 23; ++h) {
    ASSERT_EQ(t().Heard[h][0], h) << h;  // hour 0 is gone, labels moved down one slot
    ASSERT_EQ(t().Heard[h][1], h) << h;
    ASSERT_EQ(t().Heard[h][2], 1) << h;
  }
  EXPECT_EQ(t().Heard[24][0], 0);
  EXPECT_EQ(t().Heard[24][1], 0);
  // The next hour keeps rolling, and the newest slot starts from zero.
  OpenHourSlot(st(), 0);
  EXPECT_EQ(t().HrSlots, 23);
  EXPECT_EQ(t().Heard[1][0], 2);
  // This 0 is the label of the new hour 0, not an empty cell; hour 1 has dropped out, which is why
  // slot 1 starts at 2.
  EXPECT_EQ(t().Heard[23][0], 0);
  EXPECT_EQ(t().Heard[23][1], 0);
}

TEST_F(TablesTest, DelPShiftsAndKeepsIndexesOnTheirStations) {
  struct Case {
    int k;
    int alarm, track, nmea;
    int wantAlarm, wantTrack, wantNmea;
  };
  // In the last two cases the tail entry goes: an index of -1 must stay -1 instead of sinking
  // further, and 4 keeps its station.
  const Case cases[] = {
      {3, 5, 2, 4, 4, 2, 3},     // after k: down one; before k: unchanged
      {3, 3, 3, 3, -1, -1, -1},  // the deleted station itself: none
      {1, 1, 2, 2, -1, 1, 1},    //
      {5, -1, 5, -1, -1, -1, -1},
      {5, 4, 1, 5, 4, 1, -1},
  };
  for (const auto& c : cases) {
    test::TestStation ts;
    Station& s = ts.st();
    for (int i = 1; i <= 5; ++i) {
      AddP(s, Call10(CallOf(i)));
      s.tbl.PMark[i] = static_cast<float>(i);
      s.tbl.PTxPer[i] = 100 + i;
      s.tbl.PNextTx[i] = 1000 + i;
    }
    s.tbl.AlarmIdx = c.alarm;
    s.tbl.TrackIdx = c.track;
    s.tbl.NmeaIdx = c.nmea;
    // HookIdx follows another rule than the three indexes above: no case deletes row 2, yet the
    // hook is reset to -1 after each deletion.
    s.tbl.HookIdx = 2;
    DelP(s, c.k);
    EXPECT_EQ(s.tbl.PCnt, 4) << c.k;
    EXPECT_EQ(s.tbl.AlarmIdx, c.wantAlarm) << "k=" << c.k << " alarm " << c.alarm;
    EXPECT_EQ(s.tbl.TrackIdx, c.wantTrack) << "k=" << c.k << " track " << c.track;
    EXPECT_EQ(s.tbl.NmeaIdx, c.wantNmea) << "k=" << c.k << " nmea " << c.nmea;
    EXPECT_EQ(s.tbl.HookIdx, -1);
    for (int i = 1; i <= 4; ++i) {
      // With k = 3, row 2 keeps entry 2 and row 3 takes over entry 4.
      const int was = i < c.k ? i : i + 1;
      EXPECT_EQ(s.tbl.PList[i].cols(1, 10), Call10(CallOf(was))) << c.k << " " << i;
      EXPECT_EQ(s.tbl.PMark[i], was);
      EXPECT_EQ(s.tbl.PTxPer[i], 100 + was);
      EXPECT_EQ(s.tbl.PNextTx[i], 1000 + was);
    }
  }
}

TEST_F(TablesTest, DelPIgnoresIndexesOutsideTheList) {
  FillP(3);
  const Rec80 own = t().PList[0];
  // 0 is the own row, -1 the result of a failed lookup and 4 the first row past the count. A shift
  // starting at 0 would overwrite the own entry.
  for (int k : {0, -1, 4, 80}) {
    DelP(st(), k);
    EXPECT_EQ(t().PCnt, 3) << k;
  }
  EXPECT_EQ(t().PList[0], own);
}

TEST_F(TablesTest, DelPRefusesAnOwnUplinkExceptInEntry1) {
  FillP(4);
  t().PList[3].put(18, "+");
  t().HookIdx = 3;
  const Rec80 before = t().PList[3];
  const double t0 = ts_.clock().Timer();
  DelP(st(), 3);
  EXPECT_EQ(t().PCnt, 4);
  EXPECT_EQ(t().PList[3], before);
  // A refused deletion leaves the hook alone, whereas a completed one clears it.
  EXPECT_EQ(t().HookIdx, 3);
  EXPECT_TRUE(ScreenShows("KILL vice DELETE your own OBJ so that it is killed from everyone elses screen!"));
  EXPECT_GE(ts_.clock().Timer() - t0, 3.0);  // the message stays up for 3 seconds
  // The colour-12 underline sits just below the message row.
  platform::Canvas& scr = st().scr();
  int row = 0;
  for (int r = 1; r <= scr.TextRows(); ++r)
    if (scr.TextRow(r).find("KILL vice") != std::string::npos) row = r;
  ASSERT_GT(row, 0);
  bool underlined = false;
  for (int y = row * scr.CellHeight(); y < (row + 1) * scr.CellHeight(); ++y)
    if (scr.Point(100, y) == 12) underlined = true;
  EXPECT_TRUE(underlined);

  // A killed uplink ("_") is not protected, and neither is an own uplink in entry 1.
  t().PList[2].put(18, "_");
  // Each completed deletion moves the protected uplink down one row: from 3 to 2 here, then from 2
  // to 1.
  DelP(st(), 2);
  EXPECT_EQ(t().PCnt, 3);
  t().PList[1].put(18, "+");
  DelP(st(), 1);
  EXPECT_EQ(t().PCnt, 2);
  EXPECT_EQ(t().PList[1], before);  // the protected uplink moved down to 1
}

TEST_F(TablesTest, DelLShiftsListPathsAndCounts) {
  OpenHourSlot(st(), 5);
  OpenHourSlot(st(), 6);
  FillL(5);
  // DelL takes no row argument; it deletes the entry LIdx points at, so the index must be set
  // before each call.
  t().LIdx = 2;
  DelL(st());
  EXPECT_EQ(t().LCnt, 4);
  for (int i = 1; i <= 4; ++i) {
    const int was = i < 2 ? i : i + 1;
    EXPECT_EQ(t().LList[i].cols(1, 10), Call10(CallOf(was))) << i;
    EXPECT_EQ(t().LPath[i].trimmed(), "path-" + CallOf(was)) << i;
    for (int h = 1; h <= 2; ++h) EXPECT_EQ(t().Heard[h][i], h * 10 + was) << h << "," << i;
  }
  EXPECT_EQ(t().Heard[1][0], 5);

  st().mode.DxMode = true;
  t().LIdx = 1;
  DelL(st());
  EXPECT_EQ(t().LCnt, 3);
  // The list now starts with entry 3, as entry 2 went first and entry 1 just now.
  EXPECT_EQ(t().LList[1].cols(1, 10), Call10(CallOf(3)));
  EXPECT_EQ(t().LPath[1].trimmed(), "path-" + CallOf(1));  // DX spot rows stay

  for (int k : {0, -1, 4}) {
    t().LIdx = k;
    DelL(st());
    EXPECT_EQ(t().LCnt, 3) << k;
  }
}

// Dropping row 1 has to treat the indexes as a deletion does. NmeaIdx must go from 78 to 77, or it
// would point at the newcomer, and the hook is cleared although its station remains.
TEST_F(TablesTest, DroppingTheOldestStationKeepsIndexesOnTheirStations) {
  FillP(78);
  t().AlarmIdx = 1;  // the station that goes
  t().TrackIdx = 40;
  t().NmeaIdx = 78;
  t().HookIdx = 5;
  AddP(st(), Call10("NEWCOMER"));
  EXPECT_EQ(t().AlarmIdx, -1);
  EXPECT_EQ(t().TrackIdx, 39);
  EXPECT_EQ(t().PList[39].cols(1, 10), Call10(CallOf(40)));
  EXPECT_EQ(t().NmeaIdx, 77);
  EXPECT_EQ(t().HookIdx, -1);
}

// The page start changes only when it lies past the new count: 20 becomes 19, while 19 and 16 stay
// even though the rows beneath them shift. A start of 0 also stays 0.
TEST_F(TablesTest, DelLPullsTheLatestPageBackToTheLastEntry) {
  struct Case {
    int first, del, want;
  };
  // 20 entries; after a deletion 19 remain.
  const Case cases[] = {{20, 20, 19}, {19, 3, 19}, {16, 1, 16}, {0, 20, 0}};
  for (const auto& c : cases) {
    test::TestStation ts;
    Station& s = ts.st();
    for (int i = 1; i <= 20; ++i) AddL(s, Call10(CallOf(i)));
    s.pages.listFirst = c.first;
    s.tbl.LIdx = c.del;
    DelL(s);
    EXPECT_EQ(s.tbl.LCnt, 19);
    EXPECT_EQ(s.pages.listFirst, c.want) << c.first << " " << c.del;
  }
}

// With the zulu flag set, the offset is subtracted from local time: 02:00 at -300 minutes gives
// 07:00, and 03:00 at +330 gives 21:30 the day before. Without the flag the offset is ignored and
// the position stamp ends in "/" instead of "z". Stamps read day, hour, minute, so month and year
// show only through the day number.
TEST(MakeStamps, LocalAndZuluAcrossDayMonthAndYear) {
  struct Case {
    StampInput in;
    const char* stamp;
    const char* pos;
  };
  const Case cases[] = {
      {{2024, 6, 5, 9, 7, false, -300}, "050907", "@050907/"},
      {{2024, 6, 5, 9, 7, true, 0}, "050907", "@050907z"},
      {{2024, 6, 1, 2, 0, true, -300}, "010700", "@010700z"},
      {{2024, 6, 1, 22, 30, true, -300}, "020330", "@020330z"},     // next day
      {{2023, 12, 31, 22, 0, true, -300}, "010300", "@010300z"},    // next year
      {{2024, 4, 30, 20, 0, true, -300}, "010100", "@010100z"},     // 30-day month
      {{2023, 3, 1, 1, 0, true, 120}, "282300", "@282300z"},        // back into February
      {{2024, 3, 1, 1, 0, true, 120}, "292300", "@292300z"},        // leap year
      {{2000, 3, 1, 1, 0, true, 120}, "292300", "@292300z"},        // 2000 was leap
      {{2100, 3, 1, 1, 0, true, 120}, "282300", "@282300z"},        // 2100 is not
      {{2024, 1, 1, 0, 30, true, 60}, "312330", "@312330z"},        // back into last year
      {{2024, 5, 1, 3, 0, true, 330}, "302130", "@302130z"},        // half-hour zone
      {{2024, 8, 9, 0, 0, false, 600}, "090000", "@090000/"},
  };
  for (const auto& c : cases) {
    Tables t;
    MakeStamps(t, c.in);
    EXPECT_EQ(t.Stamp, c.stamp) << c.in.year << "-" << c.in.month << "-" << c.in.day << " "
                                << c.in.hour << ":" << c.in.minute << " off " << c.in.utcOffsetMinutes;
    // The trailing blank belongs to the stamp, since list rows are built by joining it straight to
    // the next field.
    EXPECT_EQ(t.RecStamp, std::string(c.stamp) + " ");
    EXPECT_EQ(t.PosStamp, c.pos);
  }
}

}  // namespace
}  // namespace zova
