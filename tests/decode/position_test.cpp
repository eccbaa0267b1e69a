// The position decoder on packet values: the position test, the anchoring and the candidate
// record with its comment (no station at all); the grid-square branch as the mode flags open
// it, the registration, relayed objects, and the record conversions StnSymbol and PosMoved.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/station.h"
#include "core/tables.h"
#include "decode/decode_station.h"
#include "decode/decoders.h"
#include "decode/packet.h"
#include "decode/position.h"

namespace zova {

using namespace zova::decode;

namespace {

using test::DecodeStation;
using test::Rec;

// A packet of N0CALL with the given information field.
Packet Heard(const std::string& info) { return SplitPacket("N0CALL>ZOVA:" + info, false); }

TEST(ReadPosRpt, TheBlockTheCandidateRecordAndTheComment) {
  struct Case {
    const char* name;
    std::string info;     // the information field sent by N0CALL
    // In these rows gridType is set only when the position test fails and the information field
    // starts with "@" or "[". The two flags are never both true, and a plain text gives neither.
    bool block, gridType;
    std::string newPos;   // "" when no candidate is made
    std::string comment;  // with its prefix
    // The prefix "@092345/" is not counted: "@092345/Mobile" has a tail of 6. A course and speed
    // with the slash after them belong to neither part, so "090/025/A=000123" leaves "A=000123"
    // and a tail of 8.
    size_t tail;          // characters of the comment from the packet
  } cases[] = {
      {"untimed after a beacon text", "Home station !3859.11N/07629.11W-QTH Annapolis", true, false,
       "N0CALL    151200 !******/3859.11N/07629.11W-QTH Annapolis", "QTH Annapolis", 13},
      {"untimed at the start", "!3859.11N/07629.11W-", true, false, "N0CALL    151200 !******/3859.11N/07629.11W-", "",
       0},
      {"timed zulu", "@092345z3859.11N/07629.11W>Mobile", true, false,
       "N0CALL    151200 @092345z3859.11N/07629.11W>Mobile", "@092345/Mobile", 6},
      {"timed local, no comment", "@092345/3859.11N/07629.11W>", true, false,
       "N0CALL    151200 @092345/3859.11N/07629.11W>", "@092345/", 0},
      {"course and speed before the comment", "@092345z3859.11N/07629.11W>090/025/A=000123", true, false,
       "N0CALL    151200 @092345z3859.11N/07629.11W>090/025/A=000123", "@092345/A=000123", 8},
      {"a long comment is cut at column 80", "@092345z3859.11N/07629.11W>" + std::string(40, 'c') + "0123456789ABCDEFGHIJ",
       true, false, "N0CALL    151200 @092345z3859.11N/07629.11W>" + std::string(40, 'c') + "0123456789ABCDEFGHIJ",
       "@092345/" + std::string(40, 'c') + "0123456789ABCDEFGHIJ", 60},
      {"small e is east, digits on trust", "@ABCDEFzXXXX.XXN/XXXXX.XXe>", true, false,
       "N0CALL    151200 @ABCDEFzXXXX.XXN/XXXXX.XXe>", "@ABCDEF/", 0},
      {"[ passes the test but is no accepted type", "[092345z3859.11N/07629.11W>", true, false, "", "", 0},
      {"= is no accepted type and fails the test", "=3859.11N/07629.11W-", false, false, "", "", 0},
      {"a locator after @", "@FN42ab] grid station", false, true, "", "", 0},
      {"a locator in brackets", "[FN42] grid", false, true, "", "", 0},
      {"truncated mid-block", "@092345z3859.11N/0762", false, true, "", "", 0},
      {"untimed truncated after the point", "Home !3859.", false, false, "", "", 0},
      {"a ! without DDMM. after it", "Hi! @092345z3859.11N/07629.11W>", false, false, "", "", 0},
      {"control characters", "@\x01\x02\x7f\xff\x80z\x01N\x01", false, true, "", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PosReport r = ReadPosRpt(Heard(c.info), "151200 ");
    EXPECT_EQ(r.block, c.block);
    EXPECT_EQ(r.gridType, c.gridType);
    // This must stop the case on a mismatch, since the lines below read the record. A row without
    // a candidate ends after this check, so its comment and tail columns are not compared.
    ASSERT_EQ(r.NewPos.has_value(), !c.newPos.empty());
    if (!r.NewPos) continue;
    // Rec pads or cuts the expected text to 80 columns. In the long row the comment starts at
    // column 45, so only 36 of its 60 characters fit the record, while r.comment and r.tail still
    // cover all 60.
    EXPECT_EQ(r.NewPos->str(), Rec(c.newPos));
    EXPECT_EQ(r.comment, c.comment);
    EXPECT_EQ(r.tail, c.tail);
  }
}

// The stamp is fitted to its seven columns whatever its length: the short one is padded with a
// blank and the long one is cut. Otherwise the report would not start at column 18.
TEST(ReadPosRpt, TheRecordTakesTheCallsignFieldAndSevenColumnsOfStamp) {
  // The 16 is the column just after the header colon: ten for the padded name, one for ">", four
  // for the destination and one for the colon.
  const Packet object = MadePacket("FIRE      >ZOVA:*092345z3859.11N/07629.11W:Big fire", 16, "FIRE      ");
  for (const char* stamp : {"151200 ", "151200", "151200 and more"}) {
    const PosReport r = ReadPosRpt(object, stamp);
    ASSERT_TRUE(r.NewPos) << stamp;
    EXPECT_EQ(r.NewPos->cols(1, 25), "FIRE      151200 *092345z") << stamp;
  }
}

// A failed position test leads to the grid branch if the field starts with "@" or "[", or if
// either grid mode flag is on. A report that passes the test stays out of it even with both flags
// on.
TEST(PosRpt, GridBranchOnlyWhenTheTestFailsForAtOrBracket) {
  struct Case {
    const char* info;
    bool gridMode, gridRx;
    bool tryGrid;
  } cases[] = {
      {"@FN42ab] grid station", false, false, true},
      {"[FN42] grid", false, false, true},
      {"[092345z3859.11N/07629.11W>", false, false, false},  // test holds: no grid either
      {"=3859.11N/07629.11W-", false, false, false},
      {"plain text", true, false, true},
      {"plain text", false, true, true},
      {"@092345z3859.11N/07629.11W>", true, true, false},    // a position, accepted
  };
  for (const auto& c : cases) {
    DecodeStation s;
    s.st().mode.GridMode = c.gridMode;
    s.st().mode.GridRx = c.gridRx;
    PosResult r = PosRpt(s.st(), Heard(c.info), -1);
    EXPECT_EQ(r.tryGrid, c.tryGrid) << c.info;
    // The "[" row passes the position test, so no grid is tried, yet it is not accepted either.
    // That is why a false tryGrid alone does not mean acceptance.
    EXPECT_EQ(r.accepted(), !c.tryGrid && c.info[0] == '@') << c.info;
  }
}

TEST(PosSeen, RegistersRefreshesTheLatestTimeAndTakesTheAlarm) {
  struct Case {
    const char* name;
    // Only "NEW" asks for the comment to be stored. Otherwise the end of this text is compared
    // with the packet's part of the comment, here the last 6 characters, "Mobile", without the
    // time prefix.
    std::string latestBefore;  // L-List entry 1 from column 18
    bool store;
    bool refreshed;            // columns 11-16 now hold Stamp
  } cases[] = {
      {"new station stores its comment", "NEW", true, false},
      {"same comment heard again", "something else, Mobile", false, true},
      {"changed comment", "something else, Static", false, false},
  };
  for (const auto& c : cases) {
    DecodeStation s;
    auto& t = s.t();
    AddL(s.st(), "N0CALL    ");
    t.LList[1] = "N0CALL    010000 " + c.latestBefore;
    t.LIdx = -1;  // the entry is passed, not taken from the current one
    const Rec80 rec("N0CALL    151200 @092345z3859.11N/07629.11W>Mobile");
    // The comment as the position test cuts it: its prefix, then "Mobile" from the packet.
    PosResult r = PosSeen(s.st(), rec, "@092345/Mobile", 6, 1, 12);
    ASSERT_TRUE(r.accepted()) << c.name;
    EXPECT_EQ(*r.NewPos, rec) << c.name;
    EXPECT_EQ(r.entry, 1) << c.name;
    EXPECT_EQ(r.storeText, c.store) << c.name;
    EXPECT_EQ(r.latestText, c.store ? "@092345/Mobile" : "") << c.name;
    // For a new station PosSeen only hands back the text to store; the entry's time columns still
    // hold the old value afterwards.
    EXPECT_EQ(t.LList[1].cols(11, 16), c.refreshed ? "151200" : "010000") << c.name;
    EXPECT_EQ(t.PIdx, 1) << c.name;
    EXPECT_EQ(t.AlarmIdx, 1) << "a weather alarm result of 12 makes the station the alarm station";
    EXPECT_EQ(s.st().rx.RxTag, "Add:") << "a new P-List entry";
    // The second report of the same station must find the existing P-List entry, so the tag
    // changes from "Add:" to "Pos:" and the count stays at 1.
    EXPECT_EQ(PosSeen(s.st(), rec, "@092345/Mobile", 6, 1, 0).entry, 1);
    EXPECT_EQ(s.st().rx.RxTag, "Pos:");
    EXPECT_EQ(t.PCnt, 1);
  }
}

// The object's name takes the sender's place, padded to ten columns. "NOCALL" has six, so the
// information field moves from column 19 to 23, and the returned packet must carry the new s and
// c.
TEST(ObjRelay, RewritesLineAndColon) {
  const Packet in = SplitPacket("NOCALL>ZOVA,RELAY*:FIRE     *092345z3859.11N/07629.11W:Big fire", false);
  ASSERT_EQ(in.c, 19);
  std::optional<Packet> object = ObjRelay(in);
  ASSERT_TRUE(object);
  const std::string& line = object->line;
  const size_t c = static_cast<size_t>(object->c);
  EXPECT_EQ(object->call10, "FIRE      ");
  EXPECT_EQ(c, 23u);
  EXPECT_EQ(line.substr(0, c), "FIRE      >ZOVA,RELAY*:");
  EXPECT_EQ(line.substr(c, 40), "*092345z3859.11N/07629.11W:Big fire     ");
  EXPECT_EQ(line.substr(c + 58, 5), "<ALL>");
  // The header's 23 characters and the report's 35 are followed by 80 more, and "<ALL>" stands
  // within those, 23 characters after the report's end.
  EXPECT_EQ(line.size(), 23u + 35u + 80u);
  EXPECT_EQ(object->s, 10);

  // The alternate symbol table, a report cut short, and no information field to speak of.
  for (const char* other : {"NOCALL>ZOVA:FIRE     *092345z3859.11N\\07629.11W:", "NOCALL>ZOVA:FIRE     *0923",
                            "NOCALL>ZOVA:x"})
    EXPECT_FALSE(ObjRelay(SplitPacket(other, false))) << other;
}

// For a station other than the own one, a symbol in a complete pair of braces comes before the
// SSID's. SSID 0 or none gives "/", and SSID n from 1 to 15 takes the nth character of ssidSyms: 9
// gives ">".
TEST(StnSymbol, BySsidBracesAndOwnStation) {
  struct Case {
    const char* call;
    const char* latest;  // L-List text from column 18
    int pIdx;
    const char* symbol;
  } cases[] = {
      {"NOCALL-9", "hello", 1, ">"},
      {"NOCALL-0", "hello", 1, "/"},
      {"NOCALL", "hello", 1, "/"},
      {"NOCALL-1", "hello", 1, "a"},
      {"NOCALL-15", "hello", 1, "v"},
      {"NOCALL-16", "hello", 1, ""},   // beyond the table
      {"NOCALL-9", "{Y}with a braced symbol", 1, "Y"},
      {"NOCALL-9", "{Y with one brace", 1, ">"},
      {"KB1ABC-9", "{Y}", 0, "-"},     // the own symbol, column 44 of entry 0
  };
  for (const auto& c : cases) {
    DecodeStation s;
    auto& t = s.t();
    // The expected symbols are read off this table, so a changed default shows up here first.
    EXPECT_EQ(s.st().cfg.ssidSyms, "aBfbYX's>SOjRkv");
    if (c.pIdx > 0) {
      AddP(s.st(), Call10(c.call));
      AddL(s.st(), Call10(c.call));
    } else {
      t.LIdx = 0;
    }
    t.PList[0].setCol(44, '-');
    // AddL left LIdx at the new entry, or it was set to 0 for the own station, so this replaces
    // the text of the entry under test.
    t.LList[t.LIdx] = Call10(c.call) + "151200 " + c.latest;
    t.PIdx = -1;  // the entries are asked for, not taken from the current ones
    EXPECT_EQ(StnSymbol(s.st(), c.pIdx, t.LIdx), c.symbol) << c.call << " " << c.latest;
  }
}

// The result is 2 for a move and otherwise the filter's own threshold in minutes, 0.04 or 0.005,
// not the distance measured. A changed comment from column 52 on counts as a move too, and so does
// a weather symbol "_" when the fine filter is on.
TEST(PosMoved, ThresholdsCommentAndAlarmFlag) {
  const std::string old = "N0CALL    151200 @092345z3859.11N/07629.11W>090/025 comment";
  struct Case {
    const char* name;
    bool fine;
    std::string candidate;
    float result;
  } cases[] = {
      {"0.03 is no move with the 80-yard filter", false,
       "N0CALL    151200 @092345z3859.14N/07629.11W>090/025 comment", 0.04f},
      {"0.05 is a move", false, "N0CALL    151200 @092345z3859.16N/07629.11W>090/025 comment", 2},
      {"longitude 0.05", false, "N0CALL    151200 @092345z3859.11N/07629.16W>090/025 comment", 2},
      {"0.03 is a move with the fine filter", true,
       "N0CALL    151200 @092345z3859.14N/07629.11W>090/025 comment", 2},
      {"0.01 is a move with it", true, "N0CALL    151200 @092345z3859.12N/07629.11W>090/025 comment", 2},
      {"unchanged with it", true, "N0CALL    151200 @092345z3859.11N/07629.11W>090/025 comment", 0.005f},
      {"comment changed", false, "N0CALL    151200 @092345z3859.11N/07629.11W>090/025 moved on", 2},
      {"course alone is before column 52", false, "N0CALL    151200 @092345z3859.11N/07629.11W>180/025 comment",
       0.04f},
      {"trailing blanks are no change", false,
       "N0CALL    151200 @092345z3859.11N/07629.11W>090/025 comment      ", 0.04f},
      {"weather station with the fine filter", true,
       "N0CALL    151200 @092345z3859.11N/07629.11W_090/025 comment", 2},
      {"weather station without it", false, "N0CALL    151200 @092345z3859.11N/07629.11W_090/025 comment",
       0.04f},
  };
  for (const auto& c : cases) {
    for (bool alarmStation : {false, true}) {
      // A fresh station for each pass keeps list entries and the alarm index of one case out of
      // the next.
      DecodeStation s;
      auto& t = s.t();
      s.st().mode.fineFilter = c.fine;
      AddP(s.st(), "N0CALL    ");
      t.PList[1] = old;
      t.AlarmIdx = alarmStation ? 1 : -1;
      bool alarmMoved = false;
      t.PIdx = -1;  // the entry is asked for, not taken from the current one
      EXPECT_EQ(PosMoved(s.st(), 1, Rec80(c.candidate), alarmMoved), c.result) << c.name;
      // The flag needs both conditions: the station is the alarm station and the result is 2.
      EXPECT_EQ(alarmMoved, alarmStation && c.result == 2) << c.name;
      alarmMoved = true;
      PosMoved(s.st(), 1, Rec80(c.candidate), alarmMoved);
      EXPECT_TRUE(alarmMoved) << "the flag is never cleared here";
    }
  }
}

}  // namespace
}  // namespace zova
