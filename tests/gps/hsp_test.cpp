// The HSP switch: the shared TNC line goes to the GPS and comes back after its time-out.
#include <gtest/gtest.h>

#include <fstream>

#include "core/station.h"
#include "core/tables.h"
#include "gps/nmea.h"
#include "platform/serial.h"
#include "test_station.h"
#include "tnc/ports.h"
#include "tnc/terminals.h"
#include "tnc/tnc_station.h"
#include "tnc/tncinit.h"

namespace zova {

using namespace zova::tnc;
using namespace zova::gps;

namespace {

using namespace zova::test;

// Takes one station through a full switching cycle by moving the fake clock and calling HspStep,
// reading who holds the line from the modem control value: 3 for the TNC, 2 for the GPS.
TEST(HspStep, SwitchesToTheGpsAndBackAfterTheTimeOut) {
  TncStation s;
  auto& st = s.st();
  st.cfg.devPeriod = 30;
  s.tnc->SetModemControl(3);
  st.core.lastFix = st.Timer() - 31;
  HspStep(st);
  EXPECT_EQ(s.tnc->ModemControl(), 2) << "DTR off: the GPS has the line";
  s.ts.clock().Advance(2.0);
  HspStep(st);
  EXPECT_EQ(s.tnc->ModemControl(), 2) << "still waiting for a fix";
  s.ts.clock().Advance(0.3);
  HspStep(st);
  EXPECT_EQ(s.tnc->ModemControl(), 3) << "no fix in 2.2 s: back to the TNC";
  // This is 31.3 s after the switch away but 29 s after the return, so the 30 s period cannot run
  // from the switch away.
  s.ts.clock().Advance(29);
  HspStep(st);
  EXPECT_EQ(s.tnc->ModemControl(), 3) << "the next switch waits a full period";
  s.ts.clock().Advance(1.5);
  HspStep(st);
  EXPECT_EQ(s.tnc->ModemControl(), 2);
}

}  // namespace
}  // namespace zova
