// Map lists and map files are text the operator edits by hand: the input is one of them, as
// the station reads it from its directory. The first byte chooses which file the rest is
// (a map list naming one map, or the map file such a list names) and the view it is drawn
// at: display type, range, tilt, dim, borders display, labels, lock. The station lives
// across inputs, so the four slots fill and are replaced as in a running station.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/station.h"
#include "geo/projection.h"
#include "maps/maps.h"
#include "maps/plot.h"
#include "test_station.h"

using namespace zova;
using namespace zova::geo;
using namespace zova::maps;

namespace {

constexpr const char* kList = "45 , latitude\n77 , longitude\n64 , range\n0 , x\n* BEGIN *\nFUZZ.MAP, 45, 77, 8192\n";
constexpr const char* kMap = "45\n77\n100\n0\n0\n0\n0\nPlain\n 0,0\n15\n-100,-100\n100,100\n 0,-1\nTOWN, 45, 77, 8192\n";

struct Fixture {
  test::TestStation ts{test::Files::InMemory};
  void Write(const std::string& rel, const std::string& text) { ts.files().Put(rel, text); }
};

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture* f = new Fixture;
  auto& st = f->ts.st();
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const bool isMap = flags & 1;
  f->Write("MAPLIST.USA", isMap ? kList : text);
  f->Write("MAPS/FUZZ.MAP", isMap ? text : kMap);

  st.core.Display = (flags & 2) ? "CGA" : "VGA";
  st.core.ScrRows = 25;
  SetViewGeometry(st);
  st.cfg.mapList = "MAPLIST.USA";
  st.map.feat.dim = flags & 4;
  st.map.bordersShown = flags & 4;
  st.view.TiltView = flags & 8;
  st.map.feat.labels = !(flags & 16);
  st.map.LockSlot = (flags & 32) && st.map.everLoaded ? st.map.CurSlot : -1;

  MapReadList(st, MapListRead::StartNoView);
  const float ranges[] = {0.0625f, 2, 64, 8192};
  st.view.Range = ranges[flags >> 6];
  // A slot keeps a map by its name: forget the names so that this input's file is read.
  if (isMap)
    for (auto& sl : st.map.slot) sl.name.clear();
  MapRedraw(st);
  MapBrdrs(st, 0.5f);
  for (const auto& sl : st.map.slot) {
    Check(sl.points >= 0 && sl.points <= MapTable::kMaxRecords);
    Check(sl.labels >= 0 && sl.labels <= MapTable::kMaxLabels);
  }
  Check(st.map.MapCount >= 0 && st.map.MapCount <= MapTable::kListBound);

  // The same text straight through the file reader, in both display scales.
  static MapTable::Slot slot;
  int n = ReadMapFile(text, (flags & 2) ? 0.5714286f : 1, slot);
  Check(n == slot.points && n <= MapTable::kMaxRecords && slot.labels <= MapTable::kMaxLabels);
  return 0;
}
