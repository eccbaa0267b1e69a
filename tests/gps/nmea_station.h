// A station for the NMEA tests: the own station with a TNC on a memory port, and helpers that
// feed sentences the way the receiver and the TNC deliver them.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "core/station.h"
#include "core/tables.h"
#include "decode/decoders.h"
#include "gps/nmea.h"
#include "lists/maintenance.h"
#include "platform/keys.h"
#include "platform/serial.h"
#include "test_station.h"
#include "tnc/ports.h"

namespace zova::test {

using namespace zova::tnc;
using namespace zova::decode;
using namespace zova::lists;
using namespace zova::gps;

using test::TestStation;

// A station whose own GPS talks to it; the fake clock stands at 12:00 on day 15.
struct GpsStation {
  TestStation ts{test::Files::InMemory};
  GpsStation() {
    auto& st = ts.st();
    UpdateStamps(st);
    BuildOwnRecords(st, "N0GPS");
    OpenHourSlot(st, 12);
  }
  Station& st() { return ts.st(); }
  std::string Own10() { return std::string(st().tbl.PList[0].cols(1, 10)); }
  // One line from the own receiver, as the fix reader hands it on.
  void Own(const std::string& sentence) {
    st().tbl.PIdx = 0;
    decode::PosResult r = NmeaSentence(st(), sentence, Own10());
    if (r.accepted()) PositUpdate(st(), r.entry, *r.NewPos);
  }
  // Lets the held record's time run out.
  void Settle() {
    ts.clock().Advance(3);
    NmeaHeldStep(st());
  }
};

inline const char* kGga = "$GPGGA,123456,3859.1234,N,07629.5678,W,1,08,0.9,25.0,M,,,,*hh";
inline const char* kVtg = "$GPVTG,054,T,,M,012,N,022,K";

}  // namespace zova::test
