// A station with an ARNAV receiver on the TNC port (a memory port).
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "core/station.h"
#include "core/tables.h"
#include "gps/arnav.h"
#include "platform/serial.h"
#include "test_station.h"

namespace zova::test {

using namespace zova::gps;

using test::TestStation;

struct ArnavStation {
  TestStation ts;
  platform::MemoryPort* tnc = nullptr;
  explicit ArnavStation(char ownSymbol) {
    auto& st = ts.st();
    UpdateStamps(st);
    BuildOwnRecords(st, "N0GPS");
    st.tbl.PList[0].setCol(44, ownSymbol);
    tnc = ts.AttachTnc();
  }
  Station& st() { return ts.st(); }
};

}  // namespace zova::test
