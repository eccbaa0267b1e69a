// Whatever a GPS receiver, gpsd or another station's NMEA beacon delivers: the input is what
// arrives on the second port, then the same text as the TNC port's own-GPS sentences, as
// raw NMEA in packets, as replay file lines and as an ARNAV burst. Its first byte switches
// the GPS options, so their branches are reached too. The station lives across inputs.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/startup.h"
#include "core/station.h"
#include "core/tables.h"
#include "decode/decoders.h"
#include "files/config.h"
#include "gps/arnav.h"
#include "gps/nmea.h"
#include "gps/nmeaout.h"
#include "lists/maintenance.h"
#include "platform/error.h"
#include "platform/serial.h"
#include "receive/receive.h"
#include "test_station.h"
#include "tnc/ports.h"

using namespace zova;
using namespace zova::tnc;
using namespace zova::decode;
using namespace zova::lists;
using namespace zova::gps;
using namespace zova::files;
using namespace zova::receive;
using namespace zova::app;

namespace {

struct Fixture {
  test::TestStation ts;
  platform::MemoryPort* tnc = nullptr;
  platform::MemoryPort* gps = nullptr;
  Fixture() {
    auto& st = ts.st();
    UpdateStamps(st);
    BuildOwnRecords(st, "KB1ABC-9");
    OpenHourSlot(st, 12);
    tnc = ts.AttachTnc();
    auto port = std::make_unique<platform::MemoryPort>();
    gps = port.get();
    ts.plat().SetPort(2, std::move(port));
    gps->Open("mem", 4800, 1024);
    st.core.port2Com = 2;
    st.cfg.gpsPort2 = true;
    st.cfg.otherDevice = true;
    st.cfg.ownLat = 38.5f;
    st.cfg.ownLon = 97.5f;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture* f = new Fixture;
  auto& st = f->ts.st();
  if (size == 0) return 0;
  uint8_t flags = data[0];
  st.gps.GgaOnly = flags & 1;
  st.gps.PdcMode = flags & 2;
  st.cfg.hsp = flags & 4;
  st.cfg.gpsOnTnc = flags & 8;
  st.core.qrt = flags & 16;
  st.cfg.arnav = flags & 32;
  st.gps.TimeLock = flags & 64;
  st.pages.Page = (flags & 128) ? Page::View : Page::Map;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  // The second port, in pieces its buffer holds.
  for (size_t at = 0; at < text.size(); at += 1000) {
    f->gps->Feed(text.substr(at, 1000));
    st.core.lastFix = -1e9;
    try {
      NmeaFix(st);
    } catch (const platform::IoError&) {
      // a full buffer is reported as the port would; the station goes on
    }
    f->gps->Read(1 << 20);
  }
  // Line by line through the other paths.
  size_t start = 0;
  for (int n = 0; start < text.size() && n < 40; ++n) {
    size_t end = text.find('\r', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? text.size() : end + 1;
    std::string own(OwnCall(st));
    st.tbl.PIdx = 0;
    decode::PosResult fix = NmeaSentence(st, line.substr(0, 200), own);
    if (fix.accepted()) PositUpdate(st, fix.entry, *fix.NewPos);
    receive::RxResult heard = DoRcvPkt(st, "N0CALL>GPSLJ:" + line.substr(0, 110));
    if (heard.NewPos) PositUpdate(st, heard.entry, *heard.NewPos);
    std::string body = "N0CALL>ZOVA:" + line.substr(0, 110);
    GgaBody(body, 12);
    NmeaLine(st, line);
    NmeaOut(st, st.tbl.PCnt);
    f->ts.clock().Advance(1);
    NmeaHeldStep(st);
  }
  if (st.cfg.arnav) {
    std::string line = std::string(OwnCall(st).substr(0, 9)) + ">ZOVA:\x02" + text.substr(0, 60);
    f->tnc->Feed(text.substr(0, 1500));
    try {
      ArnavRead(st, line);
    } catch (const platform::IoError&) {
    }
  }
  f->gps->TakeWritten();
  f->ts.clock().Advance(3);
  NmeaHeldStep(st);
  UpdateStamps(st);
  return 0;
}
