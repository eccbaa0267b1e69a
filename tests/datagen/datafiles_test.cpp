// The committed reference tables in data/SYSTEM and the demo's sample files, read back with
// their layouts' rules: what a new station starts with must be what its readers expect.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "datagen.h"

namespace fs = std::filesystem;

namespace {

// Reads data files from the source tree and checks them line by line against fixed columns, value
// ranges and ordering; the prefix and chart tables are also run through the datagen functions.
// Read supplies the bytes, Lines splits them, and Digits vets a field before it is converted.
// ASSERT guards what later indexing or conversion depends on, while EXPECT lets the remaining
// checks go on. SCOPED_TRACE adds the offending line to a failure.
std::string Read(const std::string& relative) {
  std::ifstream in(std::string(ZOVA_SOURCE_DIR) + "/" + relative, std::ios::binary);
  EXPECT_TRUE(in) << relative;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A final newline yields no extra empty line. The bytes are read in binary mode, so on every
// platform a carriage return would stay in the line and upset the length checks. A file that
// cannot be opened gives an empty list.
std::vector<std::string> Lines(const std::string& relative) {
  std::vector<std::string> lines;
  std::istringstream in(Read(relative));
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// The empty string is refused explicitly because all_of is true for an empty range. Signs and
// blanks fail too, so std::stoi never meets a field without digits after this check.
bool Digits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

TEST(DataFiles, NwsStationPositionsHaveTheFileColumnsInOrder) {
  auto lines = Lines("data/SYSTEM/NWSposns.dat");
  ASSERT_FALSE(lines.empty());
  std::string previous;
  for (const auto& l : lines) {
    SCOPED_TRACE(l);
    // The name starts at index 19, which is read below, so shorter lines must stop here.
    ASSERT_GE(l.size(), 20u);
    ASSERT_LE(l.size(), 80u);
    std::string id = l.substr(0, 4);
    EXPECT_TRUE(std::all_of(id.begin(), id.end(), [](char c) { return std::isupper(c) || std::isdigit(c); }));
    EXPECT_EQ(l.substr(4, 3), "   ");
    EXPECT_EQ(l[11], ' ');
    EXPECT_EQ(l.substr(17, 2), "  ");
    ASSERT_TRUE(Digits(l.substr(7, 4)) && Digits(l.substr(12, 5)));
    // Positions are degrees times 100 plus minutes: 3851 is 38 degrees 51 minutes. That is why the
    // last two digits must stay below 60 and the limits are 9000 and 18000.
    int lat = std::stoi(l.substr(7, 4)), lon = std::stoi(l.substr(12, 5));
    EXPECT_LT(lat % 100, 60);
    EXPECT_LE(lat, 9000);
    EXPECT_LT(lon % 100, 60);
    EXPECT_LE(lon, 18000);
    EXPECT_NE(l[19], ' ');
    EXPECT_TRUE(std::all_of(l.begin(), l.end(), [](char c) { return c >= ' ' && c <= '~'; }));
    EXPECT_GT(id, previous) << "sorted, each identifier once";
    previous = id;
  }
}

TEST(DataFiles, ThePrefixTableIsSortedEndsAndPlacesCallsInTheirCountries) {
  auto lines = Lines("data/SYSTEM/DXcalls.dat");
  // Twenty call-area entries plus the END line are the least a usable table can have.
  ASSERT_GE(lines.size(), 21u);
  EXPECT_LE(lines.size(), 450u) << "the station keeps at most 450 entries";
  EXPECT_EQ(lines.back(), "END,0,0");
  const std::string areas = "#0#1#2#3#4#5#6#7#8#9*0*1*2*3*4*5*6*7*8*9";
  std::string previous;
  // The last line is left out: END,0,0 would fail the zero checks that apply to real entries.
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    const auto& l = lines[i];
    SCOPED_TRACE(l);
    size_t c1 = l.find(','), c2 = l.rfind(',');
    ASSERT_TRUE(c1 != std::string::npos && c2 > c1);
    std::string prefix = l.substr(0, c1);
    ASSERT_TRUE(prefix.size() >= 1 && prefix.size() <= 3);
    EXPECT_EQ(prefix.find_first_not_of("#*/0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
    if (i < 20) {
      // Entry i is the pair of characters at 2 * i, so entry 12 must be "*2".
      EXPECT_EQ(prefix, areas.substr(2 * i, 2));
    }
    // In ASCII "#" and "*" come before digits and letters, so the call areas can stand first
    // without breaking the order.
    EXPECT_GT(prefix, previous) << "in ascending byte order, as the lookup walks them";
    previous = prefix;
    int lat = std::atoi(l.c_str() + c1 + 1), lon = std::atoi(l.c_str() + c2 + 1);
    // Writing the numbers back out and comparing rejects what atoi would accept silently, such as
    // blanks, leading zeros or trailing text: "07" would come back as "7".
    EXPECT_EQ(l.substr(c1 + 1), std::to_string(lat) + "," + std::to_string(lon));
    EXPECT_TRUE(lat != 0 && std::abs(lat) <= 90) << "a zero would read as not found";
    EXPECT_TRUE(lon != 0 && std::abs(lon) <= 180);
  }
  // Calls land in their own part of the world (latitude, west-positive longitude boxes).
  struct Case {
    const char* call;
    // Since west is positive, the east edge is the smaller number: Japan runs from -146 to -128.
    int south, north, east, west;
  } cases[] = {
      {"JA1ABC", 30, 46, -146, -128},  // Japan
      {"G4ABC", 50, 56, -2, 6},        // England
      {"DL1ABC", 47, 55, -15, -6},     // Germany
      {"VK2ABC", -45, -10, -155, -112},  // Australia
      {"ZL1ABC", -48, -34, -179, -165},  // New Zealand
      {"PY2ABC", -34, 5, 34, 74},      // Brazil
      {"UA3ABC", 41, 70, -60, -20},    // European Russia
      {"UA9ABC", 45, 75, -180, -60},   // Asiatic Russia
      {"KH6ABC", 18, 23, 154, 161},    // Hawaii
      {"KL7ABC", 52, 72, 130, 170},    // Alaska
      {"W3ABC", 38, 43, 74, 81},       // United States call area 3
      {"K6ABC", 32, 42, 114, 125},     // call area 6, California
      {"VE3ABC", 42, 57, 74, 95},      // Canadian call area 3, Ontario
      {"VE7ABC", 48, 60, 114, 139},    // British Columbia
      {"ZS6ABC", -35, -22, -33, -16},  // South Africa
      {"EA8ABC", 27, 30, 13, 19},      // Canary Islands
  };
  for (const auto& c : cases) {
    int lat = 0, lon = 0;
    // DxKey turns W3ABC into "#3" and VE3ABC into "*3", so these cases test the call-area entries,
    // while KH6ABC keeps its letters and goes through the prefix ranges.
    ASSERT_TRUE(datagen::DxLookup(lines, datagen::DxKey(c.call), lat, lon)) << c.call;
    EXPECT_TRUE(lat >= c.south && lat <= c.north && lon >= c.east && lon <= c.west)
        << c.call << " at " << lat << "," << lon;
  }
}

TEST(DataFiles, CapGridHoldsTheThirtyEightChartsOfTheFactsFile) {
  auto lines = Lines("data/SYSTEM/CAPGRID.dat");
  auto charts = datagen::ReadCharts(Read("tools/datagen/sectional-charts.txt"));
  ASSERT_EQ(lines.size(), 38u);
  ASSERT_EQ(charts.size(), 38u);
  EXPECT_EQ(lines[0].substr(0, 3), "ALB") << "the station loads the table until entry 0 is ALB";
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto& l = lines[i];
    const auto& c = charts[i];
    SCOPED_TRACE(l);
    ASSERT_EQ(l.size(), 24u);
    // The first record carries ALB whatever id the facts file gives that chart.
    EXPECT_EQ(l.substr(0, 3), i == 0 ? "ALB" : c.id);
    EXPECT_EQ(l.substr(3, 4), "    ");
    EXPECT_EQ(std::atof(l.substr(7, 5).c_str()), c.north);
    EXPECT_EQ(std::atof(l.substr(13, 5).c_str()), c.east);
    // Width and height are stored in quarter degrees: a chart from 93 to 85 west is 8 degrees wide
    // and gets 32. Rounding keeps a floating-point remainder from costing a unit.
    EXPECT_EQ(std::atoi(l.substr(19, 2).c_str()), std::lround((c.west - c.east) * 4));
    EXPECT_EQ(std::atoi(l.substr(22, 2).c_str()), std::lround((c.north - c.south) * 4));
  }
  // The recipe rebuilds the committed file byte for byte.
  std::string rebuilt;
  for (const auto& l : datagen::CapGridLines(charts)) rebuilt += l + "\n";
  EXPECT_EQ(rebuilt, Read("data/SYSTEM/CAPGRID.dat"));
}

TEST(DataFiles, TheSampleNwsObservationsParseForStationsOfThePositionFile) {
  std::set<std::string> known;
  for (const auto& l : Lines("data/SYSTEM/NWSposns.dat")) known.insert(l.substr(0, 4));
  auto lines = Lines("demo/NWSDATA.TXT");
  ASSERT_FALSE(lines.empty());
  for (const auto& l : lines) {
    SCOPED_TRACE(l);
    ASSERT_GE(l.size(), 13u);
    EXPECT_TRUE(known.count(l.substr(0, 4))) << "station not in NWSposns.dat";
    EXPECT_TRUE(l.substr(4, 3) == "SA " || l.substr(4, 3) == "SP ");
    ASSERT_TRUE(Digits(l.substr(7, 4)));
    EXPECT_EQ(l[11], ' ');
    // The numeric group: pressure/temperature/dew point/wind/altimeter, the only slashes.
    size_t s1 = l.find('/');
    ASSERT_NE(s1, std::string::npos);
    // The pressure takes the three characters before the first slash; with fewer, the unsigned s1
    // - 3 would wrap around.
    ASSERT_GE(s1, 3u);
    std::istringstream group(l.substr(s1 - 3));
    std::vector<std::string> f;
    for (std::string x; std::getline(group, x, '/');) f.push_back(x);
    // getline returns no field after a final slash, so a missing altimeter gives four fields. Text
    // after the altimeter ends up in the fifth, where the length check rejects it.
    ASSERT_EQ(f.size(), 5u);
    EXPECT_TRUE(Digits(f[0]) && f[0].size() == 3);
    EXPECT_TRUE(Digits(f[1]) && std::stoi(f[1]) < 130);
    EXPECT_TRUE(Digits(f[2]) && std::stoi(f[2]) < std::stoi(f[1])) << "dew point below the temperature";
    // The first two wind digits are the direction in tens of degrees, so 36 is the highest.
    EXPECT_TRUE(Digits(f[3]) && f[3].size() == 4 && std::stoi(f[3].substr(0, 2)) <= 36);
    EXPECT_TRUE(Digits(f[4]) && f[4].size() == 3);
  }
}

TEST(DataFiles, TheDemoDeviceFeedsAreInTheDevicesFormats) {
  for (const auto& l : Lines("demo/wxstation.txt")) {
    if (l.empty() || l[0] == '#') continue;
    SCOPED_TRACE(l);
    // An asterisk and 13 upper-case hexadecimal digits make up the 14 characters.
    ASSERT_EQ(l.size(), 14u);
    EXPECT_EQ(l[0], '*');
    EXPECT_EQ(l.find_first_not_of("0123456789ABCDEF", 1), std::string::npos);
  }
  int samples = 0;
  for (const auto& l : Lines("demo/df-doppler.txt")) {
    if (l.empty() || l[0] == '#') continue;
    SCOPED_TRACE(l);
    size_t tab = l.find('\t');
    ASSERT_NE(tab, std::string::npos);
    std::string v = l.substr(tab + 1);
    ASSERT_EQ(v.size(), 4u) << "four characters, six with the line end";
    size_t b = v.find_first_not_of(' ');
    ASSERT_NE(b, std::string::npos);
    // Blanks may only stand in front: "  45" passes and "45  " fails, because everything from the
    // first non-blank on must be a digit.
    EXPECT_TRUE(Digits(v.substr(b)));
    ++samples;
  }
  // Without this count a file holding nothing but comments would pass.
  EXPECT_GT(samples, 0);
}
