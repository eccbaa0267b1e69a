// The callsign-prefix table: reading the file, the call-area keys, the lookup with its
// found flag, the position texts and their spread, the committed table, and alt-A.
#include "dx/prefix.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/station.h"
#include "dx/dx_table.h"
#include "geo/geometry.h"
#include "test_station.h"

namespace zova {

using namespace zova::dx;

namespace {

std::vector<DxState::Call> Table(const std::vector<std::string>& lines) { return ParseDxCalls(lines); }

// The entries must be in the order ParseDxCalls leaves them, because the lookup settles on the
// last prefix that is not greater than the key.
PrefixFix Look(const std::vector<DxState::Call>& calls, const std::string& key) {
  return DxLookup(calls.data(), static_cast<int>(calls.size()), key);
}

// A station in memory holding the committed prefix table.
struct TableStation {
  test::TestStation ts{test::Files::InMemory};
  // ts is already built when this body runs. The file has to be in place before the first lookup,
  // since that is when the table gets read.
  TableStation() { test::InstallDxTable(ts.st()); }
  Station& st() { return ts.st(); }
};

// Blanks and a carriage return around the fields are tolerated and prefixes are turned to upper
// case. Dropped are a line without commas, a latitude that is empty or no number, one beyond 90,
// and a prefix of four characters. "end" stops the reading in either case, so ZS never gets in.
TEST(DxCalls, ReadsTheLinesUpToEndSkippingDamagedOnesAndSorts) {
  const auto calls = Table({"JA,36,-138\r", "#3,40,77", "  ve , 1 , 2 ", "BAD LINE", "XX,abc,5", "YY,91,0",
                            "ZZZZ,1,1", "ZZ,,1", "HC,0,78", "end,0,0", "ZS,-29,-23"});
  std::vector<std::string> prefixes;
  for (const auto& c : calls) prefixes.push_back(c.prefix + "," + std::to_string(c.lat) + "," + std::to_string(c.lon));
  EXPECT_EQ(prefixes, (std::vector<std::string>{"#3,40,77", "HC,0,78", "JA,36,-138", "VE,1,2"}));

  std::vector<std::string> many;
  // Builds 500 different valid lines, QAA to QTF; i = 27 gives "QBB,1,1". None can be dropped as
  // damaged, so only the limit shortens the table.
  for (int i = 0; i < 500; ++i) many.push_back({'Q', char('A' + i / 26), char('A' + i % 26), ',', '1', ',', '1'});
  EXPECT_EQ(Table(many).size(), 450u) << "the table holds 450 entries";
}

// Calls of the 48 states become "#" and their area digit, Canadian ones "*" and theirs. Calls such
// as KH6, NH7 and KL7 keep their own text because they lie far from the numbered areas. Other
// calls, and those without a digit like "WAB", stay as they are, cut to nine characters.
TEST(DxCalls, KeysOfCallAreasAndOtherCalls) {
  struct Case {
    const char* call;
    const char* key;
  } cases[] = {
      {"W3ABC", "#3"},     {"WA3ABC", "#3"},   {"K0KS", "#0"},    {"N5XYZ", "#5"},     {"KA0USR", "#0"},
      {"AA5BC", "#5"},     {"AG4X", "#4"},     {"ve3xyz", "*3"},  {"VA7ABC", "*7"},    {"VE7XYZ/P", "*7"},
      {"KH6XYZ", "KH6XYZ"}, {"NH7A", "NH7A"},  {"WH6ABC", "WH6ABC"}, {"AH2X", "AH2X"}, {"A92AA", "A92AA"},
      {"JA1XYZ", "JA1XYZ"}, {"KL7ABC", "KL7ABC"}, {"WAB", "WAB"}, {"VEX", "VEX"},       {"X", "X"},
      {"UA9XYZ/MM12", "UA9XYZ/MM"},
  };
  for (const auto& c : cases) EXPECT_EQ(DxKey(c.call), c.key) << c.call;
}

// JE1ABC falls between JD and K and so takes JD; KG4AB sorts before KH6 and takes K. The entry
// must also share the key's first character: QQ1AB falls after KL and is not found. HC lies at
// latitude 0, which is why a zero cannot stand for "not found" and a flag is needed.
TEST(DxCalls, LookupKeepsTheLastPrefixNotGreaterAndFindsTheEquator) {
  const auto calls = Table({"#3,40,77", "*3,46,82", "5X,1,-32", "HC,0,78", "J3,12,62", "JA,36,-138", "JD,27,-142",
                            "K,38,92", "KH6,21,157", "KL,61,149", "UA9,55,-73", "5R,-19,-47"});
  struct Case {
    const char* key;
    bool found;
    int lat, lon;
  } cases[] = {
      {"#3", true, 40, 77},      {"*3", true, 46, 82},      {"JA1XYZ", true, 36, -138}, {"JE1ABC", true, 27, -142},
      {"KH6XYZ", true, 21, 157}, {"KH7ABC", true, 21, 157}, {"KG4AB", true, 38, 92},     {"UA9XYZ", true, 55, -73},
      {"HC8AB", true, 0, 78},    {"!", false, 0, 0},        {"#", false, 0, 0},          {"", false, 0, 0},
      // Keys of another first character than the entry they fall after.
      {"0A1AB", false, 0, 0},    {"QQ1AB", false, 0, 0},    {"6A1AB", false, 0, 0},
  };
  for (const auto& c : cases) {
    const PrefixFix f = Look(calls, c.key);
    EXPECT_EQ(f.found, c.found) << c.key;
    EXPECT_EQ(f.lat, c.lat) << c.key;
    EXPECT_EQ(f.lon, c.lon) << c.key;
  }
}

// Longitude is west positive, so -138 is written as 138 E, and zero counts as N and W. Latitude
// stops at the poles while longitude wraps: 182 W becomes 178 E.
TEST(DxCalls, WholeDegreeTexts) {
  EXPECT_EQ(WholeDegreeText(36, -138), "/3600.  N/13800.  E");
  EXPECT_EQ(WholeDegreeText(-35, 58), "/3500.  S/05800.  W");
  EXPECT_EQ(WholeDegreeText(0, 0), "/0000.  N/00000.  W");
  EXPECT_EQ(WholeDegreeText(92, 182), "/9000.  N/17800.  E") << "held on the globe";
  EXPECT_EQ(WholeDegreeText(-91, -183), "/9000.  S/17700.  W");
}

TEST(DxCalls, PrefixPositionsSpreadAroundTheEntry) {
  TableStation ts;
  Station& st = ts.st();
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string pos = DxPrefix(st, "JA1XYZ");
    ASSERT_EQ(pos.size(), 19u) << pos;
    // The leading "/" is dropped and 25 blanks put in front, so that the latitude starts at column
    // 26, where a record keeps its position.
    const geo::RecPosition p = geo::RecLatLon(Rec80(std::string(25, ' ') + pos.substr(1)));
    // JA lies at 36, -138; the spread may move a station by up to 2 degrees of latitude and 3 of
    // longitude.
    EXPECT_GE(p.lat, 34);
    EXPECT_LE(p.lat, 38);
    EXPECT_GE(p.lon, -141);
    EXPECT_LE(p.lon, -135);
    seen.insert(pos);
  }
  EXPECT_GT(seen.size(), 10u) << "stations of one country do not all cover each other";
  EXPECT_EQ(DxPrefix(st, "!!"), "");
}

// The places are rough and the tolerances wide, so small corrections to the table pass, while a
// wrong sign of a longitude like Japan's fails.
TEST(DxCalls, TheCommittedTablePlacesCallsInTheirCountries) {
  TableStation ts;
  Station& st = ts.st();
  struct Case {
    const char* call;
    float lat, lon;  // about where the entity lies (longitude west positive)
  } cases[] = {
      {"JA1XYZ", 36, -138}, {"UA9XYZ", 56, -84}, {"KH6XYZ", 21, 157}, {"VE7XYZ", 51, 123}, {"W5XYZ", 33, 97},
      {"G4ABC", 53, 1},     {"ZS6ABC", -29, -23}, {"LU8ABC", -35, 60}, {"EA8ABC", 28, 16},  {"VK2ABC", -25, -135},
  };
  for (const auto& c : cases) {
    const PrefixFix f = DxPrefixFix(st, DxKey(c.call));
    EXPECT_TRUE(f.found) << c.call;
    EXPECT_NEAR(f.lat, c.lat, 6) << c.call;
    EXPECT_NEAR(f.lon, c.lon, 8) << c.call;
  }
  // One entry below the limit of 450: two more lines in the file would no longer all fit.
  EXPECT_EQ(st.dx.callCnt, 449) << "every line but END";
}

TEST(DxCalls, AMissingTableIsReportedOnceAndPlacesNothing) {
  test::TestStation ts(test::Files::InMemory);
  Station& st = ts.st();
  // The folder exists, so the file alone is missing.
  st.plat.dir().MakeFolder("SYSTEM");
  EXPECT_EQ(DxPrefix(st, "JA1XYZ"), "");
  EXPECT_EQ(st.scr().TextRow(25).rfind("SYSTEM\\DXcalls.dat-NotFound", 0), 0u) << st.scr().TextRow(25);
  // Row 25 is wiped so that a second report would show up in the check below.
  st.scr().Cls();
  EXPECT_EQ(DxPrefix(st, "G4ABC"), "");
  EXPECT_EQ(st.scr().TextRow(25), std::string(80, ' ')) << "reported once";
}

TEST(DxCalls, CallAreasOnTheMapInDxModeOnly) {
  TableStation ts;
  Station& st = ts.st();
  // The map is centred on 40 N 90 W, and Scale is set to match Range: 10000 / 1024 is about 9.77.
  st.view.CenLat = 40;
  st.view.CenLon = 90;
  st.view.Range = 1024;
  st.view.Scale = 10000.0f / 1024;
  DxAll(st);
  // Searching for a bare "#" catches every numbered call area at once.
  EXPECT_EQ(st.scr().TextDump().find("#"), std::string::npos) << "nothing outside DX mode";
  st.mode.DxMode = true;
  DxAll(st);
  const std::string dump = st.scr().TextDump();
  for (const char* area : {"#0", "#4", "#5", "#8", "#9", "*3"}) EXPECT_NE(dump.find(area), std::string::npos) << area;
  EXPECT_EQ(dump.find("JA"), std::string::npos) << "Japan lies off this map";
}

}  // namespace
}  // namespace zova
