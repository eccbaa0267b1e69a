// Map list and map files, the choice of map, the four slots, vector plotting by class of
// colour, labels, the page frame, borders, the map menus, and damaged files.
#include "maps/maps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/basic.h"
#include "core/station.h"
#include "geo/projection.h"
#include "maps/mapmenus.h"
#include "maps/plot.h"
#include "platform/keys.h"
#include "test_station.h"

namespace zova {

using namespace zova::geo;
using namespace zova::maps;

namespace {

struct Pt {
  int a, b;
};
struct Str {
  int colour;
  std::vector<Pt> pts;
};

// A map file in the plain or the compressed form.
std::string MapText(float lat, float lon, float S, const std::vector<Str>& strings, const std::string& labels = "",
                    bool compressed = false) {
  std::ostringstream o;
  o << lat << " , origin latitude\n" << lon << " , origin longitude\n" << S << " , points per degree\n";
  for (int i = 0; i < 4; ++i) o << "0 , not used\n";
  o << (compressed ? "Compressed vectors\n" : "Plain vectors\n");
  for (const auto& s : strings) {
    o << " 0,0\n" << s.colour << "\n";
    for (const auto& p : s.pts) {
      if (!compressed) {
        o << p.a << "," << p.b << "\n";
        continue;
      }
      int ha = p.a + 432, hb = p.b + 216;
      o << static_cast<char>(ha / 16) << static_cast<char>(hb / 8) << static_cast<char>(27 + 8 * (ha % 16) + hb % 8)
        << "\n";
    }
  }
  o << " 0,-1\n" << labels;
  return o.str();
}

class MapsTest : public ::testing::Test {
 public:
  MapsTest() {
    st().core.ScrRows = 25;
    SetViewGeometry(st());
  }
  Station& st() { return ts_.st(); }
  MapTable& m() { return ts_.st().map; }
  std::string Row(int r) { return st().scr().TextRow(r); }
  std::string At(int r, int col, size_t len) { return Row(r).substr(col - 1, len); }
  int Pixel(int x, int y) { return st().scr().Point(x, y); }

  void Write(const std::string& rel, const std::string& text) {
    auto p = ts_.dir() / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  // A map list with the default view and the given "name, lat, lon, range" lines.
  void WriteList(const std::vector<std::string>& maps, const std::string& head = "39.5 , latitude\n98.5 , lon\n2048 , rng\n0 , x\n") {
    std::string t = head + "free text before the list\n* BEGIN *\n";
    for (const auto& l : maps) t += l + "\n";
    Write("MAPLIST.USA", t);
  }
  void Keys(std::initializer_list<std::string> keys) {
    for (const auto& k : keys) ts_.plat().TypeAhead(k);
  }
  void View(float lat, float lon, float range) {
    st().view.CenLat = lat;
    st().view.CenLon = lon;
    st().view.Range = range;
  }
  // Non-black pixels inside a rectangle.
  int Lit(int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += Pixel(x, y) > 0;
    return n;
  }

  test::TestStation ts_;
};

TEST_F(MapsTest, MapListGivesTheViewTheTableAndViewMemoryOne) {
  WriteList({"*comment   , 1, 2, 3", "BIG.MAP     , 39, 98, 100", "* another", "SMALL.MAP, 38.9, 77.0, 16",
             "* trailing comment"},
            "39.5 , latitude     and so on  DEFAULT view\n98.25 , longitude\n100 , range\n"
            "0 , !ZOVA1<abcdefghijklmnopq\n");
  ASSERT_TRUE(MapReadList(st(), MapListRead::StartNoView));
  EXPECT_EQ(m().MapCount, 2);
  EXPECT_EQ(m().maps[1].name, "BIG.MAP");
  EXPECT_FLOAT_EQ(m().maps[1].rng, 100);
  EXPECT_EQ(m().maps[2].name, "SMALL.MAP");
  EXPECT_FLOAT_EQ(m().maps[2].lat, 38.9f);
  EXPECT_EQ(m().maps[3].name, "");  // the trailing comment is not an entry
  EXPECT_FLOAT_EQ(st().view.CenLat, 39.5f);
  EXPECT_FLOAT_EQ(st().view.CenLon, 98.25f);
  EXPECT_FLOAT_EQ(st().view.Range, 64);  // 100 rounded down to a power of two
  EXPECT_FLOAT_EQ(st().view.CurLat, 39.5f);
  EXPECT_TRUE(st().view.listDefaultView);
  EXPECT_EQ(st().cfg.ssidSyms, "abcdefghijklmnopq");
  EXPECT_FLOAT_EQ(st().view.ViewMem[1].lat, 39.5f);
  EXPECT_FLOAT_EQ(st().view.ViewMem[1].range, 64);

  // DEFAULT at position 14 of the line is not beyond it; a short !ZOVA1< text is ignored.
  WriteList({"A.MAP, 1, 2, 3"}, "10 , lat     DEFAULT\n20\n128\n0 , !ZOVA1<short\n");
  View(5, 6, 999);
  ASSERT_TRUE(MapReadList(st(), MapListRead::StartWithView));
  EXPECT_FALSE(st().view.listDefaultView);
  EXPECT_EQ(st().cfg.ssidSyms, "abcdefghijklmnopq");
  EXPECT_FLOAT_EQ(st().view.CenLat, 5);     // the configuration's view is kept
  EXPECT_FLOAT_EQ(st().view.Range, 512);    // and rounded
  EXPECT_FLOAT_EQ(st().view.CurLat, 5);
  EXPECT_FLOAT_EQ(st().view.ViewMem[1].range, 128);
  EXPECT_EQ(m().MapCount, 1);
  EXPECT_EQ(m().maps[2].name, "");  // the longer list before is gone

  // A later reading moves only the cursor and says how to go there.
  WriteList({"A.MAP, 1, 2, 3"}, "11\n22\n256\n0\n");
  ASSERT_TRUE(MapReadList(st(), MapListRead::Reread));
  EXPECT_FLOAT_EQ(st().view.CenLat, 5);
  EXPECT_FLOAT_EQ(st().view.CurLat, 11);
  EXPECT_FLOAT_EQ(st().view.CurLon, 22);
  EXPECT_EQ(At(25, 1, 78), " Hit HOME to redraw map at new MAPLIST default  or ESC to return cursor here. ");
  EXPECT_EQ(Pixel(0, 24 * 14), 14);
}

TEST_F(MapsTest, MapChooseTakesTheMostDetailedFittingMap) {
  WriteList({"WORLD.MAP, 0, 0, 8192", "BIG.MAP, 39, 77, 512", "SMALL.MAP, 39, 77, 16", "OTHER.MAP, 20, 10, 64"});
  ASSERT_TRUE(MapReadList(st(), MapListRead::StartNoView));
  struct Case {
    float lat, lon, range;
    int chosen, previous;
  } cases[] = {
      {39, 77, 8, 3, 2},               // inside the small map
      {39, 77, 64, 2, 1},              // too wide for it: the large one
      {39 + 10 / 60.0f, 77, 8, 2, 1},  // 10 + 8 is not below 16: at the small map's border
      {39 + 7 / 60.0f, 77, 8, 3, 2},   // 7 + 8 is
      {20, 10, 32, 4, 1},
      {-60, 170, 8, 1, 1},  // outside every map but the first
      {0, 0, 8192, 1, 1},   // nothing fits (8192 is not below 8192): the first
  };
  for (const auto& c : cases) {
    View(c.lat, c.lon, c.range);
    int prev = -1;
    EXPECT_EQ(MapChoose(st(), &prev), c.chosen) << c.lat << " " << c.range;
    EXPECT_EQ(prev, c.previous) << c.lat << " " << c.range;
  }
  // Longitude differences shrink with the cosine of the latitude: 15 x cos(39) + 4 < 16.
  View(39, 77.25f, 4);
  EXPECT_EQ(MapChoose(st()), 3);
  View(39, 77.25f, 5);
  EXPECT_EQ(MapChoose(st()), 2);
}

TEST_F(MapsTest, AFifthMapReplacesTheLeastDrawnSlot) {
  std::vector<std::string> list;
  for (int i = 1; i <= 6; ++i) {
    std::string name = "M" + std::to_string(i) + ".MAP";
    list.push_back(name + ", 0, 0, 100");
    Write("MAPS/" + name, MapText(0, 0, 100, {{15, {{1, 1}, {2, 2}}}}));
  }
  WriteList(list);
  ASSERT_TRUE(MapReadList(st(), MapListRead::StartNoView));
  struct Case {
    float uses[4];
    int replaced;
  } cases[] = {
      {{3, 1, 0, 2}, 2},
      {{1, 1, 1, 1}, 0},  // ties: the lowest slot
      {{5, 4, 4, 9}, 1},
      {{2, 3, 4, 1}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.replaced);
    m() = MapTable{};
    ASSERT_TRUE(MapReadList(st(), MapListRead::StartNoView));
    for (int e = 1; e <= 4; ++e) {
      ASSERT_TRUE(MapFind(st(), e));
      EXPECT_EQ(m().CurSlot, e - 1);
    }
    EXPECT_EQ(m().NextSlot, 4);
    for (int s = 0; s < 4; ++s) m().slot[s].uses = c.uses[s];
    ASSERT_TRUE(MapFind(st(), 5));
    EXPECT_EQ(m().CurSlot, c.replaced);
    EXPECT_EQ(m().slot[c.replaced].name, "M5.MAP");
    EXPECT_EQ(m().NextSlot, c.replaced + 1);
    for (int s = 0; s < 4; ++s) {
      EXPECT_FLOAT_EQ(m().slot[s].uses, 1);
      if (s != c.replaced) {
        EXPECT_EQ(m().slot[s].name, "M" + std::to_string(s + 1) + ".MAP");
      }
    }
    // A map already in a slot is not read again.
    std::filesystem::remove(ts_.dir() / "MAPS" / "M1.MAP");
    bool had1 = c.replaced != 0;
    EXPECT_EQ(MapFind(st(), 1), had1);
    if (had1) {
      EXPECT_EQ(m().CurSlot, 0);
    }
    Write("MAPS/M1.MAP", MapText(0, 0, 100, {{15, {{1, 1}, {2, 2}}}}));
  }
  // Each drawing of a slot counts.
  View(0, 0, 64);
  ASSERT_TRUE(MapRedraw(st()));
  float before = m().slot[m().CurSlot].uses;
  ASSERT_TRUE(MapRedraw(st()));
  ASSERT_TRUE(MapRedraw(st()));
  EXPECT_FLOAT_EQ(m().slot[m().CurSlot].uses, before + 2);
}

TEST_F(MapsTest, MapFileRecordsInBothFormsAndTheirLimits) {
  struct Case {
    const char* name;
    std::string text;
    float yFac;
    std::vector<std::pair<int, int>> first;  // the first records expected
    int points, labels;
    float S;
  };
  std::string many = MapText(1, 2, 50, {{15, std::vector<Pt>(3100, Pt{5, 5})}}, "TOWN, 1.5, 2.5, 64\n");
  std::string labels250;
  for (int i = 0; i < 250; ++i) labels250 += "L" + std::to_string(i) + ", 1, 2, 3\n";
  const Case cases[] = {
      {"plain", MapText(40, 77, 50, {{11, {{-5, 7}, {9, -3}}}}), 1, {{0, 11}, {-5, 7}, {9, -3}}, 3, 0, 50},
      {"plain on 200 lines", MapText(40, 77, 50, {{11, {{-5, 7}, {9, -3}}}}), 0.5714286f,
       {{0, 11}, {-5, 4}, {9, -2}}, 3, 0, 50},
      // A, 5 and #: k = 8, hi = 1, lo = 0.
      {"compressed", std::string("1\n2\n3\n0\n0\n0\n0\nCompressed\n 0,0\n6\nA5#\n 0,-1\nX, 1, 2, 3\n"), 1,
       {{0, 6}, {609, 208}}, 2, 1, 3},
      {"compressed round trip", MapText(0, 0, 10, {{3, {{-400, 100}, {3000, -200}, {338, 141}}}}, "", true), 1,
       {{0, 3}, {-400, 100}, {3000, -200}, {338, 141}}, 4, 0, 10},
      {"compressed blank is a character", std::string("1\n2\n3\n\n\n\n\nCompressed\n 0,0\n9\n   \n0,-1\n"), 1,
       {{0, 9}, {16 * 32 + 0 - 432, 8 * 32 + 5 - 216}}, 2, 0, 3},
      {"records stop at 3000, labels still read", many, 1, {{0, 15}, {5, 5}}, 3000, 1, 50},
      {"labels stop at 200", MapText(0, 0, 1, {{1, {{1, 1}}}}, labels250), 1, {{0, 1}, {1, 1}}, 2, 200, 1},
      {"no end marker: no labels", std::string("1\n2\n3\n0\n0\n0\n0\nPlain\n 0,0\n5\n4,4\nNAME, 1, 2, 3\n"), 1,
       {{0, 5}, {4, 4}}, 2, 0, 3},
      {"CR LF lines", std::string("1\r\n2\r\n7\r\n0\r\n0\r\n0\r\n0\r\nCompressed\r\n 0,0\r\n12\r\nA5#\r\n 0,-1\r\n"), 1,
       {{0, 12}, {609, 208}}, 2, 0, 7},
      {"empty file", "", 1, {}, 0, 0, 0},
      {"truncated header", "40\n77\n", 1, {}, 0, 0, 0},
      // A record that is not a number is a marker: the line after it is its colour.
      {"non-numeric fields", std::string("lat\nlon\nscale\n0\n0\n0\n0\nPlain\n 0,0\nred\nx,y\n7,z\n"), 1,
       {{0, 0}, {0, 7}}, 2, 0, 0},
      {"out of range words", std::string("0\n0\n1\n0\n0\n0\n0\nPlain\n 0,0\n1\n99999,-99999\n1e30,1e30\n"), 1,
       {{0, 1}, {32767, -32768}, {32767, 32767}}, 3, 0, 1},
      {"a line of 10000 characters", std::string("0\n0\n1\n0\n0\n0\n0\nPlain\n 0,0\n2\n12,") + std::string(10000, '9') +
                                         "\n3,4\n 0,-1\n" + std::string(10000, 'N') + ",1,2,3\n",
       1, {{0, 2}, {12, 32767}, {3, 4}}, 3, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto sl = std::make_unique<MapTable::Slot>();
    EXPECT_EQ(ReadMapFile(c.text, c.yFac, *sl), c.points);
    EXPECT_EQ(sl->points, c.points);
    EXPECT_EQ(sl->labels, c.labels);
    EXPECT_FLOAT_EQ(sl->S, c.S);
    for (size_t i = 0; i < c.first.size(); ++i) {
      EXPECT_EQ(sl->a[i + 1], c.first[i].first) << "record " << i + 1;
      EXPECT_EQ(sl->b[i + 1], c.first[i].second) << "record " << i + 1;
    }
  }
  // Label fields, and names cut to 12 characters.
  auto sl = std::make_unique<MapTable::Slot>();
  ReadMapFile(MapText(0, 0, 1, {}, "A VERY LONG TOWN NAME , 38.5, 77.25, 32\n\n$/5Pier, 1, 2, 3\n"), 1, *sl);
  ASSERT_EQ(sl->labels, 2);
  EXPECT_EQ(sl->label[0].name, "A VERY LONG ");
  EXPECT_FLOAT_EQ(sl->label[0].lat, 38.5f);
  EXPECT_FLOAT_EQ(sl->label[0].lon, 77.25f);
  EXPECT_FLOAT_EQ(sl->label[0].minRange, 32);
  EXPECT_EQ(sl->label[1].name, "$/5Pier");
}

// The plotting map: origin on the view centre, 100 words a degree, one horizontal string a
// class at rows 175 + b. At range 100 a word is 1.3714286 columns and 1 row.
class PlotTest : public MapsTest {
 protected:
  static constexpr int kRows[] = {-60, -40, -20, 20, 40, 60, 80, 100};
  static constexpr int kColours[] = {12, 3, 6, 9, 8, 15, 4, 7};
  void SetUp() override {
    std::vector<Str> strings;
    for (int i = 0; i < 8; ++i) strings.push_back({kColours[i], {{10, kRows[i]}, {60, kRows[i]}}});
    Write("MAPS/PLOT.MAP", MapText(0, 0, 100, strings));
    WriteList({"PLOT.MAP, 0, 0, 8192"});
    ASSERT_TRUE(MapReadList(st(), MapListRead::StartNoView));
    View(0, 0, 100);
  }
  static int X(int a) { return static_cast<int>(basic::Cint(a * 1.3714286f + 320)); }
};

TEST_F(PlotTest, StringsAreDrawnByClassInTheirColours) {
  struct Case {
    const char* name;
    std::function<void(MapTable&)> set;
    int want[8];  // the colour at column 380 of each string
  } cases[] = {
      {"all on", [](MapTable&) {}, {12, 3, 6, 9, 8, 15, 4, 7}},
      {"roads off", [](MapTable& m) { m.feat.roads = false; }, {0, 3, 6, 9, 8, 15, 0, 0}},
      {"water off", [](MapTable& m) { m.feat.water = false; }, {12, 0, 6, 9, 8, 15, 4, 7}},
      {"borders off", [](MapTable& m) { m.feat.borders = false; }, {12, 3, 0, 9, 8, 15, 4, 7}},
      {"dim", [](MapTable& m) { m.feat.dim = true; }, {12, 3, 6, 1, 8, 7, 4, 7}},
      {"borders display", [](MapTable& m) { m.bordersShown = true; }, {12, 3, 6, 1, 8, 7, 4, 7}},
      {"all off", [](MapTable& m) { m.feat.all = false; }, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m().feat = MapTable::Features{};
    m().bordersShown = false;
    c.set(m());
    ASSERT_TRUE(MapRedraw(st()));
    for (int i = 0; i < 8; ++i) {
      const int y = 175 + kRows[i];
      // Solid strings: the first point, a middle point and the last; dotted colour 8:
      // the first point set, then 8 steps off and 8 on.
      EXPECT_EQ(Pixel(X(10), y), c.want[i]) << "string " << i;
      if (kColours[i] == 8) {
        EXPECT_EQ(Pixel(X(10) + 3, y), 0);
        EXPECT_EQ(Pixel(X(10) + 10, y), c.want[i]);
        EXPECT_EQ(Pixel(X(10) + 16 + 3, y), 0);
      } else {
        EXPECT_EQ(Pixel(380, y), c.want[i]) << "string " << i;
        EXPECT_EQ(Pixel(X(60), y), c.want[i]) << "string " << i;
      }
      EXPECT_EQ(Pixel(X(10) - 1, y), 0);
    }
  }
}

TEST_F(PlotTest, ACoarseMapIsNotDrawnAtSmallRanges) {
  Write("MAPS/PLOT.MAP", MapText(0, 0, 100, {{15, {{1, 1}, {2, 2}}}}));
  struct Case {
    float range;
    bool drawn;
  } cases[] = {{2, false}, {3, false}, {4, true}, {8, true}};
  for (const auto& c : cases) {
    m() = MapTable{};
    ASSERT_TRUE(MapReadList(st(), MapListRead::StartNoView));
    View(0, 0, c.range);
    ASSERT_TRUE(MapRedraw(st()));
    EXPECT_EQ(Lit(0, 30, 639, 320) > 0, c.drawn) << c.range;
  }
}

TEST_F(PlotTest, AWaitingKeyStopsTheVectorsAndStaysQueued) {
  Keys({"x"});
  ASSERT_TRUE(MapRedraw(st()));
  EXPECT_EQ(Lit(0, 30, 639, 320), 0);
  EXPECT_EQ(At(25, 16, 4), "|<--");  // the frame is still drawn
  EXPECT_EQ(ts_.plat().InKey(), "x");
  ASSERT_TRUE(MapRedraw(st()));
  EXPECT_EQ(Pixel(380, 175 + kRows[0]), 12);
}

TEST_F(PlotTest, TheFrameShowsScaleBarFeaturesGaugeAndLock) {
  st().tbl.TrackCnt = 11;
  m().feat.borders = false;
  m().feat.roads = false;
  ASSERT_TRUE(MapRedraw(st()));
  EXPECT_EQ(At(1, 54, 19), "  Drawing  PLOT.MAP");
  EXPECT_EQ(At(25, 16, 25), "|<--100 Statute Mi -->  |");
  EXPECT_EQ(At(25, 40, 1), "|");
  EXPECT_EQ(At(25, 54, 25), "Track Memory is 5 % full.");
  EXPECT_EQ(At(1, 18, 21), " Features OFF = B R  ");
  EXPECT_EQ(FeaturesOffLetters(st()), "B R ");
  EXPECT_EQ(Pixel(120, 348), 14);  // the 200-column scale bar
  EXPECT_EQ(Pixel(320, 349), 14);
  EXPECT_EQ(Pixel(321, 348), 0);
  EXPECT_EQ(Pixel(136, 0), 14);    // the features-off box
  EXPECT_EQ(Pixel(639, 24 * 14), 4);  // the track-memory box round the last row
  EXPECT_EQ(Pixel(1, 1), 0);
  m().LockSlot = 0;
  ASSERT_TRUE(MapRedraw(st()));
  EXPECT_EQ(Pixel(1, 1), 15);
  EXPECT_EQ(Pixel(639, 24 * 14), 15);
  m().feat = MapTable::Features{};
  m().LockSlot = -1;
  View(0, 0, 0.0625f);  // clamped to 0.125 for a map of fewer than 2400 words a degree
  ASSERT_TRUE(MapRedraw(st()));
  EXPECT_FLOAT_EQ(st().view.Range, 0.125f);
  EXPECT_EQ(At(25, 16, 24), "|<--.125 Statute Mi --> ");
  EXPECT_EQ(Row(1).substr(17, 20), std::string(20, ' '));
}

TEST_F(MapsTest, LabelsAreDrawnFromTheirRangeJustLeftOfThePoint) {
  Write("MAPS/L.MAP", MapText(0, 0, 100, {}, "TOWN, -0.5, -1, 64\nVILLAGE, -0.2, 0.5, 32\n$/5PIER, 0.5, -1, 64\n"));
  WriteList({"L.MAP, 0, 0, 8192"});
  ASSERT_TRUE(MapReadList(st(), MapListRead::StartNoView));
  View(0, 0, 64);  // 156.25 rows a degree, 214.3 columns
  ASSERT_TRUE(MapRedraw(st()));
  // TOWN at x = 534.3, y = 253.1: row INT(253.1 / 14) = 18, column INT(534.3 / 8 - 4) = 62.
  EXPECT_EQ(At(18, 62, 4), "TOWN");
  EXPECT_EQ(st().scr().TextDump().find("VILLAGE"), std::string::npos);  // minimum range 32 is below 64
  // The symbol label prints the text after its code and colour (y = 96.9: row 6).
  EXPECT_EQ(At(6, 62, 4), "PIER");
  EXPECT_EQ(Row(6).find('$'), std::string::npos);
  // Labels off: none.
  m().feat.labels = false;
  ASSERT_TRUE(MapRedraw(st()));
  EXPECT_EQ(Row(18).find("TOWN"), std::string::npos);
}

TEST_F(MapsTest, LabelAtPrintsOnlyInsideTheMapArea) {
  struct Case {
    float x, y;
    std::string text;
    int s;
    int row, col;  // 0: not printed
  } cases[] = {
      {400, 100, "ABC", 0, 7, 47},
      {400, 100, "ABC", 1, 6, 47},
      {400, 28, "ABC", 0, 0, 0},    // not below two rows
      {400, 29, "ABC", 0, 2, 47},
      {400, 322, "ABC", 0, 23, 47},  // 14 x 24 = 336 is the limit
      {400, 336, "ABC", 0, 0, 0},
      {32, 100, "ABC", 0, 0, 0},     // 8 x 3 + 8 = 32 is not below x
      {33, 100, "ABC", 0, 7, 1},
      {632, 100, "ABC", 0, 0, 0},
      {631, 100, "ABC", 0, 7, 75},
  };
  for (const auto& c : cases) {
    st().scr().Cls();
    LabelAt(st(), c.x, c.y, c.text, c.s);
    std::string dump = st().scr().TextDump();
    if (c.row == 0) {
      EXPECT_EQ(dump.find(c.text), std::string::npos) << c.x << "," << c.y;
    } else {
      EXPECT_EQ(At(c.row, c.col, c.text.size()), c.text) << c.x << "," << c.y;
    }
  }
}

TEST_F(MapsTest, BordersOutlineEveryListedMap) {
  const char* maps[] = {"WORLD.MAP, 0, 0, 8192", "R128.MAP, 0, 1, 128", "R64.MAP, 0, 0, 64", "R40.MAP, 0.5, 0, 40",
                        "R4.MAP, -0.5, 0, 4"};
  std::vector<std::string> list(std::begin(maps), std::end(maps));
  WriteList(list);
  for (const auto& l : list) Write("MAPS/" + l.substr(0, l.find(',')), MapText(0, 0, 100, {}));
  ASSERT_TRUE(MapReadList(st(), MapListRead::StartNoView));
  View(0, 0, 64);  // 156.25 rows a degree
  ASSERT_TRUE(MapRedraw(st()));
  EXPECT_FLOAT_EQ(m().BrdrThreshold, 32);
  // Without the borders display only the centres of maps near the view's range are marked:
  // yellow for one at least as large as the range, white for a smaller one.
  EXPECT_EQ(Pixel(320, 175), 14);
  EXPECT_EQ(Pixel(323, 175), 14);
  EXPECT_EQ(Pixel(320, 172), 14);
  EXPECT_EQ(Pixel(324, 175), 0);
  EXPECT_EQ(Pixel(320, 97), 15);      // range 40, half a degree north
  EXPECT_EQ(Pixel(320, 175 + 78), 0);  // range 4 is too small for a cross
  EXPECT_EQ(Lit(0, 30, 639, 320), 7 + 7 - 1 + 7 + 7 - 1);
  EXPECT_EQ(Row(24).find("BORDERS"), std::string::npos);

  m().bordersShown = true;
  MapBrdrs(st());
  // Range 64: h = 166.7 rows, w = h x 1.6 columns, colour log2(64) + 8 = 14.
  const float h64 = 64 * 156.25f / 60, w64 = h64 * 1.6f;
  const int left64 = static_cast<int>(basic::Cint(320 - w64)), top64 = static_cast<int>(basic::Cint(175 - h64));
  EXPECT_EQ(Pixel(left64, 175), 14);
  EXPECT_EQ(Pixel(400, top64), 14);
  // Range 40: colour 5 + 8; its name at the lower-right corner (486.7, 201).
  EXPECT_EQ(Pixel(static_cast<int>(basic::Cint(320 - 40 * 156.25f / 60 * 1.6f)), 150), 13);
  EXPECT_EQ(At(14, 53, 7), "R40.MAP");
  // Range 128 (colour 15, 7 less than 15) reaches the right edge.
  EXPECT_EQ(Pixel(639, 175), 15);
  // Range 4 is not above the threshold.
  EXPECT_EQ(Pixel(static_cast<int>(basic::Cint(320 - 4 * 156.25f / 60 * 1.6f)), 253), 0);
  EXPECT_EQ(At(24, 1, 80), " Showing BORDERS of all MAPS in  MAPLIST.USA  file with ranges of about 32 mi.  ");
  EXPECT_EQ(At(25, 1, 80), " Use SPACE BAR to cancel.  Use F3 to see smaller maps and F4 to see larger maps.");
  EXPECT_EQ(Pixel(0, 23 * 14), 14);

  // F3: the threshold halves and range 128 (over 4 x 16) is erased; again, and range 64 is.
  MapBrdrs(st(), 0.5f);
  EXPECT_FLOAT_EQ(m().BrdrThreshold, 16);
  EXPECT_NE(At(24, 1, 80).find("about 16 mi."), std::string::npos);
  EXPECT_EQ(Pixel(639, 175), 0);
  EXPECT_EQ(Pixel(left64, 175), 14);
  MapBrdrs(st(), 0.5f);
  EXPECT_FLOAT_EQ(m().BrdrThreshold, 8);
  EXPECT_EQ(Pixel(left64, 175), 0);
  // F4: up again, at most half the range.
  MapBrdrs(st(), 2);
  MapBrdrs(st(), 2);
  MapBrdrs(st(), 2);
  EXPECT_FLOAT_EQ(m().BrdrThreshold, 32);
  EXPECT_EQ(Pixel(left64, 175), 14);

  // The hierarchy fills the boxes, larger maps first.
  m().hierarchy = true;
  MapBrdrs(st());
  EXPECT_EQ(Pixel(420, 275), 14);
  EXPECT_EQ(Pixel(20, 275), 15);
  EXPECT_EQ(Pixel(320, 150), 13);
  BordersOff(st());
  EXPECT_FALSE(m().bordersShown);
  EXPECT_FALSE(m().hierarchy);
}

TEST_F(MapsTest, FailuresShowTheirMessages) {
  struct Case {
    const char* name;
    std::function<void(MapsTest&)> setup;
    std::function<bool(Station&)> run;
    bool result;
    int row, col;
    std::string text;
  } cases[] = {
      {"no list at start", [](MapsTest&) {}, [](Station& s) { return MapReadList(s, MapListRead::StartNoView); },
       false, 12, 20, "Can't run without MAPLIST.USA file!"},
      {"no list later", [](MapsTest&) {},
       [](Station& s) {
         s.cfg.mapList = "MAPLIST.XYZ";
         bool r = MapReadList(s, MapListRead::Reread);
         return r && s.cfg.mapList == "MAPLIST.USA";
       },
       true, 12, 30, "FILE NOT FOUND"},
      {"a list name that cannot be", [](MapsTest&) {},
       [](Station& s) {
         s.cfg.mapList = "MAPLIST.U?A";
         return MapReadList(s, MapListRead::StartNoView);
       },
       false, 12, 20, "Can't find MAPS or MAPS directory"},
      {"no MAPS folder", [](MapsTest& t) { t.WriteList({"USA.MAP, 0, 0, 100"}); },
       [](Station& s) { return MapReadList(s, MapListRead::StartNoView) && !MapLoad(s, 1); }, true, 25, 1,
       "Maps or MAPS directory not found!"},
      {"no map ever loaded", [](MapsTest& t) {
         t.WriteList({"USA.MAP, 0, 0, 100"});
         t.Write("MAPS/OTHER.MAP", "");
       },
       [](Station& s) { return MapReadList(s, MapListRead::StartNoView) && MapRedraw(s); }, false, 12, 8,
       "Can't find MAPS!  Did you use PKUNZIP -d when you installed ZOVA???"},
      {"too many maps", [](MapsTest& t) {
         std::vector<std::string> l;
         for (int i = 0; i < 175; ++i) l.push_back("M" + std::to_string(i) + ", 1, 2, 3");
         t.WriteList(l);
       },
       [](Station& s) { return MapReadList(s, MapListRead::StartNoView) && s.map.MapCount == 170; }, true, 12, 25,
       "Too many MAPS in MAPLIST.map file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(ts_.dir());
    std::filesystem::create_directories(ts_.dir());
    st().cfg.mapList = "MAPLIST.USA";
    m() = MapTable{};
    c.setup(*this);
    EXPECT_EQ(c.run(st()), c.result);
    EXPECT_EQ(At(c.row, c.col, c.text.size()), c.text) << st().scr().TextDump();
  }
  EXPECT_EQ(At(14, 16, 53), "Remove mapnames for maps you dont need from the file.");
}

TEST_F(MapsTest, AMissingMapFileIsAbandonedAfterAPauseAndSlotZeroIsUsed) {
  WriteList({"A.MAP, 0, 0, 100", "GONE.MAP, 0, 0, 50"});
  Write("MAPS/A.MAP", MapText(0, 0, 100, {{15, {{1, 1}, {2, 2}}}}));
  ASSERT_TRUE(MapReadList(st(), MapListRead::StartNoView));
  ASSERT_TRUE(MapFind(st(), 1));
  m().NextSlot = 2;
  m().CurSlot = 1;
  double t0 = st().Timer();
  EXPECT_FALSE(MapFind(st(), 2));
  EXPECT_GE(st().Timer() - t0, 1.0);
  EXPECT_EQ(m().CurSlot, 0);
  EXPECT_EQ(m().NextSlot, 2);
  EXPECT_EQ(Row(25), std::string(80, ' '));
  View(0, 0, 16);
  EXPECT_TRUE(MapRedraw(st()));  // the map loaded before is drawn instead
  EXPECT_EQ(At(1, 54, 16), "  Drawing  A.MAP");
}

TEST_F(MapsTest, DamagedListsAreReadAsFarAsTheyAreValid) {
  struct Case {
    const char* name;
    std::string text;
    int count;
    std::string firstName;
    float lat, range;
  } cases[] = {
      {"no BEGIN line", "1\n2\n3\n4\nA.MAP, 1, 2, 3\n", 0, "", 1, 2},
      {"truncated", "45\n", 0, "", 45, 8192},
      {"empty", "", 0, "", 0, 8192},
      {"non-numeric", "north\nwest\nfar\n\n* BEGIN *\nA.MAP, x, 2, y\n\nB.MAP\n", 2, "A.MAP", 0, 0.125f},
      {"long lines", std::string(10000, '7') + "\n1\n64\n0\n* BEGIN *\n" + std::string(10000, 'Z') + ", 1, 2, 3\n", 1,
       "ZZZZZZZZZZZZ", 0, 64},
      {"quoted name", "1\n2\n16\n0\n* BEGIN *\n\"A,B.MAP\", 5, 6, 7\n", 1, "A,B.MAP", 1, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write("MAPLIST.USA", c.text);
    m() = MapTable{};
    ASSERT_TRUE(MapReadList(st(), MapListRead::StartNoView));
    EXPECT_EQ(m().MapCount, c.count);
    EXPECT_EQ(m().maps[1].name, c.firstName);
    EXPECT_FLOAT_EQ(m().listRange, c.range);
    if (c.lat != 0) {
      EXPECT_FLOAT_EQ(st().view.CenLat, c.lat);
    }
    // Whatever was read, a redraw fails cleanly or draws: never more.
    MapRedraw(st());
  }
  // A huge number in the list is read as a number that is not infinite.
  Write("MAPLIST.USA", "1e99\n2\n1e99\n0\n* BEGIN *\n");
  ASSERT_TRUE(MapReadList(st(), MapListRead::StartNoView));
  EXPECT_FLOAT_EQ(st().view.CenLat, 0);
  EXPECT_FLOAT_EQ(st().view.Range, 0.125f);
}

TEST_F(PlotTest, MapCommandsMenu) {
  ASSERT_TRUE(MapRedraw(st()));
  // Which, Lock and unlock, Enter without action.
  Keys({"w"});
  st().scr().Print(1, 54, std::string(27, ' '));
  MapCmdsMenu(st());
  EXPECT_EQ(At(1, 54, 19), "  Drawing  PLOT.MAP");
  Keys({"L"});
  MapCmdsMenu(st());
  EXPECT_EQ(m().LockSlot, 0);
  EXPECT_EQ(Pixel(1, 1), 15);
  Keys({"l"});
  MapCmdsMenu(st());
  EXPECT_EQ(m().LockSlot, -1);
  EXPECT_EQ(Pixel(1, 1), 0);
  Keys({"\r"});
  MapCmdsMenu(st());
  EXPECT_EQ(m().LockSlot, -1);
  EXPECT_EQ(Row(25).find("MAPcmds"), std::string::npos);

  // Features: roads off and a full redraw; dim; all off and on again.
  Keys({"f", "r"});
  MapCmdsMenu(st());
  EXPECT_FALSE(m().feat.roads);
  EXPECT_EQ(Pixel(380, 175 + kRows[0]), 0);
  EXPECT_EQ(At(1, 18, 18), " Features OFF = R ");
  Keys({"d"});
  FeaturesMenu(st());
  EXPECT_EQ(Pixel(380, 175 + kRows[3]), 1);
  Keys({"a"});
  FeaturesMenu(st());
  EXPECT_FALSE(m().feat.all);
  EXPECT_FALSE(m().feat.labels);
  EXPECT_FALSE(m().feat.water);
  EXPECT_TRUE(m().feat.calls);
  EXPECT_EQ(Lit(330, 100, 410, 300), 0);
  EXPECT_EQ(At(1, 18, 24), " Features OFF = A L R W ");
  Keys({"A"});
  FeaturesMenu(st());
  EXPECT_TRUE(m().feat.all && m().feat.roads && m().feat.labels && m().feat.water && !m().feat.dim);
  EXPECT_EQ(Pixel(380, 175 + kRows[0]), 12);
  EXPECT_EQ(Pixel(380, 175 + kRows[3]), 9);
  // Labels switched on again: only the labels are drawn, over what is there.
  m().feat.labels = false;
  st().scr().PSet(5, 100, 13);
  Keys({"L"});
  FeaturesMenu(st());
  EXPECT_TRUE(m().feat.labels);
  EXPECT_EQ(Pixel(5, 100), 13);
  // Tint: the background colour changes on the 350-line screen.
  Keys({"t"});
  FeaturesMenu(st());
  EXPECT_TRUE(st().sym.tinted);
  auto bg = st().scr().PaletteRgb(0);
  EXPECT_NE(bg.r + bg.g + bg.b, 0);
  Keys({"T"});
  FeaturesMenu(st());
  EXPECT_FALSE(st().sym.tinted);

  // Borders and hierarchy.
  Keys({"b"});
  MapCmdsMenu(st());
  EXPECT_TRUE(m().bordersShown);
  EXPECT_FALSE(m().hierarchy);
  EXPECT_NE(Row(24).find("Showing BORDERS"), std::string::npos);
  Keys({"h"});
  MapCmdsMenu(st());
  EXPECT_TRUE(m().hierarchy);
  BordersOff(st());

  // Plots: range rings write their readout on row 4.
  Keys({"p", "r"});
  MapCmdsMenu(st());
  EXPECT_EQ(At(4, 1, 5), " B/R ");
}

TEST_F(MapsTest, AltmapSwapsWithThePreviouslyFittingMapAndOverlayKeepsTheScreen) {
  Write("MAPS/BIG.MAP", MapText(0, 0, 100, {{14, {{-10, 30}, {-60, 30}}}}));
  Write("MAPS/SMALL.MAP", MapText(0, 0, 100, {{10, {{10, -30}, {60, -30}}}}));
  WriteList({"BIG.MAP, 0, 0, 2048", "SMALL.MAP, 0, 0, 256"});
  ASSERT_TRUE(MapReadList(st(), MapListRead::StartNoView));
  View(0, 0, 100);
  ASSERT_TRUE(MapRedraw(st()));
  EXPECT_EQ(At(1, 54, 20), "  Drawing  SMALL.MAP");
  EXPECT_EQ(Pixel(380, 145), 10);
  Keys({"a"});
  MapCmdsMenu(st());
  EXPECT_EQ(At(1, 54, 20), "  Drawing  BIG.MAP  ");
  EXPECT_EQ(Pixel(380, 145), 0);
  EXPECT_EQ(Pixel(260, 205), 14);
  Keys({"A"});
  MapCmdsMenu(st());
  EXPECT_EQ(At(1, 54, 20), "  Drawing  SMALL.MAP");
  // Overlay: the other map over the present one.
  Keys({"o"});
  MapCmdsMenu(st());
  EXPECT_EQ(Pixel(380, 145), 10);
  EXPECT_EQ(Pixel(260, 205), 14);
  EXPECT_EQ(m().RedrawKind, 0);
  // A plain redraw chooses again.
  ASSERT_TRUE(MapRedraw(st()));
  EXPECT_EQ(At(1, 54, 20), "  Drawing  SMALL.MAP");
  // While locked, no choice is made.
  Keys({"l"});
  MapCmdsMenu(st());
  View(0, 0, 1024);
  ASSERT_TRUE(MapRedraw(st()));
  EXPECT_EQ(At(1, 54, 20), "  Drawing  SMALL.MAP");
  m().LockSlot = -1;
  ASSERT_TRUE(MapRedraw(st()));
  EXPECT_EQ(At(1, 54, 20), "  Drawing  BIG.MAP  ");
}

TEST_F(MapsTest, TheBundledMapListAndEveryMapItNamesReadWhole) {
  const std::filesystem::path data = std::filesystem::path(ZOVA_SOURCE_DIR) / "data";
  std::filesystem::copy_file(data / "MAPLIST.USA", ts_.dir() / "MAPLIST.USA");
  std::filesystem::copy(data / "MAPS", ts_.dir() / "MAPS");
  ASSERT_TRUE(MapReadList(st(), MapListRead::StartNoView));
  ASSERT_GT(m().MapCount, 0);
  for (int e = 1; e <= m().MapCount; ++e) {
    const auto& en = m().maps[e];
    SCOPED_TRACE(en.name);
    ASSERT_TRUE(MapFind(st(), e));
    const auto& sl = m().slot[m().CurSlot];
    EXPECT_GT(en.rng, 0);
    EXPECT_GT(sl.S, 0);
    EXPECT_GT(sl.points, 1);
    EXPECT_EQ(sl.a[1], 0);  // a line string starts the vectors
    EXPECT_GT(sl.labels, 0);  // the end marker was reached
    // Drawn at its own range, centred on itself, the map shows.
    View(en.lat, en.lon, RangePow2(en.rng));
    ASSERT_TRUE(MapRedraw(st()));
    EXPECT_GT(Lit(0, 50, 639, 300), 100);
  }
}

TEST_F(MapsTest, MapListChangeTakesAnExtensionOfUpToThreeCharacters) {
  WriteList({"A.MAP, 0, 0, 100"});
  Write("MAPLIST.AB", "7\n8\n64\n0\n* BEGIN *\nB.MAP, 1, 2, 3\nC.MAP, 1, 2, 3\n");
  ASSERT_TRUE(MapReadList(st(), MapListRead::StartNoView));
  struct Case {
    std::string reply;
    std::string list;
    int count;
  } cases[] = {
      {"ab", "MAPLIST.AB ", 2},
      {"abcd", "MAPLIST.AB ", 2},  // four characters keep the name
      {"", "MAPLIST.AB ", 2},
      {"usa", "MAPLIST.USA", 1},
  };
  for (const auto& c : cases) {
    for (char ch : c.reply) Keys({std::string(1, ch)});
    Keys({"\r"});
    MapListChange(st());
    EXPECT_EQ(st().cfg.mapList, c.list) << c.reply;
    EXPECT_EQ(m().MapCount, c.count) << c.reply;
  }
  EXPECT_FLOAT_EQ(st().view.CurLat, 39.5f);
  EXPECT_NE(Row(23).find("| .USA|"), std::string::npos) << Row(23);  // the status line
}

}  // namespace
}  // namespace zova
