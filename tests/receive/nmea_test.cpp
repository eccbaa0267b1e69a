// NMEA through the receive routine: a GPS sharing the TNC port, and raw NMEA in packets stored
// for their sender.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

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

namespace {

using namespace zova::test;

TEST(Nmea, GpsOnTheTncPort) {
  // Through the HSP switch the completed fix hands the line back to the TNC (DTR and RTS)
  // and what the GPS still sends is dropped; with SPM the GPS simply shares the line.
  struct Case {
    bool hsp;
    int wantMcr;
    bool restKept;
  };
  for (const auto& c : {Case{true, 3, false}, Case{false, 2, true}}) {
    GpsStation g;
    auto& st = g.st();
    auto* tnc = g.ts.AttachTnc();
    st.cfg.gpsOnTnc = true;
    st.cfg.hsp = c.hsp;
    tnc->SetModemControl(2);  // DTR off: the GPS talks
    tnc->Feed(std::string(kGga) + "\r" + kVtg + "\r$GPGSV,3,1,11,03,03,111,00\rN0CALL>ZOVA:!3903.00N/09540.80W-\r");
    RxLoop(st);
    EXPECT_EQ(st.tbl.PList[0].cols(26, 51), "3859.12N/07629.56W/054/012") << c.hsp;
    EXPECT_EQ(tnc->ModemControl(), c.wantMcr) << c.hsp;
    EXPECT_EQ(FindP(st, "N0CALL    ") > 0, c.restKept) << c.hsp;
  }
}

TEST(Nmea, RawNmeaInPacketsIsStoredForTheSender) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::string want;  // NOCALL's record from column 18, "" = no entry with a position
  };
  const std::vector<Case> cases = {
      {"GGA in a packet", {"NOCALL>GPSLJ:$GPGGA,123456,3859.1234,N,07629.5678,W,1,08,0.9,25.0,M,,,,*hh"},
       "@151234z3859.12N/07629.56W/GGA/NUL/raw*/good GGA FIX/A=000082"},
      {"GGA body without address", {"NOCALL>ZOVA:123456,3859.1234,N,07629.5678,W,1,08,0.9,25.0,M,,,,"},
       "@151234z3859.12N/07629.56W/GGA/NUL/raw*/good GGA FIX/A=000082"},
      {"VTG on a line of its own",
       {"NOCALL>GPSLJ:$GPGGA,123456,3859.1234,N,07629.5678,W,1,08,0.9,25.0,M,,,,", "$GPVTG,270,T,,M,030,N,056,K"},
       "@151234z3859.12N/07629.56W/270/030/raw*/good GGA FIX/A=000082"},
      {"RMC in a packet", {"NOCALL>GPSLJ:$GPRMC,123456,A,3859.1234,N,07629.5678,W,030,270,150624,,"},
       "@151234z3859.12N/07629.56W/270/030/raw*/good RMC Fix"},
      {"VTG for nobody held", {"NOCALL>GPSLJ:$GPVTG,270,T,,M,030,N,056,K"}, ""},
  };
  for (const auto& c : cases) {
    GpsStation g;
    auto& st = g.st();
    auto* tnc = g.ts.AttachTnc();
    for (const auto& l : c.lines) {
      tnc->Feed(l + "\r");
      RxLoop(st);
      g.ts.clock().Advance(0.3);
    }
    g.Settle();
    int i = FindP(st, "NOCALL    ");
    if (c.want.empty()) {
      EXPECT_TRUE(i < 0 || st.tbl.PList[i].cols(26, 33) == "0000.00N") << c.what;
      continue;
    }
    ASSERT_GT(i, 0) << c.what;
    EXPECT_EQ(std::string(st.tbl.PList[i].trimmed()), "NOCALL    151200 " + c.want) << c.what;
    EXPECT_EQ(st.tbl.PList[0].cols(26, 33), "0000.00N") << c.what << ": the own record is not touched";
  }
}

}  // namespace
}  // namespace zova
