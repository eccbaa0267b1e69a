// Throughput of the whole receive path of a started station, drawing included: the station
// directory filled as a new install has it with the demo's configuration, started on the
// fake clock with the console fonts, its TNC a memory port. Each iteration lays a batch of
// monitored lines into the port, a buffer at a time as a driver delivers them, and runs the
// main loop until every one is received: the
// receive routine, the decoders, the tables, the list maintenance with its drawing (the
// unit on the map, the list line, the bottom line), nothing hooked. On the map page and on
// the list pages.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/startup.h"
#include "core/station.h"
#include "core/tables.h"
#include "platform/font.h"
#include "platform/serial.h"
#include "platform/stationdir.h"
#include "test_station.h"

using namespace zova;

namespace {

// Stations around the demo's map centre (38.5 N, 97.5 W): moving cars and fixed sites
// reporting positions, beacons, objects, messages, queries, lines for other networks and
// broken lines, in the proportions of a busy channel.
std::string Batch(int round) {
  std::string out;
  for (int i = 0; i < 60; ++i) {
    const std::string call = "N" + std::to_string(i % 10) + "ST" + static_cast<char>('A' + i % 26);
    const int lat = 3700 + (i * 37 + round) % 300, lon = 9600 + (i * 53 + round * 3) % 300;
    const std::string pos = std::to_string(lat) + ".50N/0" + std::to_string(lon) + ".75W";
    out += call + ">ZOVA,RELAY*:Beacon text of station " + std::to_string(i % 7) + "\r";
    out += call + ">ZOVA,WIDE2-1:@231234z" + pos + ">088/036 moving " + std::to_string(round * 60 + i) + "\r";
    out += call + ">ZOVA:!" + pos + "-fixed site " + std::to_string(round % 5) + "\r";
    out += call + ">ZOVA:OBJECT" + std::to_string(i % 4) + "  *231234z" + pos + "-obj\r";
    out += call + ">ZOVA:W1AW     :Hello there{" + std::to_string(i % 9 + 1) + "\r";
    out += call + ">APRS,WIDE1-1:not for this network\r";
    out += call + ">ZOVA:?ZOVA?\r";
    out += "XY>BAD:short source\r";
  }
  return out;
}
constexpr int kBatchLines = 60 * 8;

// A started station: the demo's station directory, fonts, a TNC on a memory port.
class StartedStation {
 public:
  StartedStation() {
    std::string msg;
    ok_ = platform::StationDir::FillFrom(ts_.dir(), std::string(ZOVA_SOURCE_DIR) + "/data", &msg);
    std::filesystem::copy_file(std::string(ZOVA_SOURCE_DIR) + "/demo/CFIG71.ZOV", ts_.dir() / "CFIG71.ZOV",
                               std::filesystem::copy_options::overwrite_existing);
    auto port = std::make_unique<platform::MemoryPort>();
    tnc_ = port.get();
    ts_.plat().SetPort(1, std::move(port));
    ts_.plat().screen.SetFonts(platform::Font::LoadConsoleFont(14, &msg), platform::Font::LoadConsoleFont(8, &msg));
    ok_ = ok_ && app::StartUp(st(), {}) && st().core.tncCom == 1;
    tnc_->TakeWritten();
  }
  bool ok() const { return ok_; }
  Station& st() { return ts_.st(); }
  // Types a key and lets the main loop take it.
  void Key(const std::string& k) {
    ts_.plat().TypeAhead(k);
    while (ts_.plat().KeyWaiting()) app::MainLoopPass(st());
  }
  // Lays the lines into the port as its driver would, a buffer at a time, and runs the main
  // loop until all are received.
  void Receive(const std::string& lines) {
    for (size_t at = 0; at < lines.size();) {
      size_t end = lines.rfind('\r', std::min(lines.size(), at + 2000) - 1);
      end = end == std::string::npos || end < at ? std::min(lines.size(), at + 2000) : end + 1;
      tnc_->Feed(std::string_view(lines).substr(at, end - at));
      at = end;
      while (tnc_->Waiting() > 0 || st().rx.rxPend.find('\r') != std::string::npos) app::MainLoopPass(st());
    }
    tnc_->TakeWritten();  // what the station sent (answers to queries, acks) is not kept
  }

 private:
  test::TestStation ts_;
  platform::MemoryPort* tnc_ = nullptr;
  bool ok_ = false;
};

void BM_StationReceives(benchmark::State& state) {
  static const char* kPages[] = {" ", "L", "P", "H", "V"};
  static const char* kNames[] = {"map page", "LATEST page", "POSITS page", "HEARD LOG page", "VIEW page"};
  StartedStation s;
  if (!s.ok()) {
    state.SkipWithError("the station did not start");
    return;
  }
  s.Key(kPages[state.range(0)]);
  std::vector<std::string> batches;
  for (int r = 0; r < 16; ++r) batches.push_back(Batch(r));
  s.Receive(batches[0]);  // the stations are known from here on
  size_t i = 0;
  for (auto _ : state) {
    s.Receive(batches[i]);
    if (++i == batches.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations() * kBatchLines);
  state.SetLabel(std::string(kNames[state.range(0)]) + ", page " + std::string(PageName(s.st().pages.Page)));
}
BENCHMARK(BM_StationReceives)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace
