// List maintenance: the position update (movement filter, corruption guard, track memory and
// NETCON, the POSITS reprint), OrderLsts across a month boundary, the hourly
// roll (hour slots, beam heading, MAIL time marks) and ZeroMem.
#include "lists/maintenance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/station.h"
#include "lists/maintenance_station.h"
#include "lists/pages.h"
#include "test_station.h"

namespace zova {

using namespace zova::lists;

namespace {

using namespace zova::test;

// The table varies one part of the offered record at a time against a stored one, with the coarse
// or the fine filter. The expectations separate two effects: the P-List entry takes the new record
// in both outcomes, while the track memory grows by one record when the filter sees a move.
TEST_F(MaintenanceTest, MovementFilterDecidesWhatGoesIntoTheTrackMemory) {
  struct Case {
    bool fine;
    std::string lat, lon;
    char sym;
    std::string rest;
    bool moved;
  };
  // The stored entry is at 3859.11N 07629.11W, symbol ">", "090/025/comment".
  const Case cases[] = {
      {false, "3859.14", "07629.11", '>', "090/025/comment", false},  // 0.03 < 0.04
      {false, "3859.16", "07629.11", '>', "090/025/comment", true},   // 0.05
      {false, "3859.11", "07629.06", '>', "090/025/comment", true},   // longitude 0.05
      {false, "3859.11", "07629.11", '>', "091/025/comment", false},  // course is before column 52
      {false, "3859.11", "07629.11", '>', "090/025/changed", true},   // comment from 52 changed
      {true, "3859.14", "07629.11", '>', "090/025/comment", true},    // fine filter: 0.03 > 0.005
      {true, "3859.11", "07629.11", '>', "090/025/comment", false},
      {true, "3859.11", "07629.11", '_', "090/025/comment", true},    // weather always kept
      {false, "3859.11", "07629.11", '_', "090/025/comment", false},  // ... with the fine filter only
      {true, "3859.11", "07629.11", '\\', "090/025/comment", true},   // DF always kept
  };
  for (const auto& c : cases) {
    // A fresh station per case starts the track count at 0, so the expected 0 or 1 comes from this
    // single update.
    test::TestStation ts;
    Station& s = ts.st();
    s.mode.fineFilter = c.fine;
    AddP(s, Call10("W1AW"));
    // The stored record takes the case's symbol too, so a symbol change is never what triggers a
    // track entry; the '_' and '\' rows test the symbol itself.
    const std::string stored = PosRec("W1AW", "3859.11", "07629.11", c.sym);
    s.tbl.PList[1] = stored;
    const std::string next = PosRec("W1AW", c.lat, c.lon, c.sym, c.rest);
    PositUpdate(s, 1, Rec80(next));
    const std::string what = c.lat + " " + c.lon + " " + c.sym + " " + c.rest + (c.fine ? " fine" : "");
    EXPECT_EQ(s.tbl.PList[1].str(), Rec80(next).str()) << what;  // stored either way
    EXPECT_EQ(s.tbl.TrackCnt, c.moved ? 1 : 0) << what;
    // Track memory counts from 1, so the first record kept is in slot 1.
    if (c.moved) {
      EXPECT_EQ(s.tbl.TrackMem[1].str(), Rec80(next).str()) << what;
    }
  }
}

TEST_F(MaintenanceTest, CorruptRecordsAndMissingEntriesAreIgnored) {
  struct Case {
    int col;
    char ch;
    bool applied;
  };
  // By PosRec's layout column 18 is the kind, 25 the "z" of the time, 30 the latitude's decimal
  // point and 43 the "W". A '%' or '&' from 18 to 43 rejects the whole record. The last three rows
  // lie outside that span: 17 is the blank after the stamp, 44 the symbol and 60 the first column
  // past the comment.
  const Case cases[] = {
      {18, '%', false}, {25, '&', false}, {30, '%', false}, {43, '&', false},
      {17, '%', true},  {44, '&', true},  {60, '%', true},
  };
  for (const auto& c : cases) {
    test::TestStation ts;
    Station& s = ts.st();
    AddP(s, Call10("W1AW"));
    s.tbl.PList[1] = PosRec("W1AW", "3859.11", "07629.11");
    const Rec80 before = s.tbl.PList[1];
    Rec80 next(PosRec("W1AW", "3900.00", "07700.00"));
    // The bad character goes in after the record is built, so the rest stays valid and one column
    // alone decides the outcome.
    next.setCol(c.col, c.ch);
    PositUpdate(s, 1, Rec80(next));
    EXPECT_EQ(s.tbl.PList[1] == next, c.applied) << c.col << c.ch;
    EXPECT_EQ(s.tbl.PList[1] == before, !c.applied) << c.col << c.ch;
    // The position differs by far more than the filter's limit, so an accepted record also adds
    // one track entry and a rejected one adds none.
    EXPECT_EQ(s.tbl.TrackCnt, c.applied ? 1 : 0) << c.col << c.ch;
  }
  // No current station: nothing happens.
  FillP(2);
  // Entry 0 is the own station, the neighbour of index -1, so it is compared to show that the
  // update did not land there.
  const Rec80 own = t().PList[0];
  PositUpdate(st(), -1, Rec80(PosRec("W1AW", "3900.00", "07700.00")));
  EXPECT_EQ(t().PList[0], own);
  EXPECT_EQ(t().TrackCnt, 0);
}

TEST_F(MaintenanceTest, NetconKeepsOwnUplinks) {
  struct Case {
    bool netcon;
    char kind;
    bool replaced;
  };
  // The kind here is the one in the stored entry; the record heard has kind '*' in all cases. With
  // NETCON on, a stored '+' or '_' stays as it was, while a stored '*' or '@' is replaced.
  const Case cases[] = {
      {true, '+', false}, {true, '_', false}, {true, '*', true},
      {false, '+', true}, {false, '_', true}, {true, '@', true},
  };
  for (const auto& c : cases) {
    test::TestStation ts;
    Station& s = ts.st();
    s.mode.netcon = c.netcon;
    AddP(s, Call10("OBJ1"));
    s.tbl.PList[1] = PosRec("OBJ1", "3859.11", "07629.11", '>', "090/025/mine", c.kind);
    const Rec80 before = s.tbl.PList[1];
    const Rec80 heard(PosRec("OBJ1", "3910.00", "07610.00", '>', "090/025/theirs", '*'));
    PositUpdate(s, 1, Rec80(heard));
    EXPECT_EQ(s.tbl.PList[1], c.replaced ? heard : before) << c.netcon << c.kind;
  }
}

// The three updates share one station and nothing resets the flag between them, so the two that
// must leave it false have to come before the one that sets it.
TEST_F(MaintenanceTest, AlarmStationMoveIsFlagged) {
  FillP(2);
  t().AlarmIdx = 2;
  Update(1, PosRec(CallOf(1), "3900.00", "07700.00"));  // another station moved
  EXPECT_FALSE(t().alarmMoved);
  // The entry's own text is offered back, so the index matches the alarm station but the movement
  // filter finds no change.
  Update(2, t().PList[2].str());  // the alarm station, unmoved
  EXPECT_FALSE(t().alarmMoved);
  Update(2, PosRec(CallOf(2), "3900.00", "07700.00"));
  EXPECT_TRUE(t().alarmMoved);
}

TEST_F(MaintenanceTest, PositsRowIsReprintedAndStreetLogTimeNoted) {
  FillP(3);
  st().pages.Page = Page::Posits;
  // With firstShown at 0, entry 2 is printed on row kListTopRow + 2, the row read below.
  st().pages.firstShown = 0;
  const std::string next = PosRec(CallOf(2), "3900.00", "07700.00", '>', "090/025/new text");
  Update(2, next);
  EXPECT_EQ(st().scr().TextRow(kListTopRow + 2).substr(0, 79), PositsRowText(st(), 2).substr(0, 79));
  EXPECT_NE(st().scr().TextRow(kListTopRow + 2).find("new text"), std::string::npos);
  // Another page on view: no row is printed.
  st().pages.Page = Page::Latest;
  // The screen is cleared first, so the text could appear again only if this update printed it.
  st().scr().Cls();
  Update(3, PosRec(CallOf(3), "3900.00", "07700.00", '>', "090/025/elsewhere"));
  EXPECT_FALSE(ScreenShows("elsewhere"));

  st().cfg.streetLog = false;
  // The value -5 is a marker no clock reading would give, so it shows whether the update wrote the
  // field.
  st().core.lastStreet = -5;
  Update(1, t().PList[1].str());
  EXPECT_EQ(st().core.lastStreet, -5);
  st().cfg.streetLog = true;
  // The record offered is unchanged, yet with streetLog on the time is still noted: it does not
  // depend on movement.
  ts_.clock().Advance(7);
  Update(1, t().PList[1].str());
  EXPECT_EQ(st().core.lastStreet, st().Timer());
}

TEST_F(MaintenanceTest, OrderLstsSortsByStampAcrossAMonthBoundary) {
  // Two open slots put the hour labels 22 and 23 in column 0 of Heard rows 1 and 2; the station
  // counts start at column 1.
  OpenHourSlot(st(), 22);
  OpenHourSlot(st(), 23);
  // Receive stamps in arrival order; day 01 is the new month.
  const std::vector<std::string> stamps = {"310230", "010005", "302359", "311200", "010004"};
  for (size_t n = 0; n < stamps.size(); ++n) {
    const int i = static_cast<int>(n) + 1;
    // The receive stamp has to be set before the entry is added, because the new L-List record
    // takes columns 11-16 from it.
    t().RecStamp = stamps[n] + " ";
    AddL(st(), Call10(CallOf(i)));
    t().LPath[i] = "path-" + CallOf(i);
    // Each parallel array gets a value derived from the station number, so an array left out of
    // the reordering shows up as a mismatch.
    t().Heard[1][i] = static_cast<int16_t>(i);
    t().Heard[2][i] = static_cast<int16_t>(10 * i);
    AddP(st(), Call10(CallOf(i)));
    t().PMark[i] = static_cast<float>(i);
    t().PNextTx[i] = 100 + i;
    t().PTxPer[i] = 1000 + i;
  }
  t().TrackIdx = 1;  // the 310230 station
  t().AlarmIdx = 2;  // the 010005 station
  const Rec120 ownL = t().LList[0];
  OrderLsts(st());

  // Each number is the old index of the entry expected at that place: order[0] is 5, so station 5
  // with its path, counts, mark and transmit times must be at index 1.
  const int order[] = {5, 2, 3, 1, 4};  // 010004, 010005, 302359, 310230, 311200
  for (int i = 1; i <= 5; ++i) {
    const int was = order[i - 1];
    EXPECT_EQ(t().LList[i].cols(1, 10), Call10(CallOf(was))) << i;
    EXPECT_EQ(t().LList[i].cols(11, 16), stamps[was - 1]) << i;
    EXPECT_EQ(t().LPath[i].trimmed(), "path-" + CallOf(was)) << i;
    EXPECT_EQ(t().Heard[1][i], was) << i;
    EXPECT_EQ(t().Heard[2][i], 10 * was) << i;
    EXPECT_EQ(t().PList[i].cols(1, 10), Call10(CallOf(was))) << i;
    EXPECT_EQ(t().PMark[i], was) << i;
    EXPECT_EQ(t().PNextTx[i], 100 + was) << i;
    EXPECT_EQ(t().PTxPer[i], 1000 + was) << i;
  }
  // The saved indexes must follow their stations: station 1 moves to place 4, while station 2 is
  // at place 2 before and after.
  EXPECT_EQ(t().TrackIdx, 4);
  EXPECT_EQ(t().AlarmIdx, 2);
  EXPECT_EQ(t().LList[0], ownL);
  EXPECT_EQ(t().Heard[1][0], 22);  // hour labels stay
  EXPECT_EQ(t().Heard[2][0], 23);
  EXPECT_TRUE(ScreenShows("Now ordering POSITS list with latest last..."));
}

// The stamp, not the clock, supplies the hour label here, since the clock is never moved. Counting
// after the roll puts one hit in the slot just opened. The 24th roll drops the oldest hour, so
// slot 1 holds hour 1 and slot 23 holds hour 23.
TEST_F(MaintenanceTest, TwentyFourHourlyRollsKeep23Hours) {
  AddL(st(), Call10("W1AW"));
  for (int h = 0; h < 24; ++h) {
    t().Stamp = "15" + std::string(h < 10 ? "0" : "") + std::to_string(h) + "00";
    HourRoll(st());
    CountHeard(st(), 1);
  }
  EXPECT_EQ(t().HrSlots, 23);
  for (int s = 1; s <= 23; ++s) {
    EXPECT_EQ(t().Heard[s][0], s) << s;  // hour 0 is gone
    EXPECT_EQ(t().Heard[s][1], 1) << s;
  }
}

TEST_F(MaintenanceTest, OwnBeamHeadingIsCancelledAfterThreeHours) {
  struct Case {
    double clockAt, enteredAt;
    bool cancelled;
  };
  // The limit is 10800 seconds, bracketed by 10801 and 10799. When the entry time is later than
  // the clock, a day is added: 12000 - 86000 + 86400 = 12400 is over the limit, 3000 - 80000 +
  // 86400 = 9400 is not. An entry time of 0 means no heading was entered.
  const Case cases[] = {
      {43200, 43200 - 10801, true},
      {43200, 43200 - 10799, false},
      {43200, 0, false},                  // none entered
      {12000, 86000, true},               // entered before midnight: 3.4 hours ago
      {8000, 83000, true},                // 3.2 hours ago
      {3000, 80000, false},               // 2.6 hours ago
  };
  for (const auto& c : cases) {
    test::TestStation ts;
    Station& s = ts.st();
    const int secs = static_cast<int>(c.clockAt);
    // Seconds of the day are split into hours, minutes and seconds: 12000 becomes 3:20:00.
    ts.clock().SetTimeOfDay(secs / 3600, (secs / 60) % 60, secs % 60);
    s.tbl.Stamp = "151200";
    const std::string own = Call10("N0CALL") + "151200 @151200z3859.11N/07629.11W\\000/000/270/908/BRG/QAL/";
    s.tbl.PList[0] = own;
    s.tx.beamHeadingAt = c.enteredAt;
    HourRoll(s);
    // The first 44 columns, up to and including the symbol, survive; the course, speed and bearing
    // text from column 45 on gives way to the notice.
    if (c.cancelled) {
      EXPECT_EQ(s.tbl.PList[0].trimmed(), own.substr(0, 44) + "Beam heading canceled after 3 hours")
          << c.clockAt << " " << c.enteredAt;
      EXPECT_EQ(s.tx.beamHeadingAt, 0);
    } else {
      EXPECT_EQ(s.tbl.PList[0].trimmed(), own) << c.clockAt << " " << c.enteredAt;
      EXPECT_EQ(s.tx.beamHeadingAt, c.enteredAt);
    }
  }
}

TEST_F(MaintenanceTest, TimeMarksInTheMailLogKeepTheFirstAndLatestOfARun) {
  auto& m = st().msg;
  t().Stamp = "151200";
  HourRoll(st());
  EXPECT_EQ(m.MailIdx, 1);
  EXPECT_EQ(m.Mail[1].trimmed(), "TIME * TICK:06-15-2024 12:00:00");
  // A message arrives, then three quiet hours: marks at 3 and 4, the third overwrites 4.
  m.MailIdx = 2;
  m.Mail[2] = "W1AW>K2BB  :hello";
  // The marks for 13:00 and 14:00 go to slots 3 and 4, then 15:00 replaces 14:00 in slot 4, so a
  // long quiet spell uses two slots of the ring.
  for (int n = 1; n <= 3; ++n) {
    ts_.clock().Advance(3600);
    HourRoll(st());
  }
  EXPECT_EQ(m.MailIdx, 4);
  EXPECT_EQ(m.Mail[3].trimmed(), "TIME * TICK:06-15-2024 13:00:00");
  EXPECT_EQ(m.Mail[4].trimmed(), "TIME * TICK:06-15-2024 15:00:00");
  EXPECT_TRUE(m.Mail[5].blank());
  // The ring wraps from 23 to 1.
  m.MailIdx = 23;
  m.Mail[23] = "W1AW>K2BB  :last";
  // The clock is not advanced before this roll, so the mark again reads 15:00:00; it replaces the
  // 12:00:00 mark in slot 1.
  HourRoll(st());
  EXPECT_EQ(m.MailIdx, 1);
  EXPECT_EQ(m.Mail[1].trimmed(), "TIME * TICK:06-15-2024 15:00:00");
}

TEST_F(MaintenanceTest, ZeroMemClearsEverythingButEntryZero) {
  // With two slots open, CountHeard adds to the newest, row 2, which is the row checked after the
  // clearing.
  OpenHourSlot(st(), 9);
  OpenHourSlot(st(), 10);
  FillP(4);
  for (int i = 1; i <= 4; ++i) {
    AddL(st(), Call10(CallOf(i)));
    CountHeard(st(), i);
    t().PMark[i] = 1;
  }
  for (int n = 0; n < 5; ++n) AddAll(st(), "beacon");
  t().PList[0] = PosRec("N0CALL", "3859.11", "07629.11");
  t().LList[0] = Call10("N0CALL") + "151200 >own beacon";
  st().msg.Mail[3] = "W1AW>K2BB  :hello";
  st().msg.MailIdx = 3;
  // The four saved indexes and the last command get values other than their reset ones, so each
  // reset is visible.
  t().AlarmIdx = 2;
  t().TrackIdx = 3;
  t().HookIdx = 4;
  t().NmeaIdx = 1;
  st().core.LastCmd = "P";
  const Rec80 ownP = t().PList[0];
  const Rec120 ownL = t().LList[0];
  ZeroMem(st());

  EXPECT_EQ(t().PCnt, 0);
  EXPECT_EQ(t().LCnt, 0);
  EXPECT_EQ(t().AllCnt, 0);
  EXPECT_EQ(t().HrSlots, 0);
  EXPECT_EQ(st().msg.MailIdx, 0);
  EXPECT_TRUE(st().msg.Mail[3].blank());
  // The value -1 stands for no station, because 0 is a valid index, that of the own station.
  EXPECT_EQ(t().AlarmIdx, -1);
  EXPECT_EQ(t().TrackIdx, -1);
  EXPECT_EQ(t().HookIdx, -1);
  EXPECT_EQ(t().NmeaIdx, -1);
  EXPECT_EQ(st().core.LastCmd, "L");
  for (int i = 1; i <= 4; ++i) {
    EXPECT_TRUE(t().PList[i].blank()) << i;
    EXPECT_TRUE(t().LList[i].blank()) << i;
    EXPECT_EQ(t().PMark[i], 0) << i;
    EXPECT_EQ(t().Heard[2][i], 0) << i;
  }
  EXPECT_EQ(t().PList[0], ownP);
  EXPECT_EQ(t().LList[0], ownL);
  // The lists start again from the top.
  AddP(st(), Call10("W1AW"));
  EXPECT_EQ(t().PIdx, 1);
}

}  // namespace
}  // namespace zova
