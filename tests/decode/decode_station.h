// A station for the tests of the decoders that read or register stations: the own records, an
// open hour slot, and a helper that runs a report through the grid branch.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/station.h"
#include "core/tables.h"
#include "decode/decoders.h"
#include "decode/gridsquare.h"
#include "decode/packet.h"
#include "decode/position.h"
#include "geo/geometry.h"
#include "geo/locator.h"
#include "test_station.h"

namespace zova::test {

using namespace zova::geo;
using namespace zova::decode;

using test::TestStation;

// A station with its own callsign, stamped 15th 12:00 ("151200").
struct DecodeStation {
  TestStation ts;
  DecodeStation() {
    auto& s = ts.st();
    UpdateStamps(s);
    BuildOwnRecords(s, "KB1ABC-9");
    OpenHourSlot(s, 12);
  }
  Station& st() { return ts.st(); }
  Tables& t() { return ts.st().tbl; }
  // The grid branch as the receive routine reaches it for a monitored line, with the sender's
  // L-List entry.
  PosResult Grid(const std::string& line) {
    const Packet p = SplitPacket(line, false);
    return GridReport(st(), p, LEntry(t(), p.call10));
  }
};

// A record of exactly 80 columns, as the P-List holds it.
inline std::string Rec(const std::string& text) {
  std::string r = text.substr(0, 80);
  r.resize(80, ' ');
  return r;
}

}  // namespace zova::test
