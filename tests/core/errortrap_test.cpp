// The error trap: each code's message, whether it beeps and counts, and how the program
// goes on; the fatal report with its dump, ended by Enter.
#include <gtest/gtest.h>

#include "core/errortrap.h"
#include "core/station.h"
#include "platform/keys.h"
#include "test_station.h"

namespace zova {
namespace {

using test::TestStation;

TEST(ErrorTrap, RecoverableCodesShowTheirMessageAndGoOn) {
  // One row per error code and state. The row and col fields count from 1 and say where the
  // message must begin; inProc and gpsOnPort2 change how code 69 is treated.
  struct Case {
    int code;
    const char* inProc;
    bool gpsOnPort2;
    int row, col;
    const char* shown;  // "" when nothing is printed
    TrapAction action;
    bool beeps;
    int errCount;
  } cases[] = {
      {57, "", false, 1, 52, "  I/O-glitch-", TrapAction::Retry, false, 1},
      {69, "", false, 1, 52, " Comm-buffer-overflow", TrapAction::Retry, false, 1},
      {69, "TNCcomms", false, 1, 52, " Comm-buffer-overflow", TrapAction::Continue, false, 1},
      {69, "", true, 1, 52, "", TrapAction::Retry, false, 1},
      {53, "", false, 25, 1, "BAKS\\X.BK-NotFound", TrapAction::Continue, true, 0},
      {52, "", false, 25, 1, "BAKS\\X.BK-Bad#", TrapAction::Continue, true, 0},
      {64, "", false, 25, 1, "BAKS\\X.BK-BadName", TrapAction::Continue, true, 0},
      {62, "", false, 25, 1, "", TrapAction::Continue, true, 0},
      {76, "", false, 25, 1, "ERROR! Check your ZOVA SUBDIRECTORIES", TrapAction::Continue, true, 0},
  };
  for (const auto& c : cases) {
    // A new station for each case keeps the screen, tones and error count of one case out of the
    // next.
    TestStation ts;
    auto& st = ts.st();
    st.core.ScrRows = 25;
    // The file errors print this name in front of their text, as in BAKS\X.BK-NotFound.
    st.core.FileName = "BAKS\\X.BK";
    st.tbl.InProc = c.inProc;
    st.cfg.gpsPort2 = c.gpsOnPort2;
    EXPECT_EQ(ErrorTrap(st, c.code), c.action) << c.code;
    EXPECT_EQ(st.core.LastErr, c.code);
    EXPECT_EQ(st.core.ErrCount, c.errCount) << c.code;
    std::string row = st.scr().TextRow(c.row).substr(c.col - 1);
    if (*c.shown) {
      // Finding the text at position 0 makes this a prefix test, so whatever follows the message
      // on the row is ignored.
      EXPECT_EQ(row.rfind(c.shown, 0), 0u) << c.code << ": " << row;
    } else {
      // With no message expected, the whole screen must be blank and not just the usual place.
      EXPECT_EQ(st.scr().TextDump().find_first_not_of(" \n"), std::string::npos) << c.code;
    }
    if (c.code == 69 && *c.inProc) {
      EXPECT_EQ(st.tbl.InProc, "") << "cleared for the receive routine";
    }
    auto& tones = ts.plat().speaker().Played();
    if (c.beeps) {
      ASSERT_EQ(tones.size(), 2u) << c.code;
      EXPECT_EQ(tones[0].frequency, 800);
      EXPECT_EQ(tones[1].frequency, 400);
      EXPECT_EQ(tones[0].ticks, 3);
    } else {
      EXPECT_TRUE(tones.empty()) << c.code;
    }
  }
}

// Uses code 53, which beeps with default settings as the table above shows, so the silence comes
// from the switch.
TEST(ErrorTrap, BeepsCanBeSwitchedOff) {
  TestStation ts;
  ts.st().cfg.beepsOff = true;
  ErrorTrap(ts.st(), 53);
  EXPECT_TRUE(ts.plat().speaker().Played().empty());
}

TEST(ErrorTrap, OtherCodesReportTheDumpAndEndAfterEnter) {
  // Code 7 gives advice on memory in place of the variable dump; the other codes give the dump
  // without that advice. Each case therefore also names a text that must be absent.
  struct Case {
    int code;
    const char* mustShow;
    const char* mustNotShow;
  } cases[] = {
      {51, "LM,PM:", "OUT OF MEMORY"},
      {7, "OUT OF MEMORY!  TRY ELIMINATING SOME TSR's...", "LM,PM:"},
      {2, "SYNTAX-error", "OUT OF MEMORY"},
  };
  for (const auto& c : cases) {
    TestStation ts;
    auto& st = ts.st();
    st.core.ScrRows = 25;
    st.tbl.InProc = "PosRpt";
    st.rx.rxLine = "KB1ABC>APRS:!4903.50N/07201.75W-";
    // Both keys are queued before the call because the trap waits for Enter itself. An empty queue
    // afterwards shows that x was read and passed over.
    ts.plat().TypeAhead("x");  // not Enter: the report stays up
    ts.plat().TypeAhead(std::string(1, keys::kEnter));
    EXPECT_EQ(ErrorTrap(st, c.code), TrapAction::End) << c.code;
    EXPECT_FALSE(ts.plat().KeyWaiting()) << "Enter was waited for";
    std::string dump = st.scr().TextDump();
    EXPECT_NE(dump.find(c.mustShow), std::string::npos) << dump;
    EXPECT_EQ(dump.find(c.mustNotShow), std::string::npos) << dump;
    // PrintNum brings its own blanks, so code 51 reads "number  51   Hit" with two blanks before
    // it and three behind.
    EXPECT_NE(dump.find("OOOPS! ERR number " + basic::PrintNum(static_cast<float>(c.code)) +
                        "  Hit ENTER to return to DOS"),
              std::string::npos)
        << dump;
    if (c.code != 7) {
      EXPECT_NE(dump.find("ES$ PosRpt"), std::string::npos) << dump;
      // Compares just the beginning of the received line, so the test does not depend on how much
      // of it is shown.
      EXPECT_NE(dump.find("A$ KB1ABC>APRS:!4903.50N"), std::string::npos) << dump;
    }
  }
}

}  // namespace
}  // namespace zova
