// The GPS keys: F6 parks the own mobile (its speed reads QRT) and F8 takes a fix now.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "app/keydispatch.h"
#include "app/startup.h"
#include "core/station.h"
#include "core/tables.h"
#include "decode/decoders.h"
#include "files/config.h"
#include "gps/nmea.h"
#include "gps/nmea_station.h"
#include "lists/maintenance.h"
#include "platform/keys.h"
#include "platform/serial.h"
#include "receive/receive.h"
#include "test_station.h"
#include "tnc/ports.h"

namespace zova {

using namespace zova::tnc;
using namespace zova::decode;
using namespace zova::lists;
using namespace zova::gps;
using namespace zova::files;
using namespace zova::receive;
using namespace zova::app;

namespace {

using namespace zova::test;

TEST(Nmea, F6ParksAndF8TakesAFixNow) {
  GpsStation g;
  auto& st = g.st();
  auto f = [](int scan) { return std::string(1, '\0') + static_cast<char>(scan); };
  st.plat.TypeAhead(f(keys::kF6));
  KeyDispatch(st);
  EXPECT_TRUE(st.core.qrt);
  EXPECT_NE(st.scr().TextDump().find("QRT"), std::string::npos);
  st.plat.TypeAhead(f(keys::kF6));
  KeyDispatch(st);
  EXPECT_FALSE(st.core.qrt);

  // A fix was just taken, so the main loop would wait; F8 reads the receiver at once.
  auto port = std::make_unique<platform::MemoryPort>();
  auto* gps = port.get();
  st.plat.SetPort(2, std::move(port));
  gps->Open("mem", 4800, 1024);
  st.core.port2Com = 2;
  st.cfg.gpsPort2 = true;
  st.core.lastFix = st.Timer();
  gps->Feed(std::string(kGga) + "\r\n" + kVtg + "\r\n$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1\r\n");
  st.plat.TypeAhead(f(keys::kF8));
  KeyDispatch(st);
  EXPECT_EQ(st.tbl.PList[0].cols(26, 51), "3859.12N/07629.56W/054/012");
}

}  // namespace
}  // namespace zova
