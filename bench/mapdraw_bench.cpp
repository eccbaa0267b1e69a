// A full redraw of the map page with a map that fills its slot: 3000 vector records in line
// strings of every class of colour and 200 labels, drawn on the headless canvas (clear,
// labels, vectors, frame, borders pass), with and without 78 stations on it (symbols,
// course lines, labels). Also the reading of such a map file into a slot, in both forms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/station.h"
#include "geo/projection.h"
#include "maps/maps.h"
#include "test_station.h"

using namespace zova;
using namespace zova::geo;
using namespace zova::maps;

namespace {

// 100 line strings of 29 points each, colours cycling through the classes; 200 labels.
std::string FullMap(bool compressed) {
  std::ostringstream o;
  o << "39\n98\n50\n0\n0\n0\n0\n" << (compressed ? "Compressed\n" : "Plain\n");
  const int colours[] = {11, 3, 6, 12, 4, 7, 8, 14, 10, 15};
  int records = 0;
  for (int s = 0; records < MapTable::kMaxRecords; ++s) {
    o << " 0,0\n" << colours[s % 10] << "\n";
    ++records;
    for (int p = 0; p < 29 && records < MapTable::kMaxRecords; ++p, ++records) {
      int a = static_cast<int>(std::lround(900 * std::sin(s * 0.7 + p * 0.05)));
      int b = static_cast<int>(std::lround(400 * std::cos(s * 1.3 + p * 0.07)));
      if (a == 0) a = 1;
      if (!compressed) {
        o << a << "," << b << "\n";
        continue;
      }
      // The three characters of a record never include a line end.
      std::string rec;
      for (;; ++a, b += 8) {
        int ha = a + 432, hb = b + 216;
        rec = {static_cast<char>(ha / 16), static_cast<char>(hb / 8), static_cast<char>(27 + 8 * (ha % 16) + hb % 8)};
        if (rec.find_first_of("\r\n") == std::string::npos && a != 0) break;
      }
      o << rec << "\n";
    }
  }
  o << " 0,-1\n";
  for (int i = 0; i < MapTable::kMaxLabels; ++i)
    o << "TOWN" << i << ", " << 39 + (i % 20 - 10) * 0.3 << ", " << 98 + (i / 20 - 5) * 0.8 << ", 8192\n";
  return o.str();
}

// 78 stations spread over the view: fixed sites, moving cars with course and speed, objects.
void AddUnits(Station& st) {
  const char symbols[] = {'-', '>', 'k', '_', '#', 'h', '!', 'O'};
  for (int i = 1; i <= 78; ++i) {
    char call[11];
    std::snprintf(call, sizeof call, "N%dUNIT%-4d", i % 10, i);
    AddP(st, Call10(call));
    char rec[81];
    int latMin = 3700 + (i % 13) * 25, lonMin = 9500 + (i / 13) * 70;
    std::snprintf(rec, sizeof rec, "%-10s%s %c231234z%04d.00N/%05d.00W%c%03d/%03d station %d", call,
                  st.tbl.Stamp.c_str(), i % 5 == 0 ? '*' : '@', latMin, lonMin, symbols[i % 8], (i * 37) % 360,
                  i % 60, i);
    st.tbl.PList[st.tbl.PIdx] = rec;
  }
}

void BM_MapRedraw(benchmark::State& state) {
  test::TestStation ts;
  auto& st = ts.st();
  if (state.range(0)) AddUnits(st);
  std::filesystem::create_directories(ts.dir() / "MAPS");
  std::ofstream(ts.dir() / "MAPS" / "FULL.MAP") << FullMap(false);
  std::ofstream(ts.dir() / "MAPLIST.USA") << "39\n98\n512\n0\n* BEGIN *\nFULL.MAP, 39, 98, 8192\n";
  SetViewGeometry(st);
  MapReadList(st, MapListRead::StartNoView);
  MapRedraw(st);
  if (st.map.slot[st.map.CurSlot].points != MapTable::kMaxRecords) state.SkipWithError("map not loaded");
  for (auto _ : state) MapRedraw(st);
  state.SetItemsProcessed(state.iterations() * MapTable::kMaxRecords);
  state.SetLabel(state.range(0) ? "78 units" : "no units");
}
BENCHMARK(BM_MapRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ReadMapFile(benchmark::State& state) {
  const std::string text = FullMap(state.range(0) != 0);
  auto slot = std::make_unique<MapTable::Slot>();
  for (auto _ : state) benchmark::DoNotOptimize(ReadMapFile(text, 1, *slot));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadMapFile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Loading such a map from the station directory on disk into a slot: the file read and the
// parse, as the map page does when it needs a map it does not hold.
void BM_MapLoad(benchmark::State& state) {
  test::TestStation ts;
  auto& st = ts.st();
  const std::string text = FullMap(state.range(0) != 0);
  std::filesystem::create_directories(ts.dir() / "MAPS");
  std::ofstream(ts.dir() / "MAPS" / "FULL.MAP", std::ios::binary) << text;
  std::ofstream(ts.dir() / "MAPLIST.USA") << "39\n98\n512\n0\n* BEGIN *\nFULL.MAP, 39, 98, 8192\n";
  SetViewGeometry(st);
  MapReadList(st, MapListRead::StartNoView);
  for (auto _ : state) {
    st.map.NextSlot = 0;
    benchmark::DoNotOptimize(MapLoad(st, 1));
  }
  state.counters["points"] = st.map.slot[0].points;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_MapLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
