// Configuration files are edited by hand and copied between stations: the input is one, read
// as the station reads it at start-up. Whatever it holds, the settings read stay usable (a
// view a map can show, the interval and row rules), and the file written from them reads
// back to the same file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/station.h"
#include "files/config.h"
#include "test_station.h"

using namespace zova;
using namespace zova::files;

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static test::TestStation* ts = new test::TestStation(test::Files::InMemory);
  const std::string text(reinterpret_cast<const char*>(data), size);
  ts->files().Put("CFIG71.ZOV", text);

  Station a(ts->plat());
  if (LoadConfig(a) != 0) return 0;
  const auto& v = a.view;
  Check(v.Range > 0 && v.Range <= 65536 && std::isfinite(v.CenLat) && std::isfinite(v.CenLon));
  Check(a.tx.MaxPer >= 600 && a.tx.MovePer >= 10 && a.cfg.devPeriod >= 1);
  Check(a.core.Rows43Ok == 25 || a.core.Rows43Ok == 43);

  // Saved and read again, the file comes out the same.
  const std::string saved = ConfigText(a);
  ts->files().Put("CFIG71.ZOV", saved);
  Station b(ts->plat());
  Check(LoadConfig(b) == 0);
  Check(ConfigText(b) == saved);
  return 0;
}
