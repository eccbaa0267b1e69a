// The receive path: line assembly, header acceptance and filters, the dispatch tags, the
// L-List, path table, HEARD LOG and ALL BEACONS updates, the view ring and the channel
// monitors.
#include <gtest/gtest.h>

#include "core/screen.h"
#include "core/station.h"
#include "core/tables.h"
#include "files/config.h"
#include "platform/serial.h"
#include "receive/receive.h"
#include "test_station.h"
#include "tnc/ports.h"

namespace zova {

using namespace zova::tnc;
using namespace zova::files;
using namespace zova::receive;

namespace {

using test::TestStation;

// A station with its own callsign, an open hour slot and a TNC on a memory port.
struct RxStation {
  TestStation ts;
  platform::MemoryPort* tnc = nullptr;
  RxStation() {
    auto& st = ts.st();
    BuildOwnRecords(st, "KB1ABC-9");
    OpenHourSlot(st, 12);
    tnc = ts.AttachTnc();
  }
  Station& st() { return ts.st(); }
  // Feeds text as the TNC would print it and runs the receive loop over it.
  void Hear(const std::string& text) {
    tnc->Feed(text);
    RxLoop(st());
  }
  std::string Latest(int i) { return std::string(st().tbl.LList[i].trimmed()); }
};

TEST(ReadLine, AssemblesCleansAndKeepsTheRest) {
  RxStation s;
  s.tnc->Feed("\nN0AAA>ZOVA:one\r\nN0BBB>ZOVA:two\r");
  EXPECT_EQ(ReadLine(s.st()), "N0AAA>ZOVA:one");
  EXPECT_EQ(s.st().rx.rxPend, "\nN0BBB>ZOVA:two\r") << "the second line waits for the next call";
  EXPECT_EQ(ReadLine(s.st()), "N0BBB>ZOVA:two") << "the line feed that led it is gone";
  s.tnc->Feed("\x01\x02\x03STX stays\r");
  EXPECT_EQ(ReadLine(s.st()), "\x02\x03STX stays");
  // A line whose carriage return never comes is delivered after a second.
  s.tnc->Feed("N0CCC>ZOVA:cut off");
  double t0 = s.st().Timer();
  EXPECT_EQ(ReadLine(s.st()), "N0CCC>ZOVA:cut off");
  EXPECT_GE(s.st().Timer() - t0, 1.0);
  EXPECT_EQ(s.st().rx.rxPend, "");
}

// One monitored line each, heard by a fresh station: the tag and what the tables show.
TEST(DoRcvPkt, TagsAndTableEffects) {
  struct Case {
    std::string line;
    const char* tag;
    int lCnt;             // L-List stations afterwards
    const char* latest;   // L-List entry 1 text from column 18 on, "" when none
  } cases[] = {
      {"N0CALL>ZOVA:Hello world", "New:", 1, "Hello world"},
      {"pms:N0CALL>ZOVA:after the prompt", "New:", 1, "after the prompt"},
      {"cmd:cmd:N0CALL>ZOVA:two prompts", "New:", 1, "two prompts"},
      {"AB>ZOVA:too short a source", "No>:", 0, ""},
      {"ABCDEFGHIJ>ZOVA:ten characters", "No>:", 0, ""},
      {"no header here at all", "No>:", 0, ""},
      {"N0A>B:x1234", "Hdr?", 0, ""},
      {"N0CALL>ZOVA:", "Hdr?", 0, ""},
      {"N0CALL>APRS,WIDE1-1:not for us", "To?", 0, ""},
      {"KB1ABC-9>ZOVA,RELAY*:my own packet back", "My:", 0, ""},
      {"N0CALL>IDENT:first ID of a new station", "New:", 1, "first ID of a new station"},
      {"N0CALL>ZOVA:Ping! (test pkt)", "ZOV", 0, ""},
      {"N0CALL>ZOVA:?ZOVA? anyone", "ZOV", 0, ""},
      {"N0CALL>ZOVA:1234567890", "New:", 1, "1234567890"},
      {"N0CALL>ZOVA:OBJECT1  _231234z4200.00N/07100.00W-", "Kld:", 0, ""},
      {"N0CALL>ZOVA:W1AW     :Hi there{1", "Msg:", 1, "NEW"},
      {"N0CALL>ZOVA:" + std::string(117, 'x'), "Long", 0, ""},
      {"N0CALL>ZOVA:" + std::string(116, 'x'), "New:", 1, ""},
  };
  for (const auto& c : cases) {
    RxStation s;
    s.Hear(c.line + "\r");
    auto& t = s.st().tbl;
    EXPECT_EQ(s.st().rx.RxTag, c.tag) << c.line;
    EXPECT_EQ(t.LCnt, c.lCnt) << c.line;
    if (*c.latest) {
      EXPECT_EQ(s.Latest(1).substr(0, 10), "N0CALL    ") << c.line;
      EXPECT_EQ(s.Latest(1).substr(17), c.latest) << c.line;
    }
  }
}

TEST(DoRcvPkt, RepeatsRefreshOnlyAndChangesAreLogged) {
  RxStation s;
  auto& t = s.st().tbl;
  s.Hear("N0CALL>ZOVA,RELAY*:Beacon one\r");
  ASSERT_EQ(t.AllCnt, 1);
  s.ts.clock().Advance(120);
  UpdateStamps(s.st());
  s.Hear("N0CALL>ZOVA,RELAY*:Beacon one\r");
  EXPECT_EQ(s.st().rx.RxTag, "BCN:");
  EXPECT_EQ(t.AllCnt, 1) << "a repeat adds nothing to ALL BEACONS";
  EXPECT_EQ(t.LList[1].cols(11, 16), t.Stamp) << "the receive time is refreshed";
  s.Hear("N0CALL>ZOVA:Beacon two\r");
  EXPECT_EQ(s.st().rx.RxTag, "New:");
  EXPECT_EQ(t.AllCnt, 2);
  EXPECT_EQ(t.AllBcns[2].cols(18, 27), "Beacon two");
  EXPECT_EQ(t.Heard[t.HrSlots][1], 3);
  // The path table: the header, and the heard-directly mark that stays once earned.
  EXPECT_EQ(t.LPath[1].cols(1, 18), "*N0CALL>ZOVA:     ");
  s.Hear("N0CALL>ZOVA,RELAY*:Beacon three\r");
  EXPECT_EQ(t.LPath[1].cols(1, 20), "*N0CALL>ZOVA,RELAY*:");
  // Heard directly is told by the path, not by a "*" in the text.
  RxStation d;
  d.Hear("N0CALL>ZOVA:*** QST ***\r");
  EXPECT_EQ(d.st().tbl.LPath[1].cols(1, 13), "*N0CALL>ZOVA:");
  d.Hear("N0XYZ>ZOVA,RELAY*:*** QST ***\r");
  EXPECT_EQ(d.st().tbl.LPath[2].cols(1, 20), " N0XYZ>ZOVA,RELAY*: ");
  // Changes beep once each; sound can be switched off.
  s.ts.plat().speaker().ClearPlayed();
  s.st().cfg.beepsOff = true;
  s.Hear("N0CALL>ZOVA:Beacon four\r");
  EXPECT_TRUE(s.ts.plat().speaker().Played().empty());
}

TEST(DoRcvPkt, FiltersAndModes) {
  struct Case {
    const char* name;
    void (*set)(Station&);
    const char* line;
    const char* tag;
    bool stored;
  } cases[] = {
      {"direct filter drops a digipeated packet", [](Station& st) { st.mode.directFilter = true; },
       "N0CALL>ZOVA,RELAY*:via a digi", "To?", false},
      {"direct filter keeps a direct one", [](Station& st) { st.mode.directFilter = true; },
       "N0CALL>ZOVA:direct", "New:", true},
      // The "*" of an object's kind is no digipeat mark.
      {"direct filter keeps a directly heard object", [](Station& st) { st.mode.directFilter = true; },
       "N0CALL>ZOVA:FIRE     *092345z3859.11N/07629.11W:fire", "New:", true},
      {"HF gate filter", [](Station& st) { st.mode.hfGate = true; }, "N0CALL>ZOVA,GATE:gated", "GFL*", false},
      {"other packets accepted", [](Station& st) { st.cfg.otherBcns = true; }, "N0CALL>APRS:other", "BCN:", true},
      {"SPCL takes SPCL", [](Station& st) { st.mode.IgnoreMode = true; }, "N0CALL>SPCL:special", "New:", true},
      {"SPCL drops ZOVA", [](Station& st) { st.mode.IgnoreMode = true; }, "N0CALL>ZOVA:plain", "To?", false},
      {"SPCL takes acks", [](Station& st) { st.mode.IgnoreMode = true; }, "N0CALL>ZOVA:KB1ABC-9 :ack1", "Msg:", true},
      {"altNet takes AL only", [](Station& st) { st.mode.AltNet = true; }, "N0CALL>ZOVA:plain", "To?", false},
      {"altNet", [](Station& st) { st.mode.AltNet = true; }, "N0CALL>ALTNET:alt", "New:", true},
      {"game mode", [](Station& st) { st.mode.GameMode = true; }, "N0CALL>GAME:play", "New:", true},
      {"grid mode takes everything", [](Station& st) { st.mode.GridMode = true; }, "N0CALL>FN42:grid", "New:", true},
      // With NETCON the own callsign is a packet like any other; it finds the own entry 0.
      {"NETCON: own packets are parsed", [](Station& st) { st.mode.netcon = true; },
       "KB1ABC-9>ZOVA:from another copy", "ZOV:", false},
      {"DGPS with the mark", [](Station&) {}, "N0CALL>DGPS:1234567890123456789.x", "New:", true},
      {"DGPS without it", [](Station&) {}, "N0CALL>DGPS:no dot here at col 20", "To?", false},
  };
  for (const auto& c : cases) {
    RxStation s;
    c.set(s.st());
    s.Hear(std::string(c.line) + "\r");
    EXPECT_EQ(s.st().rx.RxTag, c.tag) << c.name;
    EXPECT_EQ(s.st().tbl.LCnt, c.stored ? 1 : 0) << c.name;
  }
}

TEST(DoRcvPkt, OwnPacketAndSpaceModeConfirmation) {
  RxStation s;
  auto& st = s.st();
  s.Hear("KB1ABC-9>ZOVA,RELAY*:own\r");
  EXPECT_EQ(st.rx.RxTag, "My:");
  EXPECT_GE(st.rx.OwnHeardAt, 0);
  EXPECT_FALSE(st.rx.spaceConfirmed);
  EXPECT_EQ(st.tbl.LCnt, 0);
  st.mode.SpaceMode = true;
  st.tx.MaxPer = 1800;
  s.Hear("KB1ABC-9>ZOVA,SAT*:own via space\r");
  EXPECT_TRUE(st.rx.spaceConfirmed);
  EXPECT_EQ(st.scr().TextRow(st.core.ScrRows - 2).substr(0, 30), " CONGRATS!!!   YOUR PACKET WAS");
  EXPECT_EQ(st.tx.BcnPer, 1800);
  EXPECT_EQ(st.tx.PosNext, st.Timer() + 1800);
  EXPECT_EQ(s.ts.plat().speaker().Played().size(), 10u);
}

TEST(DoRcvPkt, MalformedInputNeverStopsTheLoopNorLosesTheNextLine) {
  RxStation s;
  std::string noise;
  for (int i = 0; i < 3000; ++i) noise += static_cast<char>((i * 37) % 256);
  // In pieces the port's buffer can hold, as they would arrive; a line of 5000 characters
  // comes out in parts cut by the time-out.
  std::string all = noise + "\r" + std::string(5000, 'A') + "\r" + std::string("\0\0\0N0CALL>ZOVA:okay\r", 20);
  for (size_t at = 0; at < all.size(); at += 1000) s.Hear(all.substr(at, 1000));
  EXPECT_EQ(s.st().tbl.LCnt, 1);
  EXPECT_EQ(s.Latest(1).substr(17), "okay");
}

TEST(BottomLine, ShowsTheLineAndTagUnlessViewOrHooked) {
  RxStation s;
  auto& st = s.st();
  st.core.ScrRows = 25;
  st.plat.com(1).SetModemControl(3);
  s.Hear("N0CALL>ZOVA:shown below\r");
  EXPECT_EQ(st.scr().TextRow(25).substr(0, 30), " New:N0CALL>ZOVA:shown below  ");
  st.mode.junk = true;
  s.Hear("N0CALL>ZOVA:bell\x07 inside\r");
  EXPECT_EQ(st.scr().TextRow(25).substr(5, 42), "Embedded Ctrl-Chars.  Packet not displayed");
  st.tbl.HookIdx = 3;
  ClearRow(st, 25);
  s.Hear("N0CALL>ZOVA:while hooked\r");
  EXPECT_EQ(st.scr().TextRow(25), std::string(80, ' '));
}

TEST(ViewRing, KeepsTheLastThirteenInOrder) {
  RxStation s;
  for (int i = 1; i <= 20; ++i) s.Hear("N0CALL>ZOVA:line " + std::to_string(i) + "\r");
  auto& rx = s.st().rx;
  EXPECT_EQ(rx.PktCount, 20);
  for (int k = 0; k < 13; ++k)
    EXPECT_EQ(rx.ViewBuf[(rx.ViewPos + k) % 13], "N0CALL>ZOVA:line " + std::to_string(8 + k));
}

TEST(ChannelLoad, ReportsBusyChannelsAndRestarts) {
  struct Case {
    int packets;
    double seconds;
    const char* shown;  // at the bottom row from column 56, "" for nothing
  } cases[] = {
      {5, 20, " Channel Load is at 50%"},
      {1, 20, ""},
      {20, 700, ""},     // too long an interval: no report, just a restart
      {30, 60, " Channel Load is at 100%"},
  };
  for (const auto& c : cases) {
    RxStation s;
    auto& st = s.st();
    st.core.ScrRows = 25;
    st.rx.LoadStart = st.Timer();
    st.rx.PktCount = c.packets;
    s.ts.clock().Advance(c.seconds);
    ChannelLoad(st);
    std::string row = st.scr().TextRow(25).substr(55);
    EXPECT_EQ(basic::RTrim(row), c.shown) << c.packets << " in " << c.seconds;
    EXPECT_EQ(st.rx.PktCount, 0);
    EXPECT_EQ(st.rx.LoadStart, st.Timer());
  }
  RxStation s;
  s.st().rx.PktCount = 9;
  s.st().rx.LoadStart = s.st().Timer();
  s.ts.clock().Advance(10);
  ChannelLoad(s.st());
  EXPECT_EQ(s.st().rx.PktCount, 9) << "not measured before 15 s";
}


// A compressed report becomes a timed position report: the station gets it in the P-List.
TEST(DoRcvPkt, CompressedReportBecomesATimedPosition) {
  RxStation s;
  auto& t = s.st().tbl;
  s.Hear("N0CALL>Q5PS6U:\x1c`KKTFc\r");
  int p = FindP(s.st(), "N0CALL    ");
  ASSERT_GE(p, 1) << s.st().rx.RxTag;
  EXPECT_EQ(t.PList[p].cols(18, 18), "@");
  EXPECT_EQ(t.PList[p].cols(26, 43), "3859.11N/07629.11W");
  EXPECT_EQ(t.PList[p].cols(45, 51), "270/035");
}

// A relayed object goes to the P-List under its own name; the relaying station's L-List
// entry keeps its own callsign and what it sent.
TEST(DoRcvPkt, RelayedObjectLeavesTheRelayingStationsLatestEntryItsOwn) {
  RxStation s;
  auto& t = s.st().tbl;
  s.Hear("N0CALL>ZOVA:FIRE     *092345z3859.11N/07629.11W:brush fire\r");
  ASSERT_EQ(t.LCnt, 1);
  EXPECT_EQ(t.LList[1].cols(1, 10), "N0CALL    ");
  EXPECT_EQ(s.Latest(1).substr(17), "FIRE     *092345z3859.11N/07629.11W:brush fire");
  EXPECT_EQ(FindL(s.st(), "FIRE      "), -1);
  EXPECT_GE(FindP(s.st(), "FIRE      "), 1);
  s.Hear("N0CALL>ZOVA:Plain beacon\r");
  EXPECT_EQ(t.LCnt, 1) << "the relaying station is found again, not added twice";
}

// A locator report heard with the CW option on: its square goes out in Morse on the speaker
// (F M 1 8: sixteen dots and dashes), and the station is registered.
TEST(DoRcvPkt, GridReportIsSoundedInMorseWithTheCwOption) {
  RxStation s;
  s.st().mode.morseOn = true;
  s.st().cfg.otherBcns = true;  // no ALL BEACONS entry, whose new line would be sounded too
  s.Hear("WB4APR>APRS:[FM18LV]hello\r");
  EXPECT_GE(FindP(s.st(), Call10("WB4APR")), 1);
  int tones = 0;
  for (const auto& t : s.ts.plat().speaker().Played())
    if (t.frequency > 0) ++tones;
  EXPECT_EQ(tones, 16);
}

}  // namespace
}  // namespace zova
