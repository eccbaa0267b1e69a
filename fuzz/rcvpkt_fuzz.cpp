// Whatever the radio delivers goes through the receive routine: the input is what the TNC
// port receives. Its first byte switches on filters and modes, so that their branches are
// reached too. The station lives across inputs, as a running station does, so the tables
// fill, overflow and shift.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/startup.h"
#include "core/station.h"
#include "core/tables.h"
#include "files/config.h"
#include "platform/serial.h"
#include "receive/receive.h"
#include "test_station.h"

using namespace zova;
using namespace zova::files;
using namespace zova::receive;
using namespace zova::app;

namespace {

struct Fixture {
  test::TestStation ts;
  platform::MemoryPort* tnc = nullptr;
  Fixture() {
    auto& st = ts.st();
    BuildOwnRecords(st, "KB1ABC-9");
    OpenHourSlot(st, 12);
    tnc = ts.AttachTnc();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture* f = new Fixture;
  auto& st = f->ts.st();
  if (size == 0) return 0;
  uint8_t flags = data[0];
  st.mode.directFilter = flags & 1;
  st.mode.GridMode = flags & 2;
  st.cfg.otherBcns = flags & 4;
  st.mode.DxMode = flags & 8;
  st.cfg.aeaTnc = flags & 16;
  st.mode.junk = flags & 32;
  st.mode.SpaceMode = flags & 64;
  st.pages.Page = (flags & 128) ? Page::View : Page::Latest;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  // In pieces the port's buffer holds, as they would arrive.
  for (size_t at = 0; at < text.size(); at += 1024) {
    f->tnc->Feed(text.substr(at, 1024));
    RxLoop(st);
  }
  // And once more as a single line handed straight to the routine.
  DoRcvPkt(st, text.substr(0, 300));
  f->ts.clock().Advance(61);
  UpdateStamps(st);
  return 0;
}
