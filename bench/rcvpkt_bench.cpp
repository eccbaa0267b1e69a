// Throughput of the receive routine on a mixed set of monitored lines: new and repeated
// beacons, digipeated packets, positions, objects, messages, queries, malformed lines and
// packets for other networks, each position applied to the P-List as the receive loop does.
// No map drawing: the bottom line is held by a hooked station.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/station.h"
#include "core/tables.h"
#include "decode/decoders.h"
#include "files/config.h"
#include "lists/maintenance.h"
#include "receive/receive.h"
#include "test_station.h"

using namespace zova;
using namespace zova::decode;
using namespace zova::lists;
using namespace zova::files;
using namespace zova::receive;

namespace {

const std::vector<std::string>& MixedLines() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> v;
    for (int i = 0; i < 60; ++i) {
      std::string call = "N" + std::to_string(i % 10) + "ST" + static_cast<char>('A' + i % 26);
      v.push_back(call + ">ZOVA,RELAY*:Beacon text of station " + std::to_string(i % 7));
      v.push_back(call + ">ZOVA,WIDE2-1:@231234z4203.50N/07101.75W>088/036 moving " + std::to_string(i));
      v.push_back(call + ">ZOVA:OBJECT" + std::to_string(i % 4) + "  *231234z4200.00N/07100.00W-obj");
      v.push_back(call + ">ZOVA:W1AW     :Hello there{" + std::to_string(i % 9 + 1));
      v.push_back(call + ">APRS,WIDE1-1:not for this network");
      v.push_back(call + ">ZOVA:?ZOVA?");
      v.push_back("cmd:" + call + ">IDENT:station id");
      v.push_back("XY>BAD:short source");
      v.push_back(call + ">ZOVA");
    }
    return v;
  }();
  return lines;
}

void BM_DoRcvPkt(benchmark::State& state) {
  test::TestStation ts;
  auto& st = ts.st();
  BuildOwnRecords(st, "KB1ABC-9");
  OpenHourSlot(st, 12);
  st.tbl.HookIdx = 0;
  const auto& lines = MixedLines();
  size_t i = 0;
  for (auto _ : state) {
    RxResult r = DoRcvPkt(st, lines[i]);
    if (r.NewPos && r.entry >= 0) PositUpdate(st, r.entry, *r.NewPos);
    if (++i == lines.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DoRcvPkt);

}  // namespace
