// The map page of the real program with the bundled maps: the map chosen for the view,
// zooming through the nested maps, the tilted view, and the grid overlay from the menus.
#include <gtest/gtest.h>

#include "e2e/process.h"

namespace zova::e2e {
namespace {

// The range of the view, from the scale bar of the bottom row ("|<--512 Statute Mi -->").
std::string RangeShown(const std::string& dump) {
  std::string row = Row(dump, 25);
  auto at = row.find("|<--");
  if (at == std::string::npos) return "";
  std::string r = row.substr(at + 4);
  return r.substr(0, r.find(' '));
}

TEST(MapPage, ChoosesZoomsTiltsAndOverlays) {
  TempDir tmp;
  auto dir = tmp / "station";
  WriteFile(tmp / "fill.txt", "quit\n");
  ASSERT_EQ(RunZova({"--headless", "--dir", dir.string(), "--script", (tmp / "fill.txt").string()}, tmp), 0);
  // The demo's configuration (view 38.5 N, 97.5 W, range 512) without a TNC.
  std::string cfg = ReadFile(std::string(ZOVA_SOURCE_DIR) + "/demo/CFIG71.ZOV");
  cfg.replace(cfg.find("\"COM1:\""), 7, "\"NONE\"");
  WriteFile(dir / "CFIG71.ZOV", cfg);
  std::string script;
  auto text = [&](const std::string& name) { script += "text " + (tmp / name).string() + "\n"; };
  script += "wait 1\n";
  text("start.txt");
  script += "key CTRL-PGUP\nwait 1\n";
  text("out.txt");
  script += "key PGDN\nkey PGDN\nkey PGDN\nwait 1\n";
  text("zoomed.txt");
  script += "key Y\nwait 1\n";
  text("tilted.txt");
  script += "snap " + (tmp / "tilted.png").string() + "\nkey Y\nkey M\nkey P\nkey G\nwait 1\n";
  text("grid.txt");
  script += "quit\n";
  WriteFile(tmp / "maps.txt", script);
  std::string out;
  ASSERT_EQ(RunZova({"--headless", "--dir", dir.string(), "--script", (tmp / "maps.txt").string()}, tmp, &out), 0)
      << out;

  // Range 512 over Kansas: the regional map with its towns.
  std::string start = ReadFile(tmp / "start.txt");
  EXPECT_EQ(RangeShown(start), "512") << start;
  EXPECT_NE(start.find("Wichita"), std::string::npos) << start;
  EXPECT_NE(start.find("Kansas City"), std::string::npos) << start;
  // Ctrl-PgUp zooms out by eight (4096): a larger map, only the big cities named.
  std::string out4096 = ReadFile(tmp / "out.txt");
  EXPECT_EQ(RangeShown(out4096), "4096") << out4096;
  EXPECT_EQ(out4096.find("Wichita"), std::string::npos) << out4096;
  EXPECT_NE(Row(out4096, 1).find("Rng"), std::string::npos) << "the cursor readout\n" << out4096;
  EXPECT_NE(Row(out4096, 1).find("4096 Nmiles"), std::string::npos) << out4096;
  EXPECT_EQ(Row(out4096, 23).rfind("| TNC |", 0), 0u) << "status lines after a zoom\n" << out4096;
  // Three zooms in (back to 512): the regional map again.
  std::string zoomed = ReadFile(tmp / "zoomed.txt");
  EXPECT_EQ(RangeShown(zoomed), "512") << zoomed;
  EXPECT_NE(zoomed.find("Wichita"), std::string::npos) << zoomed;
  // The grid overlay names the cursor's square.
  std::string grid = ReadFile(tmp / "grid.txt");
  EXPECT_NE(Row(grid, 4).find(" Grid-SQ "), std::string::npos) << grid;
  EXPECT_TRUE(std::filesystem::exists(tmp / "tilted.png"));
}

}  // namespace
}  // namespace zova::e2e
