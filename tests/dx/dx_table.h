// The committed callsign-prefix table put into a test station's directory (on disk or in
// memory) as SYSTEM\DXcalls.dat.
#pragma once
#include <fstream>
#include <sstream>
#include <string>

#include "core/station.h"

namespace zova::test {

inline void InstallDxTable(Station& st) {
  std::ifstream in(std::string(ZOVA_SOURCE_DIR) + "/data/SYSTEM/DXcalls.dat", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  st.plat.dir().MakeFolder("SYSTEM");
  st.plat.dir().WriteFile("SYSTEM\\DXcalls.dat", text.str());
}

}  // namespace zova::test
