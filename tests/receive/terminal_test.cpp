// A connection reported by the TNC opens the terminal from the receive routine; Escape gives
// the TNC back to monitoring and the station's page comes back.
#include <gtest/gtest.h>

#include <fstream>

#include "core/station.h"
#include "core/tables.h"
#include "files/config.h"
#include "gps/nmea.h"
#include "platform/serial.h"
#include "receive/receive.h"
#include "test_station.h"
#include "tnc/ports.h"
#include "tnc/terminals.h"
#include "tnc/tnc_station.h"
#include "tnc/tncinit.h"

namespace zova {

using namespace zova::tnc;
using namespace zova::gps;
using namespace zova::files;
using namespace zova::receive;

namespace {

using namespace zova::test;

// A connection reported by the TNC opens the terminal: the operator's keys go to the TNC,
// what the TNC says is shown, and Escape gives the TNC back to monitoring.
TEST(TermTnc, ConnectionSessionFromTheReceivePath) {
  TncStation s;
  auto& st = s.st();
  for (const char* k : {"h", "i", "\r", "\x1b"}) s.ts.plat().TypeAhead(k);
  s.tnc->Feed("*** CONNECTED to W1AW\r");
  RxLoop(st);
  std::string sent = s.tnc->TakeWritten();
  EXPECT_EQ(sent, "\x03" "FLOW on\rBK off\rEcho ON\rK\r" "hi\r" "\x03" "Echo OFF\rFLOW off\rMCON off\rD\rCONV\r");
  // The receive routine then shows its tag at the front of the same row.
  EXPECT_NE(st.scr().TextRow(st.core.ScrRows).find("next ZOVA command..."), std::string::npos);
  auto& tones = s.ts.plat().speaker().Played();
  ASSERT_GE(tones.size(), 9u);
  EXPECT_EQ(tones[0].frequency, 200);
  EXPECT_EQ(tones[2].frequency, 1500);
}

}  // namespace
}  // namespace zova
