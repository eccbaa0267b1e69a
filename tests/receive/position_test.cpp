// Position reports in text form through the receive routine (the candidate record NewPos it
// hands the receive loop, the tags, the P-List and L-List entries), relayed objects, "ZOVA
// DE" lines, the area and weather queries, and the record conversion RecLatLon. The decoders
// on their own are tested in tests/decode.
#include <gtest/gtest.h>

#include <string>

#include "core/basic.h"
#include "core/station.h"
#include "core/tables.h"
#include "decode/decode_station.h"
#include "decode/decoders.h"
#include "decode/position.h"
#include "files/config.h"
#include "geo/geometry.h"
#include "receive/receive.h"

namespace zova {

using namespace zova::geo;
using namespace zova::decode;
using namespace zova::files;
using namespace zova::receive;

namespace {

using test::Rec;

// A station with its own callsign and an open hour slot, stamped 15th 12:00 ("151200").
struct PosStation : test::DecodeStation {
  // One monitored line through the receive routine, as the receive loop hands it on.
  RxResult Hear(const std::string& line) { return DoRcvPkt(st(), line); }
  std::string Latest(int i) { return std::string(t().LList[i].trimmed()); }
};

// The candidate record a line left for the receive loop, blank when none.
std::string Candidate(const RxResult& r) { return r.NewPos ? r.NewPos->str() : Rec(""); }

TEST(PosRpt, AcceptedAndRejectedFormsGiveTheExactRecord) {
  struct Case {
    const char* name;
    std::string info;      // the information field sent by N0CALL
    std::string newPos;    // NewPos, "" when no position is accepted
    std::string latest;    // the L-List text from column 18 afterwards
  } cases[] = {
      {"untimed after a beacon text", "Home station !3859.11N/07629.11W-QTH Annapolis",
       "N0CALL    151200 !******/3859.11N/07629.11W-QTH Annapolis", "QTH Annapolis"},
      {"untimed at the start", "!3859.11N/07629.11W-",
       "N0CALL    151200 !******/3859.11N/07629.11W-", ""},
      {"timed zulu", "@092345z3859.11N/07629.11W>Mobile",
       "N0CALL    151200 @092345z3859.11N/07629.11W>Mobile", "@092345/Mobile"},
      {"timed local", "@092345/3859.11N/07629.11W>",
       "N0CALL    151200 @092345/3859.11N/07629.11W>", "@092345/"},
      {"type z", "z092345z3859.11S\\07629.11W#digi", "N0CALL    151200 z092345z3859.11S\\07629.11W#digi",
       "z092345/digi"},
      {"type /", "/092345z3859.11N/07629.11W>", "N0CALL    151200 /092345z3859.11N/07629.11W>", "/092345/"},
      {"small e is east", "@092345z3859.11N/07629.11e>", "N0CALL    151200 @092345z3859.11N/07629.11e>",
       "@092345/"},
      {"course and speed before the comment", "@092345z3859.11N/07629.11W>090/025/A=000123",
       "N0CALL    151200 @092345z3859.11N/07629.11W>090/025/A=000123", "@092345/A=000123"},
      {"a long comment is cut at column 80",
       "@092345z3859.11N/07629.11W>" + std::string(40, 'c') + "0123456789ABCDEFGHIJ",
       "N0CALL    151200 @092345z3859.11N/07629.11W>" + std::string(40, 'c') + "0123456789ABCDEFGHIJ",
       "@092345/" + std::string(40, 'c') + "0123456789ABCDEFGHIJ"},
      // The block's digits are taken on trust; they read as 0 later.
      {"garbage digits pass the three-character test", "@ABCDEFzXXXX.XXN/XXXXX.XXW>",
       "N0CALL    151200 @ABCDEFzXXXX.XXN/XXXXX.XXW>", "@ABCDEF/"},
      {"= is no accepted type", "=3859.11N/07629.11W-", "", "=3859.11N/07629.11W-"},
      {"[ passes the test but is no accepted type", "[092345z3859.11N/07629.11W>", "",
       "[092345z3859.11N/07629.11W>"},
      {"a ! without DDMM. after it", "Hi! @092345z3859.11N/07629.11W>", "", "Hi! @092345z3859.11N/07629.11W>"},
      {"bad symbol table", "@092345z3859.11N|07629.11W>", "", "@092345z3859.11N|07629.11W>"},
      {"bad east/west", "@092345z3859.11N/07629.11X>", "", "@092345z3859.11N/07629.11X>"},
      {"bad zone", "@092345h3859.11N/07629.11W>", "", "@092345h3859.11N/07629.11W>"},
      {"short", "@0923", "", "@0923"},
      {"truncated mid-block", "@092345z3859.11N/0762", "", "@092345z3859.11N/0762"},
      {"untimed truncated after the point", "Home !3859.", "", "Home !3859."},
      {"untimed truncated before east/west", "!3859.11N/07629.11", "", "!3859.11N/07629.11"},
      {"control characters", "@\x01\x02\x7f\xff\x80z\x01N\x01", "", "@\x01\x02\x7f\xff\x80z\x01N\x01"},
  };
  for (const auto& c : cases) {
    PosStation s;
    auto& t = s.t();
    RxResult r = s.Hear("N0CALL>ZOVA:" + c.info);
    bool accepted = !c.newPos.empty();
    EXPECT_EQ(r.NewPos.has_value(), accepted) << c.name;
    EXPECT_EQ(Candidate(r), accepted ? Rec(c.newPos) : Rec("")) << c.name;
    EXPECT_EQ(t.PCnt, accepted ? 1 : 0) << c.name;
    if (accepted) {
      ASSERT_EQ(r.entry, 1) << c.name;
      EXPECT_EQ(t.PList[r.entry].cols(1, 10), "N0CALL    ") << c.name;
    }
    ASSERT_EQ(t.LCnt, 1) << c.name;
    EXPECT_EQ(s.Latest(1), basic::RTrim("N0CALL    151200 " + c.latest)) << c.name;
  }
}

TEST(PosRpt, RepeatKeepsTheEntryAndTagsPos) {
  PosStation s;
  auto& t = s.t();
  const std::string line = "N0CALL>ZOVA:@092345z3859.11N/07629.11W>Mobile";
  s.Hear(line);
  EXPECT_EQ(s.st().rx.RxTag, "New:");
  ASSERT_EQ(t.PCnt, 1);
  s.ts.clock().Advance(120);
  UpdateStamps(s.st());
  s.Hear(line);  // the L-List now takes the whole field
  RxResult r = s.Hear(line);
  EXPECT_EQ(s.st().rx.RxTag, "Pos:") << "a repeated position keeps the registrar's tag";
  EXPECT_EQ(t.PCnt, 1);
  EXPECT_EQ(t.PIdx, 1);
  EXPECT_EQ(r.entry, 1);
  ASSERT_TRUE(r.NewPos);
  EXPECT_EQ(r.NewPos->cols(1, 17), "N0CALL    151202 ");
  EXPECT_EQ(s.Latest(1), "N0CALL    151202 @092345z3859.11N/07629.11W>Mobile");
}

TEST(PosRpt, OwnReportBackFindsEntryZero) {
  PosStation s;
  s.st().mode.netcon = true;
  RxResult r = s.Hear("KB1ABC-9>ZOVA:@092345z3859.11N/07629.11W>own");
  EXPECT_EQ(s.t().PIdx, 0);
  EXPECT_EQ(r.entry, 0);
  EXPECT_EQ(s.t().PCnt, 0) << "no new entry for the own station";
  EXPECT_EQ(Candidate(r), Rec("KB1ABC-9  151200 @092345z3859.11N/07629.11W>own"));
}

TEST(ObjRelay, ObjectsAreStoredUnderTheirNameWithTheReporter) {
  PosStation s;
  auto& t = s.t();
  RxResult r = s.Hear("NOCALL>ZOVA,RELAY*:FIRE     *092345z3859.11N/07629.11W:Big fire");
  EXPECT_EQ(Candidate(r), Rec("FIRE      151200 *092345z3859.11N/07629.11W:Big fire").substr(0, 75) + "<ALL>");
  ASSERT_GE(r.entry, 1);
  EXPECT_EQ(t.PList[r.entry].cols(1, 10), "FIRE      ");
  EXPECT_EQ(s.st().rx.rxLine.substr(0, 32), "FIRE      >ZOVA,RELAY*:*092345z3");

  // The kill of a known object is stored with "-" as its kind.
  r = s.Hear("N0XYZ>ZOVA:FIRE     _092345z3859.11N/07629.11W:");
  EXPECT_EQ(Candidate(r), Rec("FIRE      151200 -092345z3859.11N/07629.11W:").substr(0, 75) + "<XYZ>");
  EXPECT_EQ(r.entry, 1);
  EXPECT_EQ(t.PIdx, 1);
  EXPECT_EQ(t.PCnt, 1);

  struct Case {
    const char* line;
    const char* tag;
  } notStored[] = {
      {"NOCALL>ZOVA:SMOKE    _092345z3859.11N/07629.11W:", "Kld:"},       // kill of an unknown object
      {"NOCALL>ZOVA:SMOKE    *092345z3859.11N\\07629.11W:", "New:"},      // alternate table: text only
      {"NOCALL>ZOVA:SMOKE    *0923", "New:"},                              // cut short
  };
  for (const auto& c : notStored) {
    PosStation f;
    RxResult none = f.Hear(c.line);
    EXPECT_EQ(f.st().rx.RxTag, c.tag) << c.line;
    EXPECT_FALSE(none.NewPos) << c.line;
    EXPECT_EQ(f.t().PCnt, 0) << c.line;
  }
}

TEST(DeLine, TimedAndUntimedLinesBecomePackets) {
  struct Case {
    const char* line;
    const char* packet;  // the converted line
    const char* newPos;  // NewPos after the receive routine, "" when none
  } cases[] = {
      {"ZOVA DE N0CALL5/092345z3859.11'07629.11(>comment", "N0CALL-5>ZOVA:@092345z3859.11N/07629.11W>comment",
       "N0CALL-5  151200 @092345z3859.11N/07629.11W>comment"},
      {"ZOVA DE KB2   7/092345z3859.11,07629.11)>x", "KB2-7>ZOVA:@092345z3859.11S/07629.11E>x",
       "KB2-7     151200 @092345z3859.11S/07629.11E>x"},
      {"ZOVA DE N0CALL5!3859.11'07629.11(-home", "N0CALL-5>ZOVA:!3859.11N/07629.11W-home",
       "N0CALL-5  151200 !******/3859.11N/07629.11W-home"},
      // A time stamp that is not all digits: the report goes out untimed.
      {"ZOVA DE N0CALL5/09AB45z3859.11'07629.11(>x", "N0CALL-5>ZOVA:!3859.11N/07629.11W>x",
       "N0CALL-5  151200 !******/3859.11N/07629.11W>x"},
      // Hemisphere letters instead of codes: the text after the stamp is taken as it stands.
      {"ZOVA DE N0CALL5/092345z3859.11N/07629.11W>x", "N0CALL-5>ZOVA:@092345z3859.11N/07629.11W>x",
       "N0CALL-5  151200 @092345z3859.11N/07629.11W>x"},
      {"ZOVA DE N0CALL5/092345z3859.11?07629.11(>x", "N0CALL-5>ZOVA:@092345z3859.11?07629.11(>x", ""},
      {"ZOVA DE N0CALL5/0923", "N0CALL-5>ZOVA:@0923  z", ""},
      {"ZOVA DE", "- >ZOVA:@      z", ""},
  };
  for (const auto& c : cases) {
    PosStation s;
    EXPECT_EQ(DeLine(c.line), c.packet) << c.line;
    RxResult r = s.Hear(c.line);
    EXPECT_EQ(r.NewPos.has_value(), *c.newPos != '\0') << c.line;
    EXPECT_EQ(Candidate(r), Rec(c.newPos)) << c.line;
  }
}

TEST(AreaQuery, AnsweredWithinTheAreaAndRescheduled) {
  struct Case {
    const char* name;
    const char* info;
    const char* ownLat;  // own record columns 26-33
    bool hf;
    bool answered;
    bool spread;         // the random part is kept
  } cases[] = {
      {"no area", "?ZOVA?", "3859.11N", false, true, true},
      {"any case", "?zova?", "3859.11N", false, true, true},
      {"inside, as this station sends it", "?ZOVA? 38.98,-76.48 , 50", "3859.11N", false, true, true},
      {"half a degree off, radius 50", "?ZOVA? 38.98,-76.48 , 50", "3929.11N", false, true, true},
      {"too far", "?ZOVA? 45.00,-100.0 , 50", "3859.11N", false, false, false},
      // The columns of this form read a radius of 5 (" 005"): 0.07 degree.
      {"fixed columns, near", "?ZOVA? 38.980 -76.480 0050", "3859.11N", false, true, true},
      {"fixed columns, half a degree off", "?ZOVA? 38.980 -76.480 0050", "3929.11N", false, false, false},
      {"radius below 1 on VHF: no spread", "?ZOVA? 38.98,-76.48 , .5", "3859.11N", false, true, false},
      {"radius below 256 on HF: no spread", "?ZOVA? 38.98,-76.48 , 100", "3859.11N", true, true, false},
      {"radius 256 on HF keeps it", "?ZOVA? 38.98,-76.48 , 256", "3859.11N", true, true, true},
  };
  for (const auto& c : cases) {
    PosStation s;
    auto& st = s.st();
    auto& t = s.t();
    t.PList[0].put(26, std::string(c.ownLat) + "/07629.11W-");
    st.view.CenLat = 38.98f;
    st.mode.HfBand = c.hf;
    // Own objects: one due late (brought forward), one due soon (kept); an entry of another
    // station is never touched.
    for (const char* name : {"OBJ1", "OBJ2", "W1AW"}) AddP(st, Call10(name));
    t.PList[1].put(18, "+");
    t.PList[2].put(18, "_");
    double now = st.Timer();
    t.PNextTx[1] = now + 900;
    t.PNextTx[2] = now + 1;
    t.PNextTx[3] = now + 900;
    st.tx.PosNext = st.tx.BcnNext = now + 1000;
    st.rnd = basic::Random(1234);
    basic::Random copy(1234);
    int rateMul = c.hf ? 2 : 1;
    float s0 = static_cast<float>(4 * rateMul) +
               (c.spread ? static_cast<float>(basic::Int(copy.Rnd() * 60 * rateMul)) : 0.0f);
    s.Hear(std::string("N0CALL>ZOVA:") + c.info);
    if (!c.answered) {
      EXPECT_EQ(st.tx.PosNext, now + 1000) << c.name;
      EXPECT_EQ(st.tx.BcnNext, now + 1000) << c.name;
      EXPECT_EQ(t.PNextTx[1], now + 900) << c.name;
      continue;
    }
    EXPECT_EQ(st.tx.PosNext, now + s0 - 4) << c.name;
    EXPECT_EQ(st.tx.BcnNext, now + s0 + 4) << c.name;
    EXPECT_EQ(t.PNextTx[1], now + s0 + 8 + 1) << c.name;
    EXPECT_EQ(t.PNextTx[2], now + 1) << c.name;
    EXPECT_EQ(t.PNextTx[3], now + 900) << c.name;
    EXPECT_EQ(t.LCnt, 0) << "a query is not stored";
  }
}

TEST(WxQuery, OnlyAWeatherStationAnswersWithinThirtySeconds) {
  for (char sym : {'_', '-'}) {
    PosStation s;
    auto& st = s.st();
    s.t().PList[0].setCol(44, sym);
    double now = st.Timer();
    st.tx.PosNext = now + 1000;
    s.Hear("N0CALL>ZOVA:?WX? who has weather");
    if (sym == '_') {
      EXPECT_GE(st.tx.PosNext, now);
      EXPECT_LT(st.tx.PosNext, now + 30);
    } else {
      EXPECT_EQ(st.tx.PosNext, now + 1000);
    }
    EXPECT_EQ(s.t().LCnt, 1) << "the query is kept as text";
  }
}

TEST(RecLatLon, NumbersAndSigns) {
  struct Case {
    std::string cols18to44;  // record columns 18-44
    float lat, lon;
  } cases[] = {
      {"@092345z3859.11N/07629.11W>", 38.98517f, 76.48517f},
      {"@092345z3859.11S/07629.11E>", -38.98517f, -76.48517f},
      {"!******/3859.11s/07629.11e-", -38.98517f, -76.48517f},
      {"@092345z0030.00N/17959.40W>", 0.5f, 179.99f},
      {"@******/****.**N/*****.**W/", 0, 0},
      {"", 0, 0},
  };
  for (const auto& c : cases) {
    Rec80 rec("N0CALL    151200 " + c.cols18to44);
    RecPosition p = RecLatLon(rec);
    EXPECT_NEAR(p.lat, c.lat, 5e-6) << c.cols18to44;
    EXPECT_NEAR(p.lon, c.lon, 5e-6) << c.cols18to44;
    EXPECT_EQ(p.type, rec.col(18));
    EXPECT_EQ(p.symbol, rec.col(44));
  }
  // Single precision, as the tables and the projection expect.
  EXPECT_EQ(RecLatLon(Rec80("N0CALL    151200 @092345z3859.11N/07629.11W>")).lat,
            static_cast<float>(38.0 + 59.11 / 60.0));
}

}  // namespace
}  // namespace zova
