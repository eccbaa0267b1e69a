// The committed map list and map files, read back with the format's own rules: what a
// fresh install starts with must load into the station's map slots as it is.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "mapgen/map_reader.h"

namespace fs = std::filesystem;

namespace {

fs::path DataDir() { return fs::path(ZOVA_SOURCE_DIR) / "data"; }

maptest::List ReadDataList() {
  std::ifstream in(DataDir() / "MAPLIST.USA", std::ios::binary);
  EXPECT_TRUE(in) << "data/MAPLIST.USA";
  return maptest::ReadList(in);
}

}  // namespace

TEST(MapData, TheListIsOrderedLargeToSmallAndItsDefaultViewShowsTheUnitedStates) {
  auto l = ReadDataList();
  ASSERT_TRUE(l.problems.empty()) << l.problems.front();
  EXPECT_GT(l.line1.find("DEFAULT"), 14u);
  ASSERT_GE(l.maps.size(), 2u);
  EXPECT_LE(l.maps.size(), 168u);  // the station warns from entry 169 on
  std::set<std::string> names;
  for (size_t i = 0; i < l.maps.size(); ++i) {
    const auto& e = l.maps[i];
    EXPECT_TRUE(names.insert(e.name).second) << e.name << " listed twice";
    EXPECT_LE(e.name.size(), 12u);
    EXPECT_NE(e.name[0], '*');
    EXPECT_TRUE(fs::exists(DataDir() / "MAPS" / e.name)) << e.name;
    if (i) {
      EXPECT_GE(l.maps[i - 1].range, e.range) << e.name << " comes after a smaller map";
    }
  }
  // The default view draws the United States, not the fall-back world map.
  double range = std::pow(2.0, std::floor(std::log2(l.range) + 0.000001));
  EXPECT_EQ(range, 2048);
  size_t c = maptest::Choose(l.maps, l.lat, l.lon, range);
  EXPECT_EQ(l.maps[c].name, "USA.MAP");
  // Every map file in the folder is listed.
  for (auto& f : fs::directory_iterator(DataDir() / "MAPS"))
    EXPECT_TRUE(names.count(f.path().filename().string())) << f.path().filename() << " is not listed";
}

TEST(MapData, EveryMapFitsItsSlot) {
  auto l = ReadDataList();
  uintmax_t total = 0;
  const std::set<int> colours = {3, 6, 8, 9, 11};
  for (const auto& e : l.maps) {
    SCOPED_TRACE(e.name);
    fs::path p = DataDir() / "MAPS" / e.name;
    total += fs::file_size(p);
    std::ifstream in(p, std::ios::binary);
    auto m = maptest::ReadMap(in);
    ASSERT_TRUE(m.problems.empty()) << m.problems.front();
    EXPECT_TRUE(m.ended) << "no end marker before the labels";
    EXPECT_GT(m.S, 0);
    EXPECT_LE(m.recs.size() + 1, 3000u);
    EXPECT_LE(m.labels.size(), 200u);
    ASSERT_FALSE(m.recs.empty());
    EXPECT_EQ(m.recs[0].a, 0) << "the vectors start with a pen-up marker";
    // Strings of at least two points in the colour classes, inside the globe.
    for (size_t i = 0; i < m.recs.size(); ++i) {
      const auto& r = m.recs[i];
      if (r.a == 0) {
        ASSERT_TRUE(colours.count(r.b)) << "colour " << r.b << " at record " << i + 1;
        ASSERT_TRUE(i + 2 < m.recs.size() && m.recs[i + 1].a != 0 && m.recs[i + 2].a != 0)
            << "string of fewer than two points at record " << i + 1;
        continue;
      }
      ASSERT_LE(std::abs(r.a), 32767);
      ASSERT_LE(std::abs(r.b), 32767);
      // The plain form stores b x 0.5714 on the 200-line display: still a 16-bit word.
      ASSERT_LE(std::abs(std::lround(r.b * 0.5714286)), 32767);
      double lat = m.originLat - r.b / m.S;
      ASSERT_LE(std::fabs(lat), 90.01) << "record " << i + 1;
    }
    // The map's vectors are drawn at its largest view range (320 / S not above it).
    EXPECT_LE(320 / m.S, e.range / 2) << "S " << m.S;
    for (const auto& lb : m.labels) {
      EXPECT_FALSE(lb.name.empty());
      EXPECT_LE(lb.name.size(), 12u) << lb.name;
      EXPECT_EQ(lb.name.find_first_of("\",\t"), std::string::npos) << lb.name;
      for (unsigned char ch : lb.name) EXPECT_TRUE(ch >= 32 && ch < 127) << lb.name;
      EXPECT_GT(lb.minRange, 0) << lb.name;
      EXPECT_LE(std::fabs(lb.lat), 90) << lb.name;
      EXPECT_LE(std::fabs(lb.lon), 180) << lb.name;
    }
  }
  EXPECT_LT(total, 4u << 20) << "the default set stays a few megabytes";
}
