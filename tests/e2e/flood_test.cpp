// A flood: 100,000 monitored lines written to the TNC as fast as the pseudo-terminal takes
// them, the station on its map page with the track histories on. Every line is received
// and counted (the VIEW page ends with the last one, the HEARD LOG counts every station's
// packets, and the track histories hold every position report, each with its own number),
// the beacon sent by hand goes out while the flood is still coming, and the figures of the
// run are printed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <regex>
#include <set>
#include <sstream>

#include "e2e/process.h"

namespace zova::e2e {
namespace {

constexpr int kLines = 100000, kStations = 50;
const std::string kBeacon = "conv\tN0DEMO>ZOVA,RELAY:@010000/ZOVA demo: the radio here is tncsim";

// Line n: station n % 50 reports a position near the demo's map centre with the line's
// number in its comment (a new comment is a move: every report goes to the track memory).
std::string FloodLine(int n) {
  char line[96];
  std::snprintf(line, sizeof line, "N%02dFLD>ZOVA,RELAY*:!%04d.%02dN/%05d.%02dW-flood line %06d", n % kStations,
                3700 + (n * 7) % 300, n % 100, 9600 + (n * 13) % 300, (n / 7) % 100, n);
  return line;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(Flood, EveryLineIsReceivedAndTheBeaconGoesOutDuringIt) {
  TempDir tmp;
  LiveStation s(tmp);
  ASSERT_EQ(s.Start(), "");
  // The track histories on (CONTROLS, Log); the first beacon gone, so that the one that
  // follows is the one sent during the flood.
  const std::string shown = s.Text("log.txt", "key C\nkey L\n");
  ASSERT_NE(shown.find("| LOG "), std::string::npos) << shown;
  ASSERT_TRUE(WaitUntil([&] { return Count(s.LogText(), kBeacon) >= 1; }, 150)) << s.LogText();
  const int beaconsBefore = Count(s.LogText(), kBeacon);

  // The flood, through tncsim's standard input, which takes it only as fast as the station
  // reads: the writer here is held back by the station. A fifth of the way in, the beacon
  // is sent by hand (XMT, Beacon); the lines written by the time it is in the TNC's log
  // tell how far the flood had come.
  const auto started = std::chrono::steady_clock::now();
  const double cpuBefore = s.zova().CpuSeconds();
  int beaconAt = -1;
  for (int n = 0; n < kLines;) {
    std::string chunk;
    for (int k = 0; k < 1000; ++k) chunk += FloodLine(n++) + "\n";
    s.tnc().Send(chunk);
    if (n == kLines / 5) s.zova().Send("key X\nkey B\n");
    if (beaconAt < 0 && Count(s.LogText(), kBeacon) > beaconsBefore) beaconAt = n;
  }
  // The station has received the last line when the VIEW page shows it in its ring of the
  // last lines (shown anew at each V).
  std::string view;
  auto done = [&] { return view.find(FloodLine(kLines - 1).substr(0, 78)) != std::string::npos; };
  for (int i = 0; i < 300 && !done(); ++i) {
    if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    view = s.Text("view" + std::to_string(i) + ".txt", "key V\n");
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const double cpu = s.zova().CpuSeconds() - cpuBefore;
  ASSERT_TRUE(done()) << view;
  if (beaconAt < 0 && Count(s.LogText(), kBeacon) > beaconsBefore) beaconAt = kLines;
  std::printf("flood: %d lines in %.2f s (%.0f lines/s), station CPU %.2f s (%.0f lines per CPU second); "
              "the beacon was in the TNC's log when %d lines were written\n",
              kLines, seconds, kLines / seconds, cpu, kLines / cpu, beaconAt);

  // The beacon went out while the flood was coming: before the writer had given tncsim
  // the last tenth (what was written but not yet received is far less than that).
  ASSERT_GT(beaconAt, 0) << "no beacon\n" << s.LogText();
  EXPECT_LE(beaconAt, kLines * 9 / 10) << "the beacon waited for the flood to end";

  // The VIEW page ends with the flood's last lines, in order.
  std::vector<std::string> viewRows;
  std::istringstream in(view);
  for (std::string l; std::getline(in, l);)
    if (l.find("flood line") != std::string::npos) viewRows.push_back(l);
  ASSERT_GE(viewRows.size(), 3u) << view;
  for (size_t k = 0; k < 3; ++k)
    EXPECT_NE(view.find(FloodLine(kLines - 1 - int(k)).substr(0, 78)), std::string::npos) << k << "\n" << view;

  // The HEARD LOG: every flood station, its count of this hour at the most it shows (each
  // sent 2000).
  std::string heard = s.Text("heard0.txt", "key H\n");
  for (int page = 1; page < 4; ++page) heard += s.Text("heard" + std::to_string(page) + ".txt", "key PGDN\n");
  for (int st = 0; st < kStations; ++st) {
    char call[16];
    std::snprintf(call, sizeof call, "N%02dFLD", st);
    const size_t at = heard.find(call);
    ASSERT_NE(at, std::string::npos) << call << "\n" << heard;
    const std::string row = heard.substr(at, heard.find('\n', at) - at);
    EXPECT_NE(row.find("99"), std::string::npos) << row;
  }

  // The track histories: what the memory holds is written with a save (FILE, Save); then
  // every report is in them, each number once at least.
  s.zova().Send("key F\nkey S\ntype FLOOD\n");
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(s.dir() / "BAKS" / "FLOOD.BK"); }, 60)) << s.zova().Output();
  std::set<int> seen;
  const std::regex number("flood line ([0-9]{6})");
  auto collect = [&] {
    seen.clear();
    for (const auto& e : std::filesystem::directory_iterator(s.dir() / "HSTS")) {
      if (e.path().extension() != ".HST") continue;
      const std::string text = ReadFile(e.path());
      for (std::sregex_iterator it(text.begin(), text.end(), number), end; it != end; ++it)
        seen.insert(std::stoi((*it)[1].str()));
    }
    return static_cast<int>(seen.size()) == kLines;
  };
  ASSERT_TRUE(WaitUntil(collect, 30)) << seen.size() << " of " << kLines << " reports in the track histories";
  EXPECT_EQ(*seen.begin(), 0);
  EXPECT_EQ(*seen.rbegin(), kLines - 1);
  EXPECT_EQ(s.End(), 0) << s.zova().Output();
}

}  // namespace
}  // namespace zova::e2e
