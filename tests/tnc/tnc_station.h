// A station with a TNC on a memory port and the TAPR command file in its SYSTEM folder.
#pragma once
#include <gtest/gtest.h>

#include <fstream>

#include "core/station.h"
#include "core/tables.h"
#include "platform/serial.h"
#include "test_station.h"
#include "tnc/ports.h"
#include "tnc/terminals.h"
#include "tnc/tncinit.h"

namespace zova::test {

using namespace zova::tnc;

using test::TestStation;

struct TncStation {
  TestStation ts;
  platform::MemoryPort* tnc = nullptr;
  TncStation() {
    auto& st = ts.st();
    BuildOwnRecords(st, "KB1ABC-9");
    tnc = ts.AttachTnc();
    std::filesystem::create_directories(ts.dir() / "system");
    std::ofstream(ts.dir() / "system" / "INITTAPR.TNC", std::ios::binary)
        << "* monitor everything\r\nMONITOR ON\r\n\r\n*HEADERLN off\r\nECHO OFF\r\n";
  }
  Station& st() { return ts.st(); }
};

}  // namespace zova::test
