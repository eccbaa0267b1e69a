// Whatever a weather station, another station's relayed weather line or an NWS file brings:
// the input is what arrives on the second port from a weather station, then each of its lines
// as a raw weather line in a packet and straight to the line reader, as an NWS observation and
// a position file line, and as a weather block for the readout and the alarm test; then the
// whole input as an observation file and as the position file. Its first byte picks the rain
// gauge, the readout units and the alarm limits. The station lives across inputs; its lists
// are cut back after each one.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "core/station.h"
#include "core/tables.h"
#include "lists/maintenance.h"
#include "platform/error.h"
#include "platform/keys.h"
#include "platform/serial.h"
#include "receive/receive.h"
#include "test_station.h"
#include "wx/alarm.h"
#include "wx/nws.h"
#include "wx/station.h"
#include "wx/weather.h"

using namespace zova;

namespace {

constexpr int kBaseP = 3, kBaseL = 2;

struct Fixture {
  test::TestStation ts{test::Files::InMemory};
  platform::MemoryPort* wxPort = nullptr;
  Fixture() {
    auto& st = ts.st();
    UpdateStamps(st);
    BuildOwnRecords(st, "N0WX");
    OpenHourSlot(st, 12);
    auto port = std::make_unique<platform::MemoryPort>();
    wxPort = port.get();
    ts.plat().SetPort(2, std::move(port));
    wxPort->Open("mem", 2400, 1024);
    st.core.port2Com = 2;
    st.cfg.wxStation = true;
    st.view.CenLat = st.view.CurLat = 38.5f;
    st.view.CenLon = st.view.CurLon = 97.5f;
    auto& t = st.tbl;
    AddP(st, Call10("KB0WX"));
    t.PList[1] = "KB0WX     151200 @151200z3845.00N/09740.00W_090/005/T070/U-II(auto)";
    AddP(st, Call10("KSLN"));
    t.PList[2] = "KSLN      151200 *151200/3847.  N/09739.  WW NWS in Salina, KS";
    AddP(st, Call10("KHUT"));
    t.PList[3] = "KHUT      151200 *151200/3804.  N/09752.  WW200/010/T063/D053/B133/NWS data";
    AddL(st, Call10("KB0WX"));
    AddL(st, Call10("KSLN"));
  }
};

void Type(test::TestStation& ts, const std::string& reply) {
  for (char c : reply) ts.plat().TypeAhead(std::string(1, c));
  ts.plat().TypeAhead(std::string(1, keys::kEnter));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture* f = new Fixture;
  auto& st = f->ts.st();
  auto& t = st.tbl;
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  static const int kGauges[] = {0, 10, 100, 99};
  st.cfg.rainRes = kGauges[flags & 3];
  st.wx.WxMetric = flags & 4;
  st.cfg.wxLimits = {(flags & 8) ? 0.0 : 95.0, (flags & 16) ? 200.0 : -99.0, (flags & 32) ? 0.0 : 10.0,
                     (flags & 64) ? 0.0 : 50.0, (flags & 128) ? 0.0 : 120.0, 1024};
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  // The weather station on the second port, in pieces its buffer holds.
  for (size_t at = 0; at < text.size(); at += 1000) {
    f->wxPort->Feed(text.substr(at, 1000));
    st.core.lastDevRead = -1e9;
    try {
      if (std::optional<Rec80> own = wx::WxStationStep(st)) lists::PositUpdate(st, 0, *own);
    } catch (const platform::IoError&) {
      // a full buffer is reported as the port would; the station goes on
    }
    f->wxPort->Read(1 << 20);
  }

  // Line by line through the other readers.
  size_t start = 0;
  for (int n = 0; start < text.size() && n < 40; ++n) {
    size_t end = text.find_first_of("\r\n", start);
    const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? text.size() : end + 1;
    receive::RxResult r = receive::DoRcvPkt(st, "KB0WX>WX:" + line.substr(0, 110));
    if (r.NewPos && r.entry >= 0) lists::PositUpdate(st, r.entry, *r.NewPos);
    if (std::optional<wx::WxUpdate> u = wx::WxRemote(st, line, Call10("KB0WX"))) wx::WxHeard(st, u->entry, u->rec);
    wx::WxLine(st, line, st.cfg.rainRes, (flags & 1) != 0);
    wx::NwsBlock(line);
    wx::ReadNwsSite(line);
    const Rec80 rec(std::string(t.PList[1].cols(1, 43)) + line);
    wx::WxAlarmTest(st, rec);
    wx::WxReadout(rec, st.wx.WxMetric);
    wx::WxHeard(st, 1, rec);
    f->ts.clock().Advance(7);
    UpdateStamps(st);
  }
  wx::WxAlarmSound(st);

  // The whole input as an observation file and as the position file.
  f->ts.files().Put("NWSDATA.TXT", text);
  Type(f->ts, "");
  wx::NwsParse(st);
  f->ts.files().Put("SYSTEM/NWSposns.dat", text);
  wx::NwsLoad(st);
  wx::WxNext(st);

  // Back to the stations the fixture placed, so that every input finds room.
  for (int i = t.PCnt; i > kBaseP; --i) t.PList[i].clear();
  t.PCnt = std::min(t.PCnt, kBaseP);
  t.LCnt = std::min(t.LCnt, kBaseL);
  if (t.AlarmIdx > t.PCnt) t.AlarmIdx = -1;
  t.PIdx = t.LIdx = -1;
  f->ts.plat().speaker().ClearPlayed();
  return 0;
}
