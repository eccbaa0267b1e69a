// The window path per received line: a started station (the map page of data/ on view) in a
// real SDL window, on an Xvfb screen of its own when there is no display (on SDL's offscreen
// driver when there is no Xvfb either; the context line "window" says which). Each line
// goes through the receive routine, and the window is presented as the main loop does after
// each pass: at most 60 frames a second, each with only what changed. CPU time is the whole
// process's (all its threads); the X server's work is not in it.
//   BM_WindowLines      lines as fast as they come; the frames go out at 60 a second
//   BM_WindowLineFrame  a line and then its own frame: what a line costs on a quiet channel
// ZOVA_SDL_RENDERER=1 (with SDL_RENDER_DRIVER=software, say) measures the renderer path.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/startup.h"
#include "core/station.h"
#include "core/tables.h"
#include "files/config.h"
#include "platform/font.h"
#include "platform/platform.h"
#include "receive/receive.h"
#include "test_station.h"
#include "xvfb.h"

using namespace zova;

namespace {

test::Xvfb xvfb;

// Where the window goes: DISPLAY, our own Xvfb, or the offscreen driver.
std::string ChooseScreen() {
  if (const char* d = std::getenv("DISPLAY"); d && *d) return std::string("the display ") + d;
  if (xvfb.Start("1920x1080x24").empty()) {
    setenv("DISPLAY", xvfb.Name().c_str(), 1);
    return "Xvfb " + xvfb.Name() + " (1920x1080)";
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  return "SDL's offscreen driver (no X server)";
}

// Position reports of 60 stations around the map's middle, each line numbered.
std::vector<std::string> Lines() {
  std::vector<std::string> v;
  for (int i = 1; i <= 600; ++i) {
    const int s = i % 60;
    char line[96];
    std::snprintf(line, sizeof line, "K%dZ%c>APRS,WIDE1*:!%07.2fN/%08.2fW>-#%d\r", s % 10, 'A' + s / 10,
                  3820 + (s % 10) * 3 + (i % 7) * 0.05, 9600 + (s / 10) * 5 + (i % 5) * 0.05, i);
    v.push_back(line);
  }
  return v;
}

// A station started from data/ with a configuration of its own, in a window, its TNC port a
// memory port the benchmark feeds.
class WindowStation {
 public:
  WindowStation() {
    std::string msg;
    auto display = platform::MakeSdlDisplay(&msg);
    if (!display) {
      error_ = msg;
      return;
    }
    display_ = display.get();
    platform::StationDir::FillFrom(ts_.dir(), std::string(ZOVA_SOURCE_DIR) + "/data", &msg);
    plat_ = std::make_unique<platform::Platform>(std::make_unique<platform::FakeClock>(platform::CivilTime{2024, 6, 15, 12, 0, 0}),
                                                 std::make_unique<platform::Speaker>(), ts_.dir(), std::move(display));
    plat_->screen.SetFonts(platform::Font::LoadConsoleFont(14, &msg), platform::Font::LoadConsoleFont(8, &msg));
    st_ = std::make_unique<Station>(*plat_);
    st_->cfg.tncPort = "NONE";
    st_->cfg.tncPortOn = false;
    BuildOwnRecords(*st_, "N0DEMO");
    files::WriteConfig(*st_);
    if (!app::StartUp(*st_, {})) {
      error_ = "the station did not start";
      return;
    }
    auto port = std::make_unique<platform::MemoryPort>();
    tnc_ = port.get();
    plat_->SetPort(1, std::move(port));
    tnc_->Open("mem", 9600, 1 << 20);
    st_->core.tncCom = 1;
    plat_->Present();
  }
  const std::string& error() const { return error_; }
  Station& st() { return *st_; }
  platform::Display& display() { return *display_; }
  void Hear(const std::string& line) {
    tnc_->Feed(line);
    receive::RxLoop(*st_);
  }

 private:
  test::TestStation ts_;  // its directory
  std::string error_;
  platform::Display* display_ = nullptr;
  std::unique_ptr<platform::Platform> plat_;
  std::unique_ptr<Station> st_;
  platform::MemoryPort* tnc_ = nullptr;
};

void BM_WindowLines(benchmark::State& state) {
  WindowStation ws;
  if (!ws.error().empty()) return state.SkipWithError(ws.error().c_str());
  const auto lines = Lines();
  const uint64_t frames = ws.display().FramesShown();
  const auto start = std::chrono::steady_clock::now();
  size_t i = 0;
  for (auto _ : state) {
    ws.Hear(lines[i]);
    ws.st().plat.Present();
    if (++i == lines.size()) i = 0;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.SetItemsProcessed(state.iterations());
  state.counters["frames/s"] = static_cast<double>(ws.display().FramesShown() - frames) / wall;
}
BENCHMARK(BM_WindowLines)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_WindowLineFrame(benchmark::State& state) {
  WindowStation ws;
  if (!ws.error().empty()) return state.SkipWithError(ws.error().c_str());
  const auto lines = Lines();
  const uint64_t frames = ws.display().FramesShown();
  size_t i = 0;
  for (auto _ : state) {
    ws.Hear(lines[i]);
    ws.st().plat.Present();
    // Its frame, when the one before held it back.
    if (std::isfinite(ws.display().NextFrameIn())) {
      state.PauseTiming();
      std::this_thread::sleep_for(std::chrono::duration<double>(ws.display().NextFrameIn() + 0.0005));
      state.ResumeTiming();
      ws.st().plat.Present();
    }
    if (++i == lines.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["frames/line"] =
      static_cast<double>(ws.display().FramesShown() - frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WindowLineFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::AddCustomContext("window", ChooseScreen());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
