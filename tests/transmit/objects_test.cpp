// Own objects: the object packet, the soonest due time, adding an object with the editor,
// the editor's fields, area objects, game mode, Up-my and Save-my, and the query text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "transmit/objects.h"
#include "transmit/objects_station.h"
#include "transmit/scheduler.h"
#include "transmit/tx_station.h"

namespace zova {

using namespace zova::transmit;

namespace {

using namespace zova::test;

// Column 18 of a record decides the sending: '+' goes on the air as '*', '_' goes as itself, and a
// stored '*' or '!' keeps the object home. The packet takes the name from columns 1-9, then this
// mark, then the text from column 19; the stamp in columns 11-17 is left out.
TEST(Objects, PacketAndWhatIsSent) {
  struct Case {
    char col18;
    bool uplinks;
    const char* packet;  // "" = nothing sent
  } cases[] = {
      {'+', true, "OBJ1     *151200z4100.00N/07300.00W/object"},
      {'_', true, "OBJ1     _151200z4100.00N/07300.00W/object"},
      {'+', false, ""},
      {'*', true, ""},
      {'!', true, ""},
  };
  for (const auto& c : cases) {
    TxStation s;
    auto& st = s.st();
    int i = s.AddOwnObject("OBJ1");
    st.tbl.PList[i].setCol(18, c.col18);
    st.mode.uplinks = c.uplinks;
    SendObjects(st);
    ASSERT_EQ(s.tnc->packets.size(), *c.packet ? 1u : 0u) << c.col18 << c.uplinks;
    if (*c.packet) {
      EXPECT_EQ(s.tnc->packets[0].text, c.packet);
    }
  }
}

TEST(Objects, ObjNextFollowsTheSoonestObject) {
  TxStation s;
  auto& st = s.st();
  int a = s.AddOwnObject("OBJA");
  int b = s.AddOwnObject("OBJB");
  double now = st.Timer();
  // Both due times lie ahead, so nothing may be sent, and ObjNext must take the smaller one, now +
  // 100, although that object was added second.
  st.tbl.PNextTx[a] = now + 300;
  st.tbl.PNextTx[b] = now + 100;
  SendObjects(st);
  EXPECT_TRUE(s.tnc->packets.empty());
  EXPECT_DOUBLE_EQ(st.tx.ObjNext, now + 100);
}

TEST(Objects, AddObjectWithTheEditor) {
  struct Case {
    const char* name;
    std::vector<std::string> confirm;  // keys at the final question
    bool added;
  } cases[] = {
      {"confirmed", {"x", "y"}, true},
      {"refused", {"n"}, false},
  };
  for (const auto& c : cases) {
    TxStation s;
    auto& st = s.st();
    // Position, name, symbol menu (Enter keeps "/"), course, speed, comment, day-time.
    Type(s, {"4130.00N", "07315.00W", "truck1", "", "12", "5", "going north", "1530z"});
    // The "x" is no answer to the final question, so it must be swallowed and the "y" after it
    // still accepted.
    Keys(s, c.confirm);
    AddObject(st);
    EXPECT_FALSE(st.plat.KeyWaiting()) << c.name;
    if (!c.added) {
      EXPECT_EQ(st.tbl.PCnt, 0) << c.name;
      continue;
    }
    ASSERT_EQ(st.tbl.PCnt, 1) << c.name;
    const Rec80& r = st.tbl.PList[1];
    // Columns 11-17 hold the time of the edit, while the day-time typed by the user starts at
    // column 19. A reply of four digits has no day, so "1530z" is stored as 001530z.
    EXPECT_EQ(r.cols(1, 17), "truck1    151200 ");
    EXPECT_EQ(r.from(18).substr(0, 46), "+001530z4130.00N/07315.00W/012/005/going north");
    // A due time of 0 makes the new object due at once, which is why the SendObjects call below
    // sends it without moving the clock.
    EXPECT_EQ(st.tbl.PNextTx[1], 0);
    EXPECT_EQ(st.tbl.PTxPer[1], 8);
    SendObjects(st);
    ASSERT_EQ(s.tnc->packets.size(), 1u);
    EXPECT_EQ(s.tnc->packets[0].text, "truck1   *001530z4130.00N/07315.00W/012/005/going north");
  }
}

TEST(Objects, AddObjectWithoutANameAddsNothing) {
  TxStation s;
  // Two empty replies pass the latitude and longitude prompts; a name of blanks then ends the
  // dialog before the symbol menu, so no more keys are needed.
  Type(s, {"", "", "   "});
  AddObject(s.st());
  EXPECT_EQ(s.st().tbl.PCnt, 0);
  EXPECT_FALSE(s.st().plat.KeyWaiting());
}

// Course and speed fill columns 45-52 as "012/000/", and a comment normally starts at column 53,
// which is why "object" survives in "object  hello". A PHG comment is the exception and overwrites
// from column 45. For the day-time, "S" keeps the old one, while an empty or unreadable reply
// takes the current stamp with a "/" in place of the "z".
TEST(Objects, EditorFields) {
  struct Case {
    const char* name;
    std::vector<std::string> replies;  // after the symbol menu's Enter; the last is day-time
    int col;                           // first column checked
    const char* want;
  } cases[] = {
      {"course padded", {"12", "", "", "S"}, 45, "012/000/"},
      {"speed padded", {"", "7", "", "S"}, 45, "000/007/"},
      {"no course keeps the comment", {"", "", "", "S"}, 44, "/object "},
      {"comment after a course", {"90", "30", "hello", "S"}, 45, "090/030/hello   "},
      {"comment without a course", {"", "", "hello", "S"}, 45, "object  hello   "},
      {"PHG comment", {"", "", "PHG5130 home", "S"}, 45, "PHG5130 home    "},
      {"day-time now", {"", "", "", ""}, 18, "+151200/"},
      {"day-time same", {"", "", "", "s"}, 18, "+151200z"},
      {"day-time local", {"", "", "", "1530"}, 18, "+001530z"},
      {"day-time zulu", {"", "", "", "1530z"}, 18, "+001530z"},
      {"day-time full", {"", "", "", "021530"}, 18, "+021530z"},
      {"day-time nonsense is now", {"", "", "", "noon"}, 18, "+151200/"},
  };
  for (const auto& c : cases) {
    TxStation s;
    Rec80 rec(std::string("OBJ1      000000 +") + kObjTail);
    Type(s, {""});  // symbol menu: Enter keeps the symbol
    Type(s, c.replies);
    Keys(s, {"Y"});
    ASSERT_TRUE(ObjectEditor(s.st(), rec)) << c.name;
    // Accepting the edit renews the record stamp from 000000 to 151200 in all these cases, even
    // when the day-time itself is kept.
    EXPECT_EQ(rec.cols(11, 17), "151200 ") << c.name;
    EXPECT_EQ(rec.cols(c.col, c.col + std::string(c.want).size() - 1), c.want) << c.name;
    EXPECT_FALSE(s.st().plat.KeyWaiting()) << c.name;
  }
}

TEST(Objects, EditorRefusedLeavesTheRecord) {
  TxStation s;
  Rec80 rec(std::string("OBJ1      000000 +") + kObjTail);
  Rec80 before = rec;
  Type(s, {"", "12", "5", "new text", ""});
  // "?" does not count as a refusal; the question waits until "N", and by then the edited fields
  // must not have reached the caller's record.
  Keys(s, {"?", "N"});
  EXPECT_FALSE(ObjectEditor(s.st(), rec));
  EXPECT_EQ(rec, before);
}

TEST(Objects, AreaObjects) {
  struct Case {
    const char* name;
    float curLat, curLon;
    std::vector<std::string> keys;  // type, fill, then the colour reply
    const char* want;               // columns 45-51
    bool warned;
  } cases[] = {
      {"filled box", 40.1f, 73.2f, {"B", "Y", "12\r"}, "9121217", false},
      {"circle", 40.1f, 73.2f, {"C", "N", "\r"}, "012/517", false},
      {"triangle, bad colour", 40.1f, 73.2f, {"T", "N", "20\r"}, "312/517", false},
      {"circle, colour in words", 40.1f, 73.2f, {"C", "N", "red\r"}, "012/517", false},
      {"line towards the west", 40.1f, 73.2f, {"L", "3\r"}, "612/317", false},
      {"line towards the east", 40.1f, 72.8f, {"L", "3\r"}, "112/317", false},
      {"capped size", 50.0f, 73.2f, {"B", "N", "\r"}, "499/517", true},
  };
  for (const auto& c : cases) {
    TxStation s;
    auto& st = s.st();
    st.view.CenLat = 40;
    st.view.CenLon = 73;
    st.view.CurLat = c.curLat;
    st.view.CurLon = c.curLon;
    Rec80 rec(std::string("AREA1     000000 +151200z4000.00N\\07300.00Wl"));
    Type(s, {""});  // symbol menu
    for (const auto& k : c.keys) {
      for (char ch : k) s.ts.plat().TypeAhead(std::string(1, ch));
    }
    Type(s, {"", "S"});  // comment, day-time
    Keys(s, {"Y"});
    ASSERT_TRUE(ObjectEditor(st, rec)) << c.name;
    EXPECT_EQ(rec.cols(45, 51), c.want) << c.name;
    bool warned = st.scr().TextDump().find("WARNING:  Size truncated to 400 miles.") != std::string::npos;
    EXPECT_EQ(warned, c.warned) << c.name;
  }
}

TEST(Objects, GameModeCountsMoves) {
  TxStation s;
  auto& st = s.st();
  st.mode.GameMode = true;
  int other = s.AddOwnObject("OLDMOVE");
  Rec80 rec(std::string("PIECE     000000 +") + kObjTail);
  for (int move = 1; move <= 2; ++move) {
    // In game mode the symbol menu leads straight to the final question: course, comment and
    // day-time are not asked, so more replies here would stay unread.
    Type(s, {""});
    Keys(s, {"Y"});
    ASSERT_TRUE(ObjectEditor(st, rec));
    EXPECT_EQ(rec.cols(45, 51), "Move #" + std::to_string(move));
  }
  // Making a move turns the other own object's '+' into '*', which takes it off the air.
  EXPECT_EQ(st.tbl.PList[other].col(18), '*');
  EXPECT_NE(st.scr().TextDump().find("My Move # 2   His # 0"), std::string::npos);
}

TEST(Objects, OwnPositionObjects) {
  struct NameCase {
    const char* call;
    int number;
    const char* name;
  } names[] = {
      {"KB1ABC-9", 1, "ABC1      "},
      {"W1AW", 12, "1AW12     "},
      {"N0CALL-12", 3, "ALL3      "},
      {"W1A-1", 4, "A-14      "},
  };
  // The expected names fit this rule: take the first six columns of the call, trim them, keep the
  // last three characters and append the number. "KB1ABC-9" gives ABC, but the short "W1A-1" still
  // has its dash within six columns and gives "A-1", hence "A-14".
  for (const auto& c : names) {
    TxStation s;
    s.st().tbl.PList[0].putField(1, 10, c.call);
    EXPECT_EQ(OwnObjectName(s.st(), c.number), c.name) << c.call;
  }

  TxStation s;
  auto& st = s.st();
  auto& t = st.tbl;
  // Both calls copy the own record from column 19 on and differ in the mark: '+' for the one to be
  // sent, '*' for the saved one.
  UpMy(st);
  SaveMy(st);
  ASSERT_EQ(t.PCnt, 2);
  EXPECT_EQ(t.PList[1].cols(1, 18), "ABC1      151200 +");
  EXPECT_EQ(t.PList[1].from(19), t.PList[0].from(19));
  EXPECT_EQ(t.PList[2].cols(1, 18), "ABC2      151200 *");
  SendObjects(st);
  ASSERT_EQ(s.tnc->packets.size(), 1u);  // the stored marker is not sent
  EXPECT_EQ(s.tnc->packets[0].text, "ABC1     *151200/4012.34N/07401.23W-Home QTH");
}

// A number is taken as the range, and an empty reply means 64, or 4096 on HF. Other text is a
// call: upper-cased, then cut or padded to nine columns. Longitude is west-positive inside but
// east-positive in the query, so 77.1234 becomes -77.123 and -2.35 becomes " 2.35  ", seven
// columns wide. Latitude is cut, not rounded: 38.98765 gives 38.98.
TEST(Objects, QueryText) {
  struct Case {
    const char* reply;
    bool hf;
    float cenLon;
    const char* text;
  } cases[] = {
      {"", false, 77.1234f, "?ZOVA? 38.98,-77.123, 64"},
      {"", true, 77.1234f, "?ZOVA? 38.98,-77.123, 4096"},
      {"50", false, 77.1234f, "?ZOVA? 38.98,-77.123, 50"},
      {"5", false, -2.35f, "?ZOVA? 38.98, 2.35  , 5"},
      {"K4", false, 77.1234f, "K4       :?ZOVA?"},
      {"w1aw-10", false, 77.1234f, "W1AW-10  :?ZOVA?"},
      {"kb1abcdefg", false, 77.1234f, "KB1ABCDEF:?ZOVA?"},
  };
  for (const auto& c : cases) {
    TxStation s;
    s.st().view.CenLat = 38.98765f;
    s.st().view.CenLon = c.cenLon;
    s.st().mode.HfBand = c.hf;
    EXPECT_EQ(QueryTextFor(s.st(), c.reply), c.text) << c.reply;
  }
}

}  // namespace
}  // namespace zova
