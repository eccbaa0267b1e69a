// TNC initialisation: what the TNC receives in each mode, the command file rules, the HF
// alias rule; the terminal session and the clean-up after it.
#include <gtest/gtest.h>

#include <fstream>

#include "core/station.h"
#include "core/tables.h"
#include "platform/serial.h"
#include "test_station.h"
#include "tnc/ports.h"
#include "tnc/terminals.h"
#include "tnc/tnc_station.h"
#include "tnc/tncinit.h"

namespace zova {

using namespace zova::tnc;

namespace {

using namespace zova::test;

// The command file from TncStation has five lines and three of them reach the TNC: MONITOR ON, the
// empty one and ECHO OFF. The whole output is compared, so an extra byte or a changed order fails.
TEST(InitTnc, SendsTheSequenceInOrder) {
  TncStation s;
  InitTnc(s.st());
  EXPECT_EQ(s.tnc->TakeWritten(),
            "\x03\x03\x03"
            "MONITOR ON\r\r"  // the empty line goes as a bare carriage return; "*" lines not at all
            "ECHO OFF\r"
            "UN ZOVA VIA RELAY\r"
            "MYCALL KB1ABC-9\r"
            "MYA RELAY\r"
            "conv\r");
  // The stored command lacks the path: " VIA RELAY" is added only in what is sent.
  EXPECT_EQ(s.st().tx.UnCmd, "UN ZOVA");
}

TEST(InitTnc, ATncWhoseDeviceCameBackIsInitialisedAgain) {
  TncStation s;
  TncReconnectStep(s.st());
  EXPECT_EQ(s.tnc->TakeWritten(), "") << "a port never initialised is left alone";
  InitTnc(s.st());
  // Taking the output also empties the port's record, so the checks below see only what later
  // steps write.
  const std::string init = s.tnc->TakeWritten();
  TncReconnectStep(s.st());
  EXPECT_EQ(s.tnc->TakeWritten(), "") << "the same device: nothing to do";
  // The device vanished and was opened again (a TNC switched off and on, a network TNC
  // restarted): its settings may be gone with it.
  s.tnc->Close();
  s.tnc->Open("mem", 9600, 2048);
  // Reopening the same port object is enough to trigger one full repeat of the sequence; the step
  // after it must send nothing.
  TncReconnectStep(s.st());
  EXPECT_EQ(s.tnc->TakeWritten(), init);
  TncReconnectStep(s.st());
  EXPECT_EQ(s.tnc->TakeWritten(), "");
}

// The two cases that set a pair of flags fix the precedence: AltNet wins over IgnoreMode, and
// GameMode over GridMode.
TEST(InitTnc, ModesChooseTheUnprotoCommand) {
  struct Case {
    const char* name;
    void (*set)(Station&);
    const char* unCmd;
  } cases[] = {
      {"SPCL", [](Station& st) { st.mode.IgnoreMode = true; }, "UN SPCL"},
      {"altNet", [](Station& st) { st.mode.AltNet = true; }, "UN ALTNET"},
      {"altNet over SPCL", [](Station& st) { st.mode.IgnoreMode = st.mode.AltNet = true; }, "UN ALTNET"},
      {"grid", [](Station& st) { st.mode.GridMode = true; }, "UN QTH"},
      {"game over all", [](Station& st) { st.mode.GridMode = st.mode.GameMode = true; }, "UN GAME"},
  };
  for (const auto& c : cases) {
    // A new station for each case keeps the flags of one from leaking into the next.
    TncStation s;
    c.set(s.st());
    InitTnc(s.st());
    EXPECT_NE(s.tnc->TakeWritten().find(std::string(c.unCmd) + " VIA RELAY\r"), std::string::npos) << c.name;
  }
}

TEST(InitTnc, HfBandAliasAndTheOwnComment) {
  struct Case {
    bool aea, twoPort;
    const char* alias;
    const char* expectSent;  // the HF commands, in order
  } cases[] = {
      {false, false, "ECHO", "MAX 1\rAX25 off\rTXD 50\rMYA ECHO\r"},
      {false, true, "ECHO/RELAY", "~a\rMAX 1\rAX25 off\rTXD 50\rMYA ECHO/RELAY\r"},
      {true, false, "ECHO", "HBAUD 300\rVHF off\rMAX 1\rAX25 off\rTXD 50\rMYA ECHO\r"},
  };
  for (const auto& c : cases) {
    TncStation s;
    auto& st = s.st();
    st.mode.HfBand = true;
    st.cfg.aeaTnc = c.aea;
    st.mode.twoPort = c.twoPort;
    // Starts from an alias that no case expects, so the check below proves that InitTnc replaced
    // it.
    st.cfg.DigiAlias = "WIDE";
    // The lower-case "wide" fills columns 45 to 48, the four that must come back as dots.
    st.tbl.PList[0].put(45, "wide WIDE RELAY");
    InitTnc(st);
    std::string sent = s.tnc->TakeWritten();
    // The expected commands are one unbroken string, so nothing may come between them.
    EXPECT_NE(sent.find(c.expectSent), std::string::npos) << c.alias << "\n" << sent;
    EXPECT_EQ(st.cfg.DigiAlias, c.alias);
    EXPECT_EQ(st.tbl.PList[0].cols(45, 48), "....");
  }
  // Without HfBand the same two settings give the VHF counterparts: "|a" instead of "~a", and 1200
  // baud instead of 300.
  TncStation vhf;
  vhf.st().cfg.aeaTnc = true;
  vhf.st().mode.twoPort = true;
  InitTnc(vhf.st());
  EXPECT_NE(vhf.tnc->TakeWritten().find("|a\rHBAUD 1200\rVHF on\rMYA RELAY\r"), std::string::npos);
}

TEST(InitTnc, MissingCommandFileIsReportedAndTheRestIsSent) {
  TncStation s;
  auto& st = s.st();
  st.cfg.aeaTnc = true;  // there is no initAEA.tnc
  InitTnc(st);
  EXPECT_NE(st.scr().TextDump().find("SYSTEM\\initAEA.tnc-NotFound"), std::string::npos);
  EXPECT_NE(s.tnc->TakeWritten().find("MYCALL KB1ABC-9\r"), std::string::npos);
}

TEST(TncSession, PreparationAndCleanUp) {
  TncStation s;
  FlowOn(s.st(), "*** CONNECTED to W1AW");
  // The literal is split after \x03 because F is a hex digit and would be read as part of the
  // escape.
  EXPECT_EQ(s.tnc->TakeWritten(), "\x03" "FLOW on\rBK off\rEcho ON\rK\r");
  EXPECT_EQ(s.st().scr().TextRow(25).substr(0, 35), "****** ZOVA monitoring is disabled.");
  TncCleanUp(s.st());
  EXPECT_EQ(s.tnc->TakeWritten(), "\x03" "Echo OFF\rFLOW off\rMCON off\rD\rCONV\r");
}

TEST(TermTnc, AltXLeavesWithoutTheCleanUpAndTheIdleLimitEndsASession) {
  TncStation s;
  auto& st = s.st();
  // The explicit length 2 is needed because the string starts with a zero byte; "-" is 45, the
  // scan code of X.
  s.ts.plat().TypeAhead(std::string("\0-", 2));  // Alt-X
  TermTnc(st, "T", "Entering CMD: mode...");
  // Exact equality shows that no clean-up commands followed.
  EXPECT_EQ(s.tnc->TakeWritten(), "\x03" "FLOW on\rBK off\rEcho ON\r");
  double t0 = st.Timer();
  // The typed key is used up, so this session can end only by the idle limit, and it does send the
  // clean-up.
  TermTnc(st, "T", "Entering CMD: mode...");
  EXPECT_GE(st.Timer() - t0, 120) << "no key for two minutes ends the session";
  EXPECT_NE(s.tnc->TakeWritten().find("MCON off\rD\rCONV\r"), std::string::npos);
}

}  // namespace
}  // namespace zova
