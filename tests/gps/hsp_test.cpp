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
#include "tnc/tncinit.h"

namespace zova {

using namespace zova::tnc;
using namespace zova::gps;
namespace {

using test::TestStation;

struct TncStation {
  TestStation ts;
  platform::MemoryPort* tnc = nullptr;
  TncStation() {
    auto& st = ts.st();
    st.cfg.myCall = "KB1ABC-9 ";
    BuildOwnRecords(st);
    tnc = ts.AttachTnc();
    std::filesystem::create_directories(ts.dir() / "system");
    std::ofstream(ts.dir() / "system" / "INITTAPR.TNC", std::ios::binary)
        << "* monitor everything\r\nMONITOR ON\r\n\r\n*HEADERLN off\r\nECHO OFF\r\n";
  }
  Station& st() { return ts.st(); }
};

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
  s.ts.clock().Advance(29);
  HspStep(st);
  EXPECT_EQ(s.tnc->ModemControl(), 3) << "the next switch waits a full period";
  s.ts.clock().Advance(1.5);
  HspStep(st);
  EXPECT_EQ(s.tnc->ModemControl(), 2);
}


}  // namespace
}  // namespace zova
