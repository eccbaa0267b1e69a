// Throughput of the KISS port's receive side: KISS frames as a TNC sends them (positions,
// messages and beacons from many stations, with SSIDs, digipeater paths and repeated bits,
// a few escaped bytes) decoded into the monitored lines the station reads, through the TNC-2
// interpreter's monitor format, the way the main loop drains the port.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "link/ax25.h"
#include "link/kiss.h"
#include "link/kissport.h"
#include "platform/clock.h"
#include "platform/serial.h"

using namespace zova;

namespace {

// 400 frames: about 40 KB of KISS, what a busy channel brings in several minutes.
std::string Burst(int& frames) {
  std::string s;
  frames = 0;
  for (int i = 0; i < 100; ++i) {
    std::string call = "N" + std::to_string(i % 10) + "ST" + static_cast<char>('A' + i % 26);
    std::string ssid = "-" + std::to_string(i % 16);
    link::Frame pos{call + ssid, "APRS", {{"DIGI1", true}, {"WIDE2-1", false}},
                    "@231234z4203.50N/07101.75W>088/036 moving " + std::to_string(i)};
    link::Frame msg{call, "ZOVA", {{"RELAY", true}}, ":W1AW     :Hello there{" + std::to_string(i % 9 + 1)};
    link::Frame bcn{call + ssid, "BEACON", {}, "Beacon text of station \xC0\xDB " + std::to_string(i % 7)};
    link::Frame far{call, "APZOVA", {{"K1AB-1", true}, {"K2CD-2", true}, {"WIDE3", true}, {"WIDE2-1", false}},
                    "!4200.00N/07100.00W-far away"};
    for (const auto* f : {&pos, &msg, &bcn, &far}) {
      s += link::KissFrame(0, link::KissCommand::Data, link::EncodeUi(*f));
      ++frames;
    }
  }
  return s;
}

void BM_KissFramesToMonitoredLines(benchmark::State& state) {
  platform::FakeClock clock({2024, 6, 15, 12, 0, 0});
  auto dev = std::make_unique<platform::MemoryPort>();
  auto* device = dev.get();
  link::KissPort port(std::move(dev), clock);
  port.Open("bench", 9600, 2048);
  port.Write("\x03\x03\x03" "ECHO OFF\rAUTOLF OFF\rMYCALL W1AW\rconv\r");
  port.Read(port.Waiting());
  int frames = 0;
  const std::string burst = Burst(frames);
  size_t bytes = 0;
  for (auto _ : state) {
    device->Feed(burst);
    for (int n; (n = port.Waiting()) > 0;) bytes += port.Read(n).size();
  }
  benchmark::DoNotOptimize(bytes);
  if (port.stats().monitored != static_cast<long>(state.iterations()) * frames) state.SkipWithError("frames lost");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * frames);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * burst.size()));
}
BENCHMARK(BM_KissFramesToMonitoredLines)->Unit(benchmark::kMillisecond);

}  // namespace
