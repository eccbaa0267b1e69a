// Sending through the TNC: SendLine with the two-port setting, PathSync's 5-second guard,
// the sending indication's path warnings, the "UN" read-back, the path entry, the
// alternate paths and the band switch, against a memory TNC on a fake clock.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "core/station.h"
#include "core/tables.h"
#include "platform/serial.h"
#include "test_station.h"
#include "transmit/send.h"

namespace zova {

using namespace zova::transmit;

namespace {

using test::TestStation;

// A memory TNC that answers each "UN " command with the next queued reply and notes the
// clock time of every write.
class FakeTnc : public platform::MemoryPort {
 public:
  explicit FakeTnc(platform::FakeClock& clock) : clock_(clock) {}
  void Write(std::string_view text) override {
    MemoryPort::Write(text);
    writes.push_back({clock_.Timer(), std::string(text)});
    // Only the bare query, with its trailing space and written in one call, gets an answer. "UN
    // ZOVA VIA WIDE\r" sets a path and leaves the queue alone, and with an empty queue the TNC
    // stays silent.
    if (text == "UN \r" && !unReplies.empty()) {
      Feed(unReplies.front());
      unReplies.pop_front();
    }
  }
  struct Sent {
    double at;
    std::string text;
  };
  // One element per Write call, kept when TakeWritten empties the port's own buffer, so tests can
  // index single writes and compare their times.
  std::vector<Sent> writes;
  std::deque<std::string> unReplies;

 private:
  platform::FakeClock& clock_;
};

// A station whose TNC sits on port 1 and already holds the default path, so a first packet on that
// path goes out without any path change.
struct TncStation {
  TestStation ts{{2024, 6, 15, 12, 0, 0}};
  FakeTnc* tnc = nullptr;
  explicit TncStation(platform::CivilTime start = {2024, 6, 15, 12, 0, 0}) : ts(start) {
    auto& st = ts.st();
    BuildOwnRecords(st, "KB1ABC-9");
    auto port = std::make_unique<FakeTnc>(ts.clock());
    // The platform takes ownership below and leaves the unique_ptr empty, so the raw pointer has
    // to be fetched before the move.
    tnc = port.get();
    ts.plat().SetPort(1, std::move(port));
    tnc->Open("mem", 9600, 2048);
    st.core.tncCom = 1;
    st.tx.UnCmd = "UN ZOVA";
    // PathSync compares the wanted path with TncPath. Starting them equal keeps a Ctrl-C and a
    // "UN" command out of tests that don't ask for a new path.
    st.tx.TncPath = st.tx.UnPath;
  }
  Station& st() { return ts.st(); }
  // Queues a reply key by key and ends it with Enter. It must run before the command under test,
  // which reads its answers before it returns.
  void Type(const std::string& reply) {
    for (char c : reply) ts.plat().TypeAhead(std::string(1, c));
    ts.plat().TypeAhead("\r");
  }
  std::string Screen() { return st().scr().TextDump(); }
};

TEST(SendLine, WritesTheLineAndRepeatsItOnTheOtherPort) {
  struct Case {
    bool twoPort, hf;
    const char* sent;
  } cases[] = {
      {false, false, "Hello\r"},
      {false, true, "Hello\r"},
      {true, false, "Hello\r~aHello\r|a"},
      {true, true, "Hello\r|aHello\r~a"},
  };
  // With two ports the line is followed by a switch, the same line again and the opposite switch,
  // so output ends on the port it began on. The HF setting only swaps the two switches.
  for (const auto& c : cases) {
    TncStation s;
    auto& st = s.st();
    st.mode.twoPort = c.twoPort;
    st.mode.HfBand = c.hf;
    SendLine(st, "Hello");
    EXPECT_EQ(s.tnc->TakeWritten(), c.sent) << c.twoPort << c.hf;
    // PathSync measures its five seconds from this stamp, so every line sent has to renew it.
    EXPECT_DOUBLE_EQ(st.tx.LastSend, st.Timer());
  }
}

TEST(PathSync, WaitsFiveSecondsAfterTheLastLineThenReloadsThePath) {
  struct Case {
    const char* name;
    platform::CivilTime start;
    double sentAgo;  // seconds between the last line and PathSync
  } cases[] = {
      {"just sent", {2024, 6, 15, 12, 0, 0}, 0},
      {"two seconds ago", {2024, 6, 15, 12, 0, 0}, 2},
      {"long ago", {2024, 6, 15, 12, 0, 0}, 30},
      {"across midnight", {2024, 6, 15, 23, 59, 58}, 3},
  };
  for (const auto& c : cases) {
    TncStation s(c.start);
    auto& st = s.st();
    SendLine(st, "first");
    double sentAt = s.tnc->writes.back().at;
    s.ts.clock().Advance(c.sentAgo);
    st.tx.WantPath = " VIA WIDE";
    PathSync(st);
    // The fixed indexes below rely on this order: the line, Ctrl-C, the path command, "conv".
    ASSERT_GE(s.tnc->writes.size(), 4u) << c.name;
    const auto& ctrlC = s.tnc->writes[1];
    EXPECT_EQ(ctrlC.text, "\x03") << c.name;
    double gap = ctrlC.at - sentAt;
    // The timer counts seconds of the day and wraps at midnight. A line sent at 86398 and a Ctrl-C
    // at 3 give -86395, which becomes 5 once a day is added.
    if (gap < 0) gap += 86400;
    // Time already passed counts towards the guard: after 2 seconds only 3 more are waited, and
    // after 30 none, so the gap stays 30.
    EXPECT_GE(gap, std::max(5.0, c.sentAgo) - 1e-6) << c.name;
    // The upper bound catches a guard that starts a full five seconds afresh, which would give 7
    // in the two-second case.
    EXPECT_LT(gap, std::max(5.0, c.sentAgo) + 0.05) << c.name;
    EXPECT_EQ(s.tnc->writes[2].text, "UN ZOVA VIA WIDE\r") << c.name;
    EXPECT_EQ(s.tnc->writes[3].text, "conv\r") << c.name;
    EXPECT_EQ(st.tx.TncPath, " VIA WIDE") << c.name;
  }
}

TEST(PathSync, SamePathSendsNothingButRedrawsTheFlagLine) {
  TncStation s;
  auto& st = s.st();
  st.tx.WantPath = st.tx.TncPath;
  double t0 = st.Timer();
  PathSync(st);
  EXPECT_EQ(s.tnc->TakeWritten(), "");
  EXPECT_DOUBLE_EQ(st.Timer(), t0) << "no wait when the path is already loaded";
  EXPECT_NE(st.scr().TextRow(st.core.ScrRows - 1).find(" XMT "), std::string::npos);
  // Without a TNC port transmitting is switched off.
  st.core.tncCom = 0;
  PathSync(st);
  EXPECT_FALSE(st.tx.XmitOn);
  EXPECT_NE(st.scr().TextRow(st.core.ScrRows - 1).find(" xmt "), std::string::npos);
}

TEST(PathSync, TwoPacketsWithDifferentPaths) {
  TncStation s;
  auto& st = s.st();
  SendPacket(st, "one", " VIA RELAY");  // already loaded: goes at once
  SendPacket(st, "two", " VIA WIDE");
  std::string sent = s.tnc->TakeWritten();
  // The first packet needs no path change. The second must wait, enter command mode, load its path
  // and return to converse mode before its text, or "two" would be taken as a command.
  EXPECT_EQ(sent, "one\r\x03UN ZOVA VIA WIDE\rconv\rtwo\r");
  ASSERT_GE(s.tnc->writes.size(), 5u);
  EXPECT_GE(s.tnc->writes[4].at - s.tnc->writes[0].at, 5.0);
}

TEST(TncPath, UnReplyGivesThePath) {
  struct Case {
    const char* reply;
    const char* path;
  } cases[] = {
      {"UNPROTO ZOVA VIA RELAY", " VIA RELAY"},
      {"UNPROTO ZOVA VIA WIDE,RELAY   ", " VIA WIDE,RELAY"},
      {"Unproto ZOVA via wide2-2", " via wide2-2"},
      {"UNPROTO ZOVA", ""},
      {"UNPROTO ZOV VIA X", " VIA X"},              // VIA at 13
      {"UNPROTO ZO VIA X", ""},                     // at 12: too early
      {"UNPROTO ABCDEFGHIJK VIA X", " VIA X"},      // at 21
      {"UNPROTO ABCDEFGHIJKL VIA X", ""},           // at 22: too late
      {"VIAPROT ZOVA VIA RELAY", " VIA RELAY"},     // the search starts at the 7th character
      {"UNPROTO ZOVA VIA RE\x07LAY", " VIA RELAY"},  // control characters never reach a path
      {"", ""},
  };
  // Positions count from 1. In "UNPROTO ZOV VIA X" the call fills 9 to 11 and VIA starts at 13,
  // the first position accepted; 21 is the last. The result keeps the space before VIA, so it can
  // be appended straight to UnCmd, and loses trailing blanks. Letter case is left as received.
  for (const auto& c : cases) EXPECT_EQ(UnPathFromReply(c.reply), c.path) << c.reply;
}

TEST(TncPath, ReadsTheReplyToUnAfterDroppingPendingInput) {
  struct Case {
    const char* reply;  // what the TNC answers to "UN "
    const char* path;
  } cases[] = {
      {"UNPROTO ZOVA VIA WIDE\r", " VIA WIDE"},
      {"cmd:\rUNPROTO ZOVA VIA WIDE\r", " VIA WIDE"},  // a short first line: the second is read
      {"UNPROTO ZOVA\r", ""},
      {"", ""},  // no answer within the read's time-out
  };
  for (const auto& c : cases) {
    TncStation s;
    auto& st = s.st();
    // Both the port's input and the partly assembled line in rxPend hold old text. Unless both are
    // dropped before the query is written, that text would be read as the TNC's answer.
    s.tnc->Feed("W1AW>APRS:old line\rhalf a li");
    st.rx.rxPend = "left from before";
    s.tnc->unReplies.push_back(c.reply);
    EXPECT_EQ(ReadTncPath(st), c.path) << c.reply;
    // The result also replaces UnPath, so a TNC that gives no answer leaves an empty path, not the
    // previous one.
    EXPECT_EQ(st.tx.UnPath, c.path) << c.reply;
    EXPECT_EQ(s.tnc->TakeWritten(), "UN \r");
  }
}

TEST(SendingIndication, PathWarnings) {
  struct Case {
    bool hf, kam;
    const char* path;
    int row;           // 0 = no warning
    const char* text;  // the first warning line, or the message line
  } cases[] = {
      {true, false, " VIA ECHO", 7, " You have  ECHO  included in your HF path!  Every "},
      {true, false, " VIA RELAY,GATE", 25, " Do you realy need to digipeat on HF?.  This cuts channel capacity in HALF! "},
      {true, false, " VIA GATE", 0, ""},  // GATE before position 10
      {false, false, " VIA WIDE,GATE", 7, " You have GATE included in your VHF path!  Every "},
      {false, true, " VIA WIDE,GATE", 0, ""},  // a KAM only from position 23
      {false, true, " VIA WIDE,RELAY,N1ABC,GATE", 7, " You have GATE included in your VHF path!  Every "},
      {false, false, " VIA ECHO", 0, ""},  // ECHO matters on HF only
      {false, false, " VIA RELAY", 0, ""},
  };
  // Positions count from 1 and include the leading space. GATE is at 6 in " VIA GATE", at 11 in "
  // VIA WIDE,GATE" and at exactly 23 in the long KAM path, the earliest place where a KAM is
  // warned about it.
  for (const auto& c : cases) {
    TncStation s;
    auto& st = s.st();
    st.mode.HfBand = c.hf;
    st.cfg.kamTnc = c.kam;
    st.tx.UnPath = c.path;
    double t0 = st.Timer();
    SendingIndication(st);
    // The stamp is taken before the pause of at least 0.2 seconds, so it marks when the indication
    // appeared, not when the call returned.
    EXPECT_DOUBLE_EQ(st.tx.IndicationAt, t0) << c.path;
    EXPECT_GE(st.Timer() - t0, 0.2 - 1e-9) << c.path;
    EXPECT_EQ(st.scr().TextRow(1).substr(59, 16), " Sending to TNC ") << c.path;
    std::string screen = s.Screen();
    // These phrases must match the screen text letter for letter, spelling included, because the
    // cases without a warning depend on them being absent.
    bool warned = screen.find("You have") != std::string::npos || screen.find("realy need") != std::string::npos;
    if (c.row == 0) {
      EXPECT_FALSE(warned) << c.path;
    } else {
      std::string row = st.scr().TextRow(c.row);
      EXPECT_NE(row.find(c.text), std::string::npos) << c.path << "\n" << screen;
    }
    EXPECT_EQ(s.tnc->TakeWritten(), "") << "the indication writes nothing to the TNC";
  }
  // The VHF GATE warning has seven lines, the ECHO one five.
  TncStation s;
  s.st().tx.UnPath = " VIA WIDE,GATE";
  SendingIndication(s.st());
  // Seven lines starting at row 7 end at row 13.
  EXPECT_NE(s.st().scr().TextRow(13).find(" onto VHF.  The net will choke if VHFers use it. "), std::string::npos);
  ASSERT_FALSE(s.ts.plat().speaker().Played().empty());
  EXPECT_EQ(s.ts.plat().speaker().Played().back().frequency, 3000);
  TncStation quiet;
  quiet.st().cfg.beepsOff = true;
  SendingIndication(quiet.st());
  EXPECT_TRUE(quiet.ts.plat().speaker().Played().empty());
}

TEST(PathCommand, EntersAndReadsBackThePath) {
  struct Case {
    const char* name;
    const char* reply;
    bool mscat;
    const char* sent;
    const char* path;
  } cases[] = {
      {"a path", "WIDE,RELAY", false, "\x03UN \rUN ZOVA VIA WIDE,RELAY\rUN \rconv\r", " VIA WIDE,RELAY"},
      {"none", "NoNe", false, "\x03UN \rUN ZOVA\rUN \rconv\r", ""},
      {"meteor scatter", "WIDE", true, "\x03UN \rUN ZOVA\rUN \rconv\r", ""},
      {"empty", "", false, "\x03UN \rconv\r", " VIA RELAY"},
  };
  // The command shows the current path first, then sets the typed one and asks again, so UnPath
  // holds what the TNC confirms. "None" in any case and meteor scatter mode both send the bare
  // UnCmd. An empty entry skips the setting and the second query, keeping the path from the first
  // reply.
  for (const auto& c : cases) {
    TncStation s;
    auto& st = s.st();
    st.mode.MscatMode = c.mscat;
    // The first reply answers the opening query and the second the read-back. With an empty entry
    // the second stays queued.
    s.tnc->unReplies = {"UNPROTO ZOVA VIA RELAY\r", std::string("UNPROTO ZOVA") +
                                                         (std::string(c.path).empty() ? "" : c.path) + "\r"};
    s.Type(c.reply);
    PathCommand(st);
    EXPECT_EQ(s.tnc->TakeWritten(), c.sent) << c.name;
    EXPECT_EQ(st.tx.UnPath, c.path) << c.name;
    // TncPath has to follow as well, or the next PathSync would load the same path again.
    EXPECT_EQ(st.tx.TncPath, c.path) << c.name;
  }
}

TEST(AltPaths, SaveIntoTheSlotOfTheSameNameElseTheLastFreeOne) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, const char*>> slots;  // slots set before; the rest are free
    const char* reply;
    int slot;  // 0 = not stored
    const char* stored;
  } cases[] = {
      {"all free", {}, "aa via wide,relay", 12, "AA VIA WIDE,RELAY"},
      {"last free", {{12, "BB VIA X"}, {11, "*"}}, "AA VIA N1ABC", 11, "AA VIA N1ABC"},
      {"same name", {{3, "AA VIA OLD"}}, "AA VIA NEW", 3, "AA VIA NEW"},
      {"four characters", {}, "AA V", 0, ""},
      {"all taken", {{1, "C1 X"}, {2, "C2 X"}, {3, "C3 X"}, {4, "C4 X"}, {5, "C5 X"}, {6, "C6 X"},
                     {7, "C7 X"}, {8, "C8 X"}, {9, "C9 X"}, {10, "D1 X"}, {11, "D2 X"}, {12, "D3 X"}},
       "ZZ VIA WIDE", 12, "ZZ VIA WIDE"},
      {"long reply is cut to the slot", {},
       "LL VIA AAAAAA,BBBBBB,CCCCCC,DDDDDD,EEEEEE,FFFFFF,GGGGGG,HHHHHH,IIIIII", 12,
       "LL VIA AAAAAA,BBBBBB,CCCCCC,DDDDDD,EEEEEE,FFFFFF,GGGGGG,HHHHHH,I"},
  };
  // The first two characters, in upper case, are the name. A slot of that name wins, then the
  // highest free one, and with all twelve taken slot 12 is overwritten. Text is cut at 64
  // characters: "LL VIA " takes 7, eight calls with commas 56, which leaves one "I".
  for (const auto& c : cases) {
    TncStation s;
    auto& st = s.st();
    // Slots are numbered from 1 and "*" marks a free one, which leaves 0 for SaveAltPath to report
    // that nothing was stored.
    for (int k = 1; k <= 12; ++k) st.cfg.altPaths[k] = "*";
    for (auto& [k, text] : c.slots) st.cfg.altPaths[k] = text;
    EXPECT_EQ(SaveAltPath(st, c.reply), c.slot) << c.name;
    if (c.slot) {
      EXPECT_EQ(st.cfg.altPaths[c.slot], c.stored) << c.name;
    }
  }
}

TEST(AltPaths, MenuChoosesDeletesListsAndKeepsTheAlternate) {
  TncStation s;
  auto& st = s.st();
  for (int k = 1; k <= 12; ++k) st.cfg.altPaths[k] = "*";
  st.cfg.altPaths[2] = "HF VIA GATE";
  st.cfg.altPaths[5] = "WW VIA WIDE,WIDE";

  // A name: that slot's path is loaded and becomes the default path.
  s.Type("ww");
  DigiPathMenu(st);
  EXPECT_EQ(s.tnc->TakeWritten(), "\x03UN ZOVA VIA WIDE,WIDE\rconv\r");
  EXPECT_EQ(st.tx.UnPath, " VIA WIDE,WIDE");
  EXPECT_EQ(st.tx.TncPath, " VIA WIDE,WIDE");

  // An unknown name changes nothing.
  s.Type("QQ");
  DigiPathMenu(st);
  EXPECT_EQ(s.tnc->TakeWritten(), "");
  EXPECT_EQ(st.tx.UnPath, " VIA WIDE,WIDE");
  EXPECT_NE(s.Screen().find("NO Digipath saved under that name.  Use OPS-DIGI-S to save a Digipath."),
            std::string::npos);

  // Save, then the list page shows it.
  s.Type("s");
  s.Type("nw via n1abc");
  DigiPathMenu(st);
  // Slots 2 and 5 are in use, so the last free one is 12. The list shows slot k on row k + 3, here
  // row 15.
  EXPECT_EQ(st.cfg.altPaths[12], "NW VIA N1ABC");
  EXPECT_EQ(st.pages.Page, Page::DigiPath);
  EXPECT_NE(st.scr().TextRow(2).find(" DIGIPEATER PATHS SAVED "), std::string::npos);
  EXPECT_EQ(st.scr().TextRow(4 + 11).substr(2, 12), "NW VIA N1ABC");

  // Delete frees every slot of the name.
  st.cfg.altPaths[7] = "HF VIA ECHO";
  s.Type("D");
  s.Type("hf");
  DigiPathMenu(st);
  EXPECT_EQ(st.cfg.altPaths[2], "*");
  EXPECT_EQ(st.cfg.altPaths[7], "*");
  EXPECT_EQ(st.cfg.altPaths[5], "WW VIA WIDE,WIDE");

  s.Type("A");
  s.Type("WW");
  DigiPathMenu(st);
  // The name is kept, not its path; AltPath is what turns a name into a path.
  EXPECT_EQ(st.tx.AltBcnPath, "WW");

  bool found = true;
  EXPECT_EQ(AltPath(st, "nw", &found), " VIA N1ABC");
  EXPECT_TRUE(found);
  // HF was deleted above. The flag has to be cleared here, since it still holds true from the
  // lookup before.
  EXPECT_EQ(AltPath(st, "HF", &found), "");
  EXPECT_FALSE(found);
}

TEST(BandSwitch, AdjustsThePath) {
  struct Case {
    bool hf;
    const char* path;
    int band;
    const char* after;
    bool hfAfter, changed;
  } cases[] = {
      {true, "", kBandVhf, " VIA RELAY", false, true},
      {true, " VIA WIDE", kBandVhf, " VIA WIDE", false, false},
      {false, " VIA RELAY", kBandHf, "", true, true},
      {false, " VIA RELAY,WIDE", kBandHf, "", true, true},  // characters 6-10 are RELAY
      {false, " VIA WIDE,RELAY", kBandHf, " VIA WIDE,RELAY", true, false},
  };
  // Going to VHF fills in only an empty path, and going to HF clears only a path whose first
  // digipeater is RELAY. In " VIA WIDE,RELAY" characters 6-10 are "WIDE,", so it stays. The return
  // value reports a changed path, not a changed band.
  for (const auto& c : cases) {
    TncStation s;
    auto& st = s.st();
    st.mode.HfBand = c.hf;
    st.tx.UnPath = c.path;
    EXPECT_EQ(BandSwitch(st, c.band), c.changed) << c.path;
    EXPECT_EQ(st.tx.UnPath, c.after) << c.path;
    EXPECT_EQ(st.mode.HfBand, c.hfAfter) << c.path;
  }
  TncStation s;
  BandSwitch(s.st(), kBand2Port);
  EXPECT_TRUE(s.st().mode.twoPort);
  // Choosing two-port again switches it off, so this choice is a toggle, unlike HF and VHF.
  BandSwitch(s.st(), kBand2Port);
  EXPECT_FALSE(s.st().mode.twoPort);
}

TEST(BandSwitch, MenuReinitialisesTheTncWhenThePathChangesOrForAeaAndKam) {
  struct Case {
    const char* key;
    bool aea;
    const char* path;
    bool init;
  } cases[] = {
      {"H", false, " VIA RELAY", true},   // the path changed
      {"H", false, " VIA WIDE", false},
      {"V", true, " VIA WIDE", true},     // an AEA unit always
      {"2", true, " VIA WIDE", false},
  };
  for (const auto& c : cases) {
    TncStation s;
    auto& st = s.st();
    st.cfg.aeaTnc = c.aea;
    // Set after the constructor copied the default into TncPath, so the two differ until the TNC
    // is initialised. That gives the comparison at the end its meaning.
    st.tx.UnPath = c.path;
    // The menu acts on a single key, so no Enter is queued.
    s.ts.plat().TypeAhead(c.key);
    BandMenu(st);
    std::string sent = s.tnc->TakeWritten();
    // The station's own call in a MYCALL command serves as the sign that the initialisation ran.
    EXPECT_EQ(sent.find("MYCALL KB1ABC-9\r") != std::string::npos, c.init) << c.key << c.path;
    if (c.init) {
      EXPECT_EQ(st.tx.TncPath, st.tx.UnPath);
    }
  }
}

}  // namespace
}  // namespace zova
