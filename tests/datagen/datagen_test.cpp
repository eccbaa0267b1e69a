// The reference-table generators on small fixtures of our own: the XML reader, the NWS
// station lines, the callsign-prefix table (its ranges, call areas, choice under a small
// capacity and the lookup it is built for) and the CAP grid records.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "datagen.h"

using namespace datagen;

namespace {

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(ZOVA_SOURCE_DIR) + "/tests/datagen/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<WeatherStation> FixtureStations() { return ReadLocations(ParseXml(Fixture("Locations.xml"))); }

std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(DataGenXml, ReadsElementsAttributesTextAndEntities) {
  XmlNode root = ParseXml(
      "<?xml version=\"1.0\"?>\n<!DOCTYPE a [ <!ENTITY x \"y\"> ]>\n<!-- c -->\n"
      "<a k='1' j=\"&lt;2&gt;\"><b>x &amp; y &#65;&#x42;&#233;</b><!-- skipped --><c/>"
      "<b><![CDATA[<raw & text>]]></b></a>");
  EXPECT_EQ(root.name, "a");
  ASSERT_EQ(root.attrs.size(), 2u);
  EXPECT_EQ(root.attrs[1], (std::pair<std::string, std::string>{"j", "<2>"}));
  ASSERT_EQ(root.children.size(), 3u);
  EXPECT_EQ(root.ChildText("b"), "x & y AB\xC3\xA9");
  EXPECT_EQ(root.children[2].text, "<raw & text>");
  EXPECT_EQ(root.ChildText("missing"), "");
}

TEST(DataGenXml, MalformedDocumentsAreRefusedWithTheirLine) {
  struct Case {
    const char* doc;
    const char* error;
  } cases[] = {
      {"<a>\n<b>\n</a>", "line 3: </a> closes <b>"},
      {"<a>\n&nbsp;</a>", "line 2: an unknown entity &nbsp;"},
      {"<a><b></b>", "<a> is not closed"},
      {"<a x=1/>", "a quoted attribute value expected"},
      {"<a/><b/>", "a second root element"},
      {"", "no root element"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.doc);
    EXPECT_NE(ErrorOf([&] { ParseXml(c.doc); }).find(c.error), std::string::npos)
        << ErrorOf([&] { ParseXml(c.doc); });
  }
}

TEST(DataGenNws, WritesTheStationsNorthOfTheEquatorAndWestOfGreenwichInTheFileColumns) {
  // Duplicates keep the first, codes that are not four characters are left out, names
  // become ASCII with single spaces and are cut so that a line stays within 80 columns.
  std::vector<std::string> expected = {
      "BIRX   6408 02156  Reykjavik Test Field, with a name longer than the station fi",
      "CYUX   4528 07345  Montreal-Est \"Test\" Field, QC",
      "KHYX   3851 09916  Hays Test & Range Airport, KS",
      "KSLX   3848 09739  Salina Test Field, KS",
      "SBMX   0003 05104  On the equator, BR",
  };
  EXPECT_EQ(NwsPosnsLines(FixtureStations()), expected);
}

TEST(DataGenNws, TextBecomesPlainAscii) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Montr\xC3\xA9" "al", "Montreal"},
      {"\xC3\x86r\xC3\xB8 Stra\xC3\x9F" "e", "AEro Strasse"},
      {"\xC5\x81\xC3\xB3" "d\xC5\xBA", "Lodz"},
      {"\xE2\x80\x9Cx\xE2\x80\x9D \xE2\x80\x93 y\xE2\x80\x99s", "\"x\" - y's"},
      {"\xE6\x97\xA5 \xFF tab\there", "? ? tab here"},
  };
  for (const auto& c : cases) EXPECT_EQ(AsciiText(c.in), c.out) << c.in;
}

TEST(DataGenDx, EveryCallBeginningGetsTheCountryOfItsLongestPrefix) {
  auto lines = DxCallsLines(ReadCty(Fixture("cty.dat")), FixtureStations(), {});
  std::vector<std::string> expected = {
      // Call area 0 from the two Kansas stations, 2 from the Quebec one; the others have
      // no station in the fixture and take the country's centre.
      "#0,39,98", "#1,38,92", "#2,38,92", "#3,38,92", "#4,38,92", "#5,38,92", "#6,38,92", "#7,38,92",
      "#8,38,92", "#9,38,92", "*0,44,79", "*1,44,79", "*2,45,74", "*3,44,79", "*4,44,79", "*5,44,79",
      "*6,44,79", "*7,44,79", "*8,44,79", "*9,44,79",
      // Ranges: Japan resumes after Ogasawara's JD1, the United States after KH6 and NH6;
      // Sao Tome's 0.22 N is written 1 so that it is not read as "not found".
      "7,36,-138", "C,44,79", "J,36,-138", "JD,27,-142", "JE,36,-138", "K,38,92", "KH6,21,157", "KH7,38,92",
      "NH6,21,157", "NH7,38,92", "S,1,-7", "V,44,79", "W,38,92", "END,0,0"};
  EXPECT_EQ(lines, expected);

  struct Case {
    const char* call;
    int lat, lon;
  } cases[] = {
      {"JD1BLY", 27, -142}, {"JA1ABC", 36, -138}, {"JR1ABC", 36, -138}, {"KH6ABC", 21, 157},
      {"NH6XY", 21, 157},   {"KL7AB", 38, 92},    {"S92AB", 1, -7},     {"VO1AB", 44, 79},
      {"CY0AB", 44, 79},    {"K0ABC", 39, 98},    {"VE2XYZ", 45, 74},   {"w9xyz", 38, 92},
  };
  for (const auto& c : cases) {
    int lat = 0, lon = 0;
    EXPECT_TRUE(DxLookup(lines, DxKey(c.call), lat, lon)) << c.call;
    EXPECT_EQ(lat, c.lat) << c.call;
    EXPECT_EQ(lon, c.lon) << c.call;
  }
  int lat = 0, lon = 0;
  EXPECT_FALSE(DxLookup(lines, "!", lat, lon)) << "a key before every entry finds nothing";
}

TEST(DataGenDx, AFullTableKeepsEveryEntityAndDropsWhatMisplacesTheFewestCalls) {
  CtyData cty = ReadCty(Fixture("cty.dat"));
  // Room for ten prefixes: every entity keeps its main range; of the rest, NH6 (one
  // beginning with one active call) goes with the NH7 resumption it makes needless, and
  // CY (37 beginnings, no active calls) rather than JE (37 and two active calls) or K (44),
  // which makes Japan's own J needless after 7J. Nine entries misplace the least.
  auto lines = DxCallsLines(cty, FixtureStations(), {"JE1ABC", "JE1XYZ", "KH6AA", "NH6BB"}, 31);
  ASSERT_GE(lines.size(), 20u);
  std::vector<std::string> entries(lines.begin() + 20, lines.end());
  std::vector<std::string> expected = {"7,36,-138",  "JD,27,-142", "JE,36,-138", "K,38,92", "KH6,21,157",
                                       "KH7,38,92", "S,1,-7",     "V,44,79",    "W,38,92", "END,0,0"};
  EXPECT_EQ(entries, expected);
  int lat = 0, lon = 0;
  EXPECT_TRUE(DxLookup(lines, "CY0AB", lat, lon));
  EXPECT_EQ(lat, 36) << "the dropped Canadian CY range falls to the entry before it";
  // Of these active calls (K1ABC becomes a call-area key and is not counted) the full
  // table places all, the small one neither CY0AB nor NH6BB, whose ranges it left out.
  std::vector<std::string> active = {"JE1ABC", "CY0AB", "KH6AA", "NH6BB", "K1ABC"};
  EXPECT_EQ(DxPlacedShare(DxCallsLines(cty, {}, active), cty, active), 1.0);
  EXPECT_EQ(DxPlacedShare(lines, cty, active), 0.5);
  // Seven entities need a prefix each: room for six is an error, not a silent loss.
  EXPECT_NE(ErrorOf([&] { DxCallsLines(cty, {}, {}, 27); }).find("7 entities"), std::string::npos);
}

TEST(DataGenDx, CallsignKeysAndWholeDegrees) {
  struct Case {
    const char* call;
    const char* key;
  } cases[] = {
      {"K1ABC", "#1"},   {"W3XYZ", "#3"},   {"KA9ABC", "#9"},   {"AA0AA", "#0"},      {"n0demo", "#0"},
      {"AH6XY", "AH6XY"}, {"KH6XYZ", "KH6XYZ"}, {"VE3ABC", "*3"}, {"VA7XY", "*7"},      {"VY1AB", "VY1AB"},
      {"JA1ABCDEFGH", "JA1ABCDEF"},
  };
  for (const auto& c : cases) EXPECT_EQ(DxKey(c.call), c.key) << c.call;
  struct Deg {
    double in;
    int out;
  } degs[] = {{0.22, 1}, {-0.37, -1}, {0.0, 1}, {0.5, 1}, {-0.5, -1}, {36.4, 36}, {-138.38, -138}, {157.5, 158}};
  for (const auto& d : degs) EXPECT_EQ(WholeDegrees(d.in), d.out) << d.in;
}

TEST(DataGenDx, ACountryFileThatIsCutShortOrBadIsRefused) {
  EXPECT_NE(ErrorOf([] { ReadCty("Japan: 25: 45: AS: 36.40"); }).find("cut short"), std::string::npos);
  EXPECT_NE(ErrorOf([] { ReadCty("Japan: 25: 45: AS: north: -138.38: -9.0: JA:\n JA;"); }).find("not a number"),
            std::string::npos);
  EXPECT_NE(ErrorOf([] { ReadCty("Japan: 25: 45: AS: 36.40: -138.38: -9.0: JA:\n JA,J$;"); }).find("bad prefix"),
            std::string::npos);
  EXPECT_NE(ErrorOf([] { ReadCty("Japan: 25: 45: AS: 36.40: -138.38: -9.0: JA:\n JA"); }).find("closing"),
            std::string::npos);
}

TEST(DataGenCapGrid, ChartsBecomeTwentyFourCharacterRecords) {
  auto charts = ReadCharts(
      "# id name north south west east\n"
      "ABQ   Albuquerque        36      32      109     102\n"
      "SHI   Hawaiian Islands   22.5    18.75   160.5   154.5\n"
      "GRB   Green Bay          48.25   44      93      85   # a comment\n");
  ASSERT_EQ(charts.size(), 3u);
  EXPECT_EQ(charts[1].name, "Hawaiian Islands");
  std::vector<std::string> expected = {
      "ALB       36   102 28 16",
      "SHI     22.5 154.5 24 15",
      "GRB    48.25    85 32 17",
  };
  EXPECT_EQ(CapGridLines(charts), expected);
}

TEST(DataGenCapGrid, ChartsThatDoNotFitTheRecordAreRefused) {
  struct Case {
    const char* facts;
    const char* error;
  } cases[] = {
      {"GRB Green Bay 48.25 44 93 85\nABQ Albuquerque 36 32 109 102\n", "must be Albuquerque"},
      {"ABQ Albuquerque 36 32 109.1 102\n", "ABQ width is not 1 to 99 whole quarter degrees"},
      {"ABQ Albuquerque 36 10 109 102\n", "ABQ height is not 1 to 99"},
      {"ABQ Albuquerque 36.125 32 109 102\n", "not 1 to 99 whole quarter degrees"},
      {"ABQ Albuquerque 36 32 109.001 102.001\n", "ABQ east edge is not a whole number of hundredths"},
      {"ABQ Albuquerque 32 36 109 102\n", "north of south"},
      {"ABQ Albuquerque 36 32 west 102\n", "\"west\" is not a number"},
      {"ABQ 36 32 109\n", "expected id, name"},
  };
  for (const auto& c : cases) {
    std::string e = ErrorOf([&] { CapGridLines(ReadCharts(c.facts)); });
    EXPECT_NE(e.find(c.error), std::string::npos) << c.facts << " -> " << e;
  }
}
