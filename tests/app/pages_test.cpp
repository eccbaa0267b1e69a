// The list pages: titles, headings and rules, row layouts, paging, the POSITS marker, the
// HEARD LOG hour columns, the VIEW ring, the one-station ALL BEACONS view, the reprint of a
// changed row, and the page keys of the dispatcher.
#include "lists/pages.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/keydispatch.h"
#include "core/station.h"
#include "platform/keys.h"
#include "test_station.h"

namespace zova {

using namespace zova::lists;
using namespace zova::app;

namespace {

// The number stands between fixed letters, so no call is contained in another: K1AB is not found
// in K17AB. A search of a row for one call therefore cannot hit a different station.
std::string CallOf(int n) { return "K" + std::to_string(n) + "AB"; }

// Each test starts with a fresh station and reads the result back from the text screen. Rows and
// columns count from 1, as in the records, whereas substr counts from 0; At() does the conversion.
class PagesTest : public ::testing::Test {
 protected:
  Station& st() { return ts_.st(); }
  Tables& t() { return ts_.st().tbl; }
  std::string Row(int r) { return st().scr().TextRow(r); }
  // Text at (row, col) of the given length.
  std::string At(int r, int col, size_t len) { return Row(r).substr(col - 1, len); }
  // Fills up with blanks to the screen width, so that comparing a whole row also proves nothing is
  // left behind the text. A longer string is cut to n.
  static std::string Pad(std::string s, size_t n = 80) {
    s.resize(n, ' ');
    return s;
  }

  // L-List stations 1..n, each with a beacon text naming it.
  void FillL(int n) {
    // Must be set before the records are added: the call fills columns 1-10, this stamp of seven
    // characters 11-17, and the text starts in 18.
    t().RecStamp = "151200 ";
    // Counts on AddL giving station i the index i, so the list must hold nothing beyond entry 0,
    // which is left as it is.
    for (int i = 1; i <= n; ++i) {
      AddL(st(), Call10(CallOf(i)));
      t().LList[i].put(18, ">beacon of " + CallOf(i));
      t().LPath[i] = "*" + CallOf(i) + ">APRS,WIDE" + std::to_string(i) + ":";
    }
  }
  // P-List stations 1..n with a position and a comment.
  void FillP(int n) {
    t().RecStamp = "151200 ";
    for (int i = 1; i <= n; ++i) {
      AddP(st(), Call10(CallOf(i)));
      // From column 18 on this puts the latitude in 26-33, the longitude in 35-43, the symbol in
      // 44 and the comment from 45.
      t().PList[i].put(18, "!******/4012.34N/07456.78W-comment " + std::to_string(i));
    }
  }
  void Keys(std::initializer_list<std::string> keys) {
    // Each key is dispatched before the next is typed, so a page that waits for a key of its own
    // would find none. A failed ASSERT leaves only this helper; the test body goes on.
    for (const auto& k : keys) {
      ts_.plat().TypeAhead(k);
      ASSERT_TRUE(KeyDispatch(st()));
    }
  }

  test::TestStation ts_;
};

TEST_F(PagesTest, EachPageHasItsTitleHeadingAndRule) {
  // titleCol is the screen column of the title in row 2. The heading and the rule are compared
  // from column 1 of rows 4 and 5, over their own length only.
  struct Case {
    const char* name;
    bool dx;
    std::function<void(Station&)> show;
    std::string page;
    int titleCol;
    std::string title, heading, rule;
  };
  const std::string latestRule = "--------  ------ ---------------------------------------------------------------";
  const std::string longRule = "--------- ----------------------------------------------------------------------";
  const Case cases[] = {
      {"latest", false, [](Station& s) { ShowLatest(s, false); }, "LSL", 5, " LATEST BCNS time of latest receipt ",
       "UNIT      RECVED BEACON  TEXT               (Use > key to see full length lines)", latestRule},
      {"latest dx", true, [](Station& s) { ShowLatest(s, false); }, "LSL", 5, " LATEST  packet  from  each  station  ",
       "UNIT      RECVED BEACON  TEXT", latestRule},
      {"posits", false, ShowPosits, "POSITS", 3, " POSITIONS  (80 yard Pos filter is on)  ",
       "UNIT      RECVED ENTERED   LAT      LONG    CSE SPD Comments ",
       "--------- ------ ------- ------------------$--- --- ----------------------------"},
      {"heard", false, ShowHeardLog, "LSH", 5, " HEARD LOG (per hour for last 24 hrs) ", "Time(Hrs) ", longRule},
      {"all", false, ShowAllBcns, "ALL", 4, " ALL BEACONS, SHOWN AT TIME OF FIRST RECEIPT ",
       "STATION   RECVED BEACON TEXT                      ", latestRule},
      {"all dx", true, ShowAllBcns, "ALL", 3, " ALL DX SPOTS, ANNOUNCEMENTS & WEATHER  ",
       "DX de SPOTTER    FREQ     DX STATION   COMMENTS                       TIME      ",
       "---------------  -------  ------------ ------------------------------ -----     "},
      {"digis", false, ShowDigis, "LSD", 5, " DIGIPEATERS USED (raw packet headers) ",
       "*FROM     >TO..,DIGI-1,DIGI-2*,DIGI-3....:   (* shows last digi heard by you)", longRule},
      {"dx messages", true, ShowDigis, "LSD", 5, " DX Active MAIL MESSAGES accumulated  ",
       "MSG     SIZE      TO        FROM  DATE   TIME  SUBJECT    ", longRule},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    st().mode.DxMode = c.dx;
    // Starting from the map in each case proves that the show function sets the page itself, also
    // where two neighbouring cases share a page name.
    st().pages.Page = Page::Map;
    c.show(st());
    EXPECT_EQ(PageName(st().pages.Page), c.page);
    EXPECT_EQ(At(2, c.titleCol, c.title.size()), c.title);
    EXPECT_EQ(Row(4).substr(0, c.heading.size()), c.heading);
    EXPECT_EQ(Row(5).substr(0, c.rule.size()), c.rule);
  }
}

TEST_F(PagesTest, PagingClampsTheFirstIndexAndNamesThePage) {
  struct Case {
    int first, count;
    int wantFirst, wantLast;
    std::string text;
  };
  // A page holds 17 entries but the step is 16, so the last entry of one page opens the next. With
  // 20 entries the first page is 0 to 16 and the second 16 to 20. A first index below 0 or above
  // the count goes back to 0.
  const Case cases[] = {
      {0, 10, 0, 10, ""},          {0, 16, 0, 16, ""},
      {0, 17, 0, 16, "Pg 1 of 2 "}, {16, 20, 16, 20, "Pg 2 of 2 "},
      {32, 20, 0, 16, "Pg 1 of 2 "}, {-16, 20, 0, 16, "Pg 1 of 2 "},
      {16, 32, 16, 32, "Pg 2 of 3 "}, {32, 40, 32, 40, "Pg 3 of 3 "},
      {16, 16, 16, 16, ""},  // f equal to the count is kept: the last entry alone
      {2, 20, 2, 18, "Pg 2 of 2 "}, {17, 40, 17, 33, "Pg 2 of 3 "},  // f off the 16 grid
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " of " + std::to_string(c.count));
    // ClampPage corrects its argument in place, so it works on a copy; PageOfText is then given
    // the corrected index.
    int f = c.first;
    PageSpan span = ClampPage(f, c.count);
    EXPECT_EQ(f, c.wantFirst);
    EXPECT_EQ(span.first, c.wantFirst);
    EXPECT_EQ(span.last, c.wantLast);
    EXPECT_EQ(PageOfText(f, c.count), c.text);
  }
}

TEST_F(PagesTest, LatestListsSeventeenRecordsAndPagesWithTheKeys) {
  // Entry i is shown on row 6 + i - listFirst. Entries 0 to 16 fill rows 6 to 22, and the second
  // page puts entry 20 on row 10.
  FillL(20);
  Keys({"l"});
  EXPECT_EQ(At(5, 71, 10), "Pg 1 of 2 ");
  EXPECT_EQ(Row(6), t().LList[0].cols(1, 80));
  EXPECT_EQ(Row(22), t().LList[16].cols(1, 80));
  EXPECT_EQ(Row(23).find(CallOf(17)), std::string::npos);  // status lines, not a record

  Keys({keys::Ext(keys::kPgDn)});
  EXPECT_EQ(st().pages.listFirst, 16);
  EXPECT_EQ(At(5, 71, 10), "Pg 2 of 2 ");
  EXPECT_EQ(Row(6), t().LList[16].cols(1, 80));
  EXPECT_EQ(Row(10), t().LList[20].cols(1, 80));
  EXPECT_EQ(Row(11), std::string(80, ' '));

  Keys({keys::Ext(keys::kPgDn)});  // past the end: back to the first page
  EXPECT_EQ(st().pages.listFirst, 0);
  EXPECT_EQ(Row(6), t().LList[0].cols(1, 80));
  Keys({keys::Ext(keys::kPgUp)});  // below 0: the first page again
  EXPECT_EQ(st().pages.listFirst, 0);
  EXPECT_EQ(st().pages.Page, Page::Latest);
}

TEST_F(PagesTest, LatestCutsLongRecordsAt80UntilFullLines) {
  FillL(2);
  // The 101 characters run from column 18 to 118, so the cut at 80 falls among the a's and the
  // continuation row holds eight a's and the thirty b's.
  const std::string text = ">" + std::string(70, 'a') + std::string(30, 'b');  // to column 118
  t().LList[1].put(18, text);
  Keys({"L"});
  EXPECT_EQ(Row(7), t().LList[1].cols(1, 80));
  EXPECT_EQ(Row(8), t().LList[2].cols(1, 80));

  Keys({">"});
  EXPECT_EQ(st().pages.Page, Page::Latest);
  EXPECT_TRUE(st().pages.fullLines);
  EXPECT_EQ(Row(7), t().LList[1].cols(1, 80));
  EXPECT_EQ(Row(8), Pad(std::string(t().LList[1].cols(81, 118))));
  // The continuation takes a row of its own, which pushes the next record from row 8 to row 9.
  EXPECT_EQ(Row(9), t().LList[2].cols(1, 80));

  Keys({"l"});  // the plain page cuts again
  EXPECT_FALSE(st().pages.fullLines);
  EXPECT_EQ(Row(8), t().LList[2].cols(1, 80));
}

TEST_F(PagesTest, PositsMarkerLaterTestWins) {
  FillP(3);
  struct Case {
    bool mark, alarm, tracked;
    char want;
  };
  const Case cases[] = {
      {false, false, false, ' '}, {true, false, false, '#'}, {false, true, false, 'A'},
      {true, true, false, 'A'},   {true, false, true, 'T'},  {false, true, true, 'T'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("want ") + c.want);
    // The mark is a flag of each station, but the alarm and the tracking each name one station by
    // index. They are switched off for station 2 by pointing them at another.
    t().PMark[2] = c.mark ? -1 : 0;
    t().AlarmIdx = c.alarm ? 2 : 3;
    t().TrackIdx = c.tracked ? 2 : 1;
    const std::string row = PositsRowText(st(), 2);
    ASSERT_EQ(row.size(), 80u);
    EXPECT_EQ(row.substr(0, 9), t().PList[2].cols(1, 9));
    // The marker replaces column 10 only; the columns on both sides come from the record
    // unchanged. T wins over A, and A over #.
    EXPECT_EQ(row[9], c.want);
    EXPECT_EQ(row.substr(10), t().PList[2].cols(11, 80));
  }
  t().PMark[2] = -1;
  t().TrackIdx = 2;
  t().AlarmIdx = -1;
  // With the memory full at 198 entries, 11 are 5.6 percent; the page shows 5, so the fraction is
  // dropped and not rounded.
  t().TrackCnt = 11;
  Keys({"p"});
  EXPECT_EQ(st().pages.Page, Page::Posits);
  EXPECT_EQ(st().core.LastCmd, "P");
  EXPECT_EQ(Row(8), PositsRowText(st(), 2));
  EXPECT_EQ(Row(8)[9], 'T');
  EXPECT_EQ(At(25, 54, 25), "Track Memory is 5 % full.");
  EXPECT_EQ(Row(23), Pad(" ! fixed site,   @/z Local/Zulu time,    # Markd for spcl dsply  |  T Tracking "));
  EXPECT_EQ(Row(24), Pad(" * objs(violet), +   Your UPLINKs(yel),  / TNC only    - Killed  |  A Alarm set"));
}

TEST_F(PagesTest, HeardLogShowsAtMost23HoursNewestFirst) {
  FillL(2);
  for (int hour = 0; hour < 24; ++hour) {
    OpenHourSlot(st(), hour);
    // The counts go into the slot just opened, which is the newest at that moment. Opening later
    // hours must carry 42 along, so that it ends up three columns behind hour 23.
    if (hour == 23 || hour == 20) t().Heard[t().HrSlots][1] = static_cast<int16_t>(hour == 23 ? 7 : 42);
  }
  t().Heard[t().HrSlots][2] = 99;
  ASSERT_EQ(t().HrSlots, 23);
  Keys({"H"});
  EXPECT_EQ(st().pages.Page, Page::HeardLog);
  std::string hours = "Time(Hrs) ";
  for (int h = 23; h >= 1; --h) hours += (h < 10 ? " " : "") + std::to_string(h) + " ";
  EXPECT_EQ(Row(4), Pad(hours));  // hour 0 has rolled away
  // Station 1: 7 in hour 23, 42 in hour 20, nothing in the others.
  std::string one = std::string(t().LList[1].cols(1, 10)) + " 7  .  . 42 ";
  // Each hour takes three characters, the count right-aligned in two and a blank, with a dot for
  // none. Four hours are written above and 19 follow, 23 in all, which with the ten columns of the
  // call makes 79.
  for (int k = 0; k < 19; ++k) one += " . ";
  EXPECT_EQ(Row(7), Pad(one));
  EXPECT_EQ(Row(8).substr(10, 6), "99  . ");
}

TEST_F(PagesTest, ViewShowsTheLast13LinesOldestFirst) {
  auto& rx = st().rx;
  for (int n = 1; n <= 20; ++n) {
    rx.ViewBuf[rx.ViewPos] = n == 20 ? "line 20 " + std::string(90, 'x') : "line " + std::to_string(n);
    rx.ViewPos = (rx.ViewPos + 1) % 13;
  }
  Keys({"v"});
  EXPECT_EQ(st().pages.Page, Page::View);
  EXPECT_EQ(Row(1), Pad(" *** LAST 12 packets in VIEW BUFFER:"));
  for (int n = 8; n <= 19; ++n) EXPECT_EQ(Row(2 + n - 8), Pad(" line " + std::to_string(n))) << n;
  // A blank comes first on the row, which leaves 79 columns for the packet.
  EXPECT_EQ(Row(14), " " + ("line 20 " + std::string(90, 'x')).substr(0, 79));
  EXPECT_EQ(Row(25), " VIEW MODE!  Colors show results of ZOVA parsing.  CANCEL WITH ANY OTHER SCREEN.");
}

TEST_F(PagesTest, AllBeaconsListsTheLogOrOnlyTheHookedStation) {
  FillP(2);
  // Padded to the full ten columns, so that nothing of the old call remains and W1AWX does not
  // pass for the same station.
  t().PList[1].put(1, "W1AW      ");
  const char* log[] = {
      "W1AW      151200 >first text of w1aw",
      "W1AWX     151201 >another station sharing the prefix",
      "N0CALL    151202 >someone else",
      "W1AW      151203 >second text of w1aw",
  };
  for (const char* line : log) AddAll(st(), line);
  Keys({"a"});
  EXPECT_EQ(st().core.LastCmd, "A");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Row(6 + i), Pad(log[i]));

  st().cfg.otherBcns = true;
  ShowAllBcns(st());
  EXPECT_EQ(At(3, 30, 51), "[*** While OTHERpkts is on, LOG is not updated ***]");

  // The hook is an index into the P-List, so the call to filter by comes from PList[1], written
  // above.
  t().HookIdx = 1;
  ShowAllBcns(st());
  EXPECT_EQ(st().pages.Page, Page::AllBcns);
  EXPECT_EQ(At(2, 18, 31), "ONLY FROM THE STATION W1AW     ");
  EXPECT_EQ(Row(6), Pad(log[0]));
  // The two lines of other stations leave no gap: the fourth log line follows directly on the
  // first.
  EXPECT_EQ(Row(7), Pad(log[3]));
  EXPECT_EQ(Row(8), std::string(80, ' '));
}

TEST_F(PagesTest, DxAllBeaconsNamesTheBandChoice) {
  struct Case {
    int band;
    std::string at60;
  };
  // Band 0 means no restriction, and the place of the notice must then be blank.
  const Case cases[] = {{0, std::string(17, ' ')}, {1, " HF  spots only! "}, {2, " VHF spots only! "}};
  st().mode.DxMode = true;
  for (const auto& c : cases) {
    st().cfg.dxBand = c.band;
    ShowAllBcns(st());
    EXPECT_EQ(At(2, 60, 17), c.at60) << c.band;
  }
}

TEST_F(PagesTest, ChangedRecordIsReprintedOnItsRowOnly) {
  FillL(40);
  // The page now shows entries 16 to 32, so entry 18 belongs on row 6 + 18 - 16 = 8. Entry 3 lies
  // above the page and 33 just below it.
  st().pages.listFirst = 16;
  ShowLatest(st(), false);
  t().LList[18].put(18, ">changed text");
  EXPECT_TRUE(ReprintLatestRow(st(), 18));
  EXPECT_EQ(Row(8), t().LList[18].cols(1, 80));

  // Comparing the whole screen shows that a refused reprint draws nothing, not merely that it
  // returns false.
  const std::string before = st().scr().TextDump();
  t().LList[3].put(18, ">off the page above");
  t().LList[33].put(18, ">off the page below");  // would be row 23: a status line
  EXPECT_FALSE(ReprintLatestRow(st(), 3));
  EXPECT_FALSE(ReprintLatestRow(st(), 33));
  EXPECT_FALSE(ReprintPositsRow(st(), 18));  // not the POSITS page
  EXPECT_EQ(st().scr().TextDump(), before);

  FillP(5);
  ShowPosits(st());
  t().PMark[4] = -1;
  t().PList[4].put(45, "moved on");
  // The POSITS page keeps its own first index, still 0 here although the other list starts at 16,
  // so entry 4 is on row 10.
  EXPECT_TRUE(ReprintPositsRow(st(), 4));
  EXPECT_EQ(Row(10), PositsRowText(st(), 4));
  EXPECT_EQ(Row(10)[9], '#');
  EXPECT_FALSE(ReprintLatestRow(st(), 4));  // not the LATEST page
}

TEST_F(PagesTest, PageKeysSetThePageAndScrollOnlyTheirOwnList) {
  FillL(20);
  FillP(20);
  struct Case {
    std::string key, page, lastCmd;
  };
  // The order matters for V, which leaves LastCmd as it was: it reads D because the d case came
  // just before. LastCmd is in capitals, while LastKey keeps the key as typed.
  const Case cases[] = {{"l", "LSL", "L"}, {"P", "POSITS", "P"}, {"h", "LSH", "H"}, {"A", "ALL", "A"},
                        {"d", "LSD", "D"}, {"V", "VIEW", "D"},   {">", "LSL", "L"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Keys({c.key});
    EXPECT_EQ(PageName(st().pages.Page), c.page);
    EXPECT_EQ(st().core.LastCmd, c.lastCmd);
    EXPECT_EQ(st().core.LastKey, c.key);
  }

  // POSITS scrolls positsFirst and the digipeater page listFirst, so after paging the one, the
  // other must still be 0.
  Keys({"p", keys::Ext(keys::kPgDn)});
  EXPECT_EQ(st().pages.positsFirst, 16);
  EXPECT_EQ(st().pages.listFirst, 0);
  EXPECT_EQ(Row(6), PositsRowText(st(), 16));

  Keys({"d", keys::Ext(keys::kPgDn)});
  EXPECT_EQ(st().pages.Page, Page::Digis);
  EXPECT_EQ(st().pages.listFirst, 16);
  EXPECT_EQ(Row(6), t().LPath[16].cols(1, 80));

  // On the map the paging keys are not a list's.
  st().pages.Page = Page::Map;
  // The index is 16 from the step before, so both a scroll and a reset to 0 would be noticed.
  const std::string before = st().scr().TextDump();
  Keys({keys::Ext(keys::kPgDn)});
  EXPECT_EQ(st().pages.listFirst, 16);
  EXPECT_EQ(st().pages.Page, Page::Map);
  EXPECT_EQ(st().scr().TextDump(), before);
}

TEST_F(PagesTest, RowsLineAndTitleBoxFollowTheCharacterHeight) {
  FillL(3);
  ShowLatest(st(), false);
  auto& scr = st().scr();
  const int h = scr.CellHeight();
  EXPECT_EQ(scr.Point(200, h - 2), 11);                     // top of the title box
  EXPECT_NE(scr.Point(200, static_cast<int>(22.5 * h)), 11);  // no row-22.5 line with 25 rows

  st().core.ScrRows = 43;
  // The station's row count and the screen's are separate values and have to be changed together
  // before the page is drawn again.
  scr.SetTextRows(43);
  ShowLatest(st(), false);
  const int h43 = scr.CellHeight();
  ASSERT_EQ(h43, 8);
  // The line at row 22.5 now exists: 22.5 times the character height of 8 is 180.
  EXPECT_EQ(scr.Point(300, 180), 11);
  EXPECT_EQ(scr.Point(200, h43 - 2), 11);
  EXPECT_EQ(Row(41).substr(0, 6), "| TNC ");  // the status lines sit at the bottom rows
}

}  // namespace
}  // namespace zova
