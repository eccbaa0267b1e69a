// What a DX cluster node and telemetry stations send: each input line goes through the
// cluster parser (spots, announcements, talk, user and location replies, listing lines) of
// a station in DX mode with the prefix table, and serves as a telemetry sample and as the
// four description texts of the TLM page. The first byte picks the band filter, the grid
// reception mode, the Morse frequency option and the map view. The station lives across
// inputs, so its tables fill and overflow.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "core/station.h"
#include "core/tables.h"
#include "dx/cluster.h"
#include "dx/dx_table.h"
#include "dx/prefix.h"
#include "dx/telemetry.h"
#include "test_station.h"

using namespace zova;

namespace {

struct Fixture {
  test::TestStation ts{test::Files::InMemory};
  Fixture() {
    auto& st = ts.st();
    BuildOwnRecords(st, "KB1ABC-9");
    OpenHourSlot(st, 12);
    st.mode.DxMode = true;
    test::InstallDxTable(st);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture* f = new Fixture;
  auto& st = f->ts.st();
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  st.cfg.dxBand = flags & 3;
  st.mode.GridRx = flags & 4;
  st.cfg.morseFreq = flags & 8;
  st.mode.morseOn = flags & 16;
  st.view.CenLat = static_cast<float>(flags & 0x60) - 40;
  st.view.TiltView = flags & 128;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  auto& t = st.tbl;
  for (std::string line; std::getline(in, line);) {
    const dx::DxResult r = dx::DxLine(st, "W0DXC-2   ", line);
    if (r.entry >= 0) t.PList[r.entry] = r.record;
    if (!r.logLine.empty()) AddAll(st, r.logLine);
    dx::DxShow(st, line);
    // The line as a sample and as every kind of description.
    AddAll(st, "N0TLM     151200 " + line);
    dx::TlmTexts texts;
    texts.parm = texts.unit = texts.eqns = texts.bits = line;
    const dx::TlmLayout layout = dx::TlmLayoutOf(texts);
    dx::TlmSampleRow(t.AllBcns[t.AllCnt], layout);
    st.msg.Mail[1 + line.size() % 23] = "N0TLM>N0TLM:" + line;
  }
  dx::DxSort(st);
  // The pages now and then: drawing them costs more than all the parsing.
  if ((flags & 0x0f) == 1) dx::TlmPage(st, flags & 0x10);
  if ((flags & 0x1f) == 0) dx::DxAll(st);  // it reads the table file again
  return 0;
}
