// mapgen's logic without GMT: reading dumps, joining, simplification, the point scale,
// record encoding, the record budget, labels, the map list and the recipe.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

#include "mapgen.h"
#include "mapgen/map_reader.h"

using namespace mapgen;

namespace {

// Runs the map generator's stages in memory, from dump text and places to joined lines, scaled
// words, records and written files, with string streams in place of files. The helpers build a
// recipe entry, a synthetic line and a write-then-read trip; the tests share no state and each
// starts from its own input. Written maps and lists go through the tests' separate reader, so the
// writer is held to the format rather than to its own parser. Longitudes in the generator count
// west as positive, while the dump text counts east.
MapRecipe Entry(double lat, double lon, double range, std::string features = "CLBSR1", bool compressed = false) {
  MapRecipe m;
  m.name = "T.MAP";
  m.lat = lat;
  m.lon = lon;
  m.range = range;
  m.features = std::move(features);
  m.compressed = compressed;
  return m;
}

// A wiggly line of n points around a centre, in degrees.
Line Wiggle(int colour, double lat, double lon, double span, int n, double phase = 0) {
  Line l{colour, {}};
  for (int i = 0; i < n; ++i) {
    // Runs from 0 to 1 inclusive, so n must be at least 2: with 1 the division is 0 / 0.
    double t = double(i) / (n - 1);
    // With a positive span longitude only grows along the line, so it can serve as x; latitude is
    // a slow wave with a finer one of a sixth its height on top. The phase moves just the slow
    // wave, enough to make lines at one centre differ.
    l.pts.push_back({lat + span * 0.3 * std::sin(t * 40 + phase) + span * 0.05 * std::sin(t * 400), lon + span * (t - 0.5)});
  }
  return l;
}

maptest::MapFile WriteAndRead(const MapData& d) {
  std::stringstream s;
  WriteMapFile(s, d);
  return maptest::ReadMap(s);
}

}  // namespace

TEST(MapgenDump, SegmentsTakeTheColourOfTheirClassAndWestPositiveLongitudes) {
  const std::string dump =
      "> Shore Bin # 172, Level 1\n-74.5\t40\n-74.0\t40.5\n"
      "> Shore Bin # 172, Level 2\n-75\t41\n-75.1\t41.1\n"
      "> Border Bin # 172, Level 1\n-80\t42\n-79\t42\n"
      "> Border Bin # 172, Level 2\n-78\t42\n-77\t43\n"
      "> Border Bin # 172, Level 3\n-70\t40\n-69\t40\n"
      "> River Bin # 172, Level 1\n-76\t39\n-76.2\t39.4\n"
      "> River Bin # 172, Level 3\n-76\t38\n-76.2\t38.4\n"
      "> River Bin # 172, Level 9\n-77\t38\n-77.2\t38.4\n";
  // The level picks the class: shore 1 and 2 give coast and lake, border 1 and 2 give border and
  // state, and border 3 gives no line under any of these features. The digit after R limits the
  // river level: R1 takes one river piece, R3 also the level 3 piece, and level 9 stays out of
  // both.
  struct Case {
    std::string features;
    std::vector<int> colours;
  } cases[] = {
      {"CLBSR1", {kCoastColour, kLakeColour, kBorderColour, kStateColour, kRiverColour}},
      {"CLBSR3", {kCoastColour, kLakeColour, kBorderColour, kStateColour, kRiverColour, kRiverColour}},
      {"CB", {kCoastColour, kBorderColour}},
      {"LS", {kLakeColour, kStateColour}},
  };
  for (auto& c : cases) {
    std::istringstream in(dump);
    auto lines = ParseGmtDump(in, Entry(40, 75, 100, c.features));
    std::vector<int> got;
    for (auto& l : lines) got.push_back(l.colour);
    EXPECT_EQ(got, c.colours) << c.features;
  }
  std::istringstream in(dump);
  auto lines = ParseGmtDump(in, Entry(40, 75, 100, "C"));
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].pts.size(), 2u);
  EXPECT_DOUBLE_EQ(lines[0].pts[0].lat, 40);
  EXPECT_DOUBLE_EQ(lines[0].pts[0].lon, 74.5);  // 74.5 degrees west
}

TEST(MapgenJoin, BinPiecesOfOneLineBecomeOneStringOfTheirColour) {
  // Three pieces of one coastline, the middle one reversed, and a border touching it.
  std::vector<Line> in = {
      {kCoastColour, {{40, 70}, {40.5, 70.5}}},
      {kCoastColour, {{41.5, 71.5}, {41, 71}, {40.5, 70.5}}},
      {kCoastColour, {{41.5, 71.5}, {42, 72}}},
      {kBorderColour, {{42, 72}, {43, 73}}},
  };
  // The seven coast points share two joints, so five remain. The border meets the coast at 42, 72
  // but has another colour and stays a line of its own.
  auto out = JoinLines(in);
  ASSERT_EQ(out.size(), 2u);
  const Line& coast = out[0].colour == kCoastColour ? out[0] : out[1];
  ASSERT_EQ(coast.pts.size(), 5u);
  double lats[] = {40, 40.5, 41, 41.5, 42};
  bool forward = coast.pts.front().lat == 40;
  for (size_t i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(coast.pts[forward ? i : 4 - i].lat, lats[i]);
  // A closed ring stays one ring.
  auto ring = JoinLines({{kLakeColour, {{1, 1}, {1, 2}, {2, 2}}}, {kLakeColour, {{2, 2}, {2, 1}, {1, 1}}}});
  ASSERT_EQ(ring.size(), 1u);
  // Six points less the one at the joint; both ends at 1, 1 stay, which is what marks the ring as
  // closed.
  EXPECT_EQ(ring[0].pts.size(), 5u);
  EXPECT_DOUBLE_EQ(ring[0].pts.front().lat, ring[0].pts.back().lat);
  EXPECT_DOUBLE_EQ(ring[0].pts.front().lon, ring[0].pts.back().lon);
}

TEST(MapgenSimplify, KeepsTheShapeWithinTheTolerance) {
  std::vector<Pt> line;
  // Two straight legs with a little noise: the ends and the corner remain.
  for (int i = 0; i <= 100; ++i) line.push_back({double(i), 10 - std::abs(i - 50) / 5.0 + 0.01 * (i % 2)});
  // The corner stands 10 above the line between the ends: beyond a tolerance of 1, so it stays,
  // but within 20, so the later call leaves just the two ends. The 0.01 noise is below both.
  auto s = Simplify(line, 1);
  ASSERT_EQ(s.size(), 3u);
  EXPECT_DOUBLE_EQ(s[1].x, 50);
  EXPECT_EQ(Simplify(line, 20).size(), 2u);
  // Every dropped point lies within the tolerance of the simplified line.
  auto w = Wiggle(kCoastColour, 0, 0, 100, 500);
  std::vector<Pt> pts;
  for (auto& p : w.pts) pts.push_back({p.lon, p.lat});
  for (double eps : {0.5, 2.0, 8.0}) {
    auto t = Simplify(pts, eps);
    size_t k = 0;
    for (auto& p : pts) {
      while (k + 1 < t.size() && t[k + 1].x < p.x) ++k;
      const Pt &a = t[k], &b = t[std::min(k + 1, t.size() - 1)];
      double len = std::hypot(b.x - a.x, b.y - a.y);
      // Cross product over length: the distance of p from the line through a and b, taken as 0
      // when they coincide.
      double d = len > 0 ? std::fabs((b.x - a.x) * (a.y - p.y) - (a.x - p.x) * (b.y - a.y)) / len : 0;
      ASSERT_LE(d, eps + 1e-9) << eps;
    }
  }
  // A closed square keeps its corners and its closure.
  std::vector<Pt> sq = {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}, {0, 10}, {0, 5}, {0, 0}};
  auto r = Simplify(sq, 0.5);
  EXPECT_EQ(r.size(), 5u);
  EXPECT_DOUBLE_EQ(r.front().x, r.back().x);
  EXPECT_DOUBLE_EQ(r.front().y, r.back().y);
}

TEST(MapgenScale, EveryWordOfTheCoveredAreaFitsSixteenBits) {
  struct Case {
    double lat, lon, range;
    bool compressed;
  } cases[] = {{0, 0, 8192, false},  {39.5, 98.5, 2200, false}, {62, 152, 1000, false}, {-41, -173, 600, false},
               {40.7, 74, 6, false}, {70, 20, 4000, false},     {39.5, 98.5, 2200, true}, {40.7, 74, 20, true}};
  for (auto& c : cases) {
    auto m = Entry(c.lat, c.lon, c.range, "C", c.compressed);
    auto cov = CoverageOf(m);
    auto f = FrameOf(m, cov);
    double aMin = 1e9, aMax = -1e9, bMin = 1e9, bMax = -1e9;
    // The words run evenly with position, so the extremes lie on the edges of the area; the centre
    // is sampled as well. The factor just under 1 keeps the samples inside the east and west
    // edges.
    for (double lat : {cov.south, cov.north, m.lat})
      for (double dl : {-cov.halfLon, 0.0, cov.halfLon}) {
        double a, b;
        ToWords(f, {lat, m.lon + dl * 0.999999}, a, b);
        aMin = std::min(aMin, a), aMax = std::max(aMax, a), bMin = std::min(bMin, b), bMax = std::max(bMax, b);
      }
    SCOPED_TRACE(testing::Message() << c.lat << "," << c.lon << " range " << c.range << (c.compressed ? " compressed" : ""));
    if (c.compressed) {
      EXPECT_GE(aMin, kCompAMin);
      EXPECT_LE(aMax, kCompAMax);
      EXPECT_GE(bMin, kCompBMin);
      EXPECT_LE(bMax, kCompBMax);
      EXPECT_GT((aMax - aMin) * 1.25, kCompAMax - kCompAMin - 8 - 1e-6 + 0 * bMax);
    } else {
      double worst = std::max({-aMin, aMax, -bMin, bMax});
      EXPECT_LE(worst, kWordLimit);
      // No coarser than needed: S is the largest two-digit value that fits.
      EXPECT_GT(worst * 1.12, kWordLimit - 200);
      EXPECT_DOUBLE_EQ(f.originLat, std::round(m.lat * 10000) / 10000);
    }
    // Rounded down to two significant digits.
    double p = std::pow(10.0, std::floor(std::log10(f.S)) - 1);
    // For S = 480, p is 10 and S / p is 48, a whole number; 483.2 would give 48.32 and fail. The
    // small allowance covers binary rounding.
    EXPECT_NEAR(f.S / p, std::round(f.S / p), 1e-6);
  }
  // Rounds down even where up is nearer, as 4.17 gives 4.1: a larger S makes larger words, which
  // could then pass the limit.
  EXPECT_DOUBLE_EQ(NiceFloor(483.2), 480);
  EXPECT_DOUBLE_EQ(NiceFloor(4.17), 4.1);
  EXPECT_DOUBLE_EQ(NiceFloor(32767), 32000);
}

TEST(MapgenCompressed, RecordsDecodeToTheirWordsAndUsePrintableCharacters) {
  // The example of the format: A, 5 and # give a = 609, b = 208.
  EXPECT_EQ(EncodeCompressed(609, 208), std::optional<std::string>("A5#"));
  // Every encodable word of the box decodes back to itself; the text of a pen-up marker
  // ("0,0" decodes to 338, 141) and blanks are never produced.
  int encodable = 0;
  // The scan goes past the box on each side. A step of 7 in b still meets all eight remainders by
  // 8, which decide the part of b that goes into the third character.
  for (int a = kCompAMin - 40; a <= kCompAMax + 40; ++a)
    for (int b = kCompBMin - 20; b <= kCompBMax + 20; b += 7) {
      auto s = EncodeCompressed(a, b);
      if (!s) continue;
      ++encodable;
      ASSERT_EQ(s->size(), 3u);
      for (unsigned char ch : *s) ASSERT_TRUE(ch >= 33 && ch <= 126) << a << "," << b;
      ASSERT_NE(*s, "0,0");
      std::istringstream in("0 ,\n0 ,\n1 ,\n0 ,\n0 ,\n0 ,\n0 ,\nCompressed\n" + *s + "\n 0,-1\n");
      auto m = maptest::ReadMap(in);
      ASSERT_EQ(m.recs.size(), 1u);
      ASSERT_EQ(m.recs[0].a, a);
      ASSERT_EQ(m.recs[0].b, b);
    }
  EXPECT_GT(encodable, 0);
  // 338 + 432 = 16 * 48 + 2, 141 + 216 = 8 * 44 + 5, and 8 * 2 + 5 + 27 = 48: characters 48, 44,
  // 48, the text of a marker. Words 0, 0 would need character 27 first, which is not printable.
  EXPECT_FALSE(EncodeCompressed(338, 141));
  EXPECT_FALSE(EncodeCompressed(0, 0));
  // Inside the box every word has an encodable neighbour a few words away.
  for (int a = kCompAMin; a <= kCompAMax; a += 13)
    for (int b = kCompBMin; b <= kCompBMax; b += 11) {
      // Some words have no code. For a = 621, 621 + 432 = 16 * 65 + 13, and a high part of 13
      // would need a third character of at least 131; the last printable one is 126. The nearest
      // usable values of a are 620 and 624, each only with some b, so both words may have to move.
      auto w = SnapCompressed(a, b, 1.0);
      ASSERT_TRUE(w) << a << "," << b;
      EXPECT_TRUE(EncodeCompressed(w->a, w->b));
      EXPECT_LE(std::abs(w->a - a), 3);
      EXPECT_LE(std::abs(w->b - b), 3);
    }
}

TEST(MapgenRecords, MarkersCarryTheColourAndPointsNeverReadAsMarkers) {
  auto m = Entry(40, 75, 100, "CR1");
  Frame f = FrameOf(m, CoverageOf(m));
  // A coast crossing the origin's meridian, with repeated points, and a river too small to show.
  Line coast{kCoastColour, {{39, 75.3}, {39.5, 75.0000001}, {39.5, 75.0000001}, {40, 74.9}, {40.2, 74.2}}};
  Line speck{kRiverColour, {{41, 76}, {41.00001, 76.00001}}};
  // The third coast point repeats the second and goes. The speck gives neither points nor a
  // marker, since a marker alone would start a string with nothing in it.
  auto recs = BuildRecords({coast, speck}, f, 1, 0.5, false);
  ASSERT_EQ(recs.size(), 5u);  // one marker and four distinct points
  EXPECT_EQ(recs[0].a, 0);
  EXPECT_EQ(recs[0].b, kCoastColour);
  for (size_t i = 1; i < recs.size(); ++i) {
    // The point at 75.0000001 lies so near the origin that its a would round to zero, which a
    // reader takes for a marker; the word has to be moved off zero.
    EXPECT_NE(recs[i].a, 0);
    EXPECT_FALSE(recs[i].a == recs[i - 1].a && recs[i].b == recs[i - 1].b);
  }
  // The words place the points where they were: lon = origin - a / S, lat = origin - b / S.
  EXPECT_NEAR(f.originLon - recs[1].a / f.S, 75.3, 1 / f.S);
  EXPECT_NEAR(f.originLat - recs[1].b / f.S, 39, 1 / f.S);
}

TEST(MapgenRecords, TheBudgetIsMetWithTheSmallestToleranceThatFits) {
  auto m = Entry(40, 75, 600, "CLBSR1");
  Frame f = FrameOf(m, CoverageOf(m));
  std::vector<Line> lines;
  int colours[] = {kCoastColour, kLakeColour, kBorderColour, kStateColour, kRiverColour};
  // Twenty lines of 1500 points, 30000 in all, overfill each of the three budgets below, so every
  // case has to simplify. The index shifts both latitude and phase, so no two lines are alike.
  for (int i = 0; i < 20; ++i) lines.push_back(Wiggle(colours[i % 5], 40 + (i - 10) * 0.5, 75, 8, 1500, i));
  struct Case {
    int budget;
  } cases[] = {{3000}, {800}, {200}};
  // The growing tolerance can be checked this way only while the budgets are listed from large to
  // small.
  double prevEps = 0;
  for (auto& c : cases) {
    auto fit = FitRecords(lines, f, 1.05, 0.5, c.budget, false);
    // The end marker is not among the records, so one is added; for 800 this and the next check
    // admit 640 to 799 records.
    EXPECT_LE(static_cast<int>(fit.records.size()) + 1, c.budget);
    EXPECT_GT(static_cast<int>(fit.records.size()) + 1, c.budget * 0.8) << "no coarser than it must be";
    EXPECT_GT(fit.eps, prevEps);  // a smaller budget needs a larger tolerance
    prevEps = fit.eps;
  }
  // A budget that holds everything keeps the least tolerance.
  auto all = FitRecords(lines, f, 1.05, 0.5, 1000000, false);
  EXPECT_DOUBLE_EQ(all.eps, 0.5);
}

TEST(MapgenMapFile, PlainAndCompressedFilesReadBackAsWritten) {
  for (bool compressed : {false, true}) {
    auto m = Entry(40, 75, 600, "CLBSR1", compressed);
    std::vector<Line> lines = {Wiggle(kCoastColour, 40, 75, 10, 3000), Wiggle(kStateColour, 41, 76, 6, 800, 1)};
    std::vector<Place> places = {{"Springfield", 40.5, 75.5, 200000}, {"São Paulo", 39.2, 74, 90000}};
    MapData d = MakeMap(m, lines, places);
    SCOPED_TRACE(compressed ? "compressed" : "plain");
    auto r = WriteAndRead(d);
    EXPECT_TRUE(r.problems.empty()) << r.problems.front();
    EXPECT_EQ(r.compressed, compressed);
    EXPECT_TRUE(r.ended);
    EXPECT_DOUBLE_EQ(r.S, d.frame.S);
    EXPECT_NEAR(r.originLat, d.frame.originLat, 1e-6);
    EXPECT_NEAR(r.originLon, d.frame.originLon, 1e-6);
    ASSERT_EQ(r.recs.size(), d.records.size());
    EXPECT_LE(static_cast<int>(r.recs.size()) + 1, kMaxRecords);
    for (size_t i = 0; i < r.recs.size(); ++i) {
      ASSERT_EQ(r.recs[i].a, d.records[i].a) << i;
      ASSERT_EQ(r.recs[i].b, d.records[i].b) << i;
    }
    ASSERT_EQ(r.labels.size(), 2u);
    EXPECT_EQ(r.labels[0].name, "Springfield");
    EXPECT_EQ(r.labels[1].name, "Sao Paulo");
    EXPECT_NEAR(r.labels[1].lon, 74, 1e-4);
    // View ranges are powers of two, and 512 is the largest below the map's range of 600.
    EXPECT_EQ(r.labels[0].minRange, 512);
  }
}

TEST(MapgenLabels, NamesArePlainAsciiOfTwelveCharacters) {
  // A name with a letter that has no plain form is given up whole, not shortened. One letter may
  // become two, as in Strasse, and the comma goes because it separates the fields of a label line.
  struct Case {
    const char* in;
    const char* ascii;  // nullptr: not made
  } cases[] = {{"São Paulo", "Sao Paulo"},  {"Łódź", "Lodz"},       {"Zürich", "Zurich"},
               {"Reykjavík", "Reykjavik"},  {"Kraków", "Krakow"},   {"Xi'an", "Xi'an"},
               {"Washington, D.C.", "Washington D.C."}, {"Москва", nullptr}, {"Ḩalab", nullptr},
               {"Raʼs al Khaymah", "Ra's al Khaymah"}, {"Bucureşti", "Bucuresti"}, {"Straße", "Strasse"}};
  for (auto& c : cases) {
    auto a = AsciiName(c.in);
    if (c.ascii)
      EXPECT_EQ(a, std::optional<std::string>(c.ascii)) << c.in;
    else
      EXPECT_FALSE(a) << c.in;
  }
  // Twelve characters are the limit, so Philadelphia just fits. Some first words are abbreviated
  // before any cut: Ciudad Juarez, 13 long, becomes Cd Juarez and fits, while Ft Lauderdale is
  // still 13 and loses its last letter.
  struct Short {
    const char* in;
    const char* out;
  } shorts[] = {{"Chicago", "Chicago"},           {"Philadelphia", "Philadelphia"}, {"Salt Lake City", "Salt Lake"},
                {"Saint Petersburg", "St Petersbur"}, {"Santiago de Cali", "Santiago"},  {"Fort Lauderdale", "Ft Lauderdal"},
                {"Ciudad Juarez", "Cd Juarez"},   {"Rio de Janeiro", "Rio de Janei"},
                {"Colorado Springs", "Colorado Spr"}, {"Lexington-Fayette", "Lexington"}};
  for (auto& s : shorts) {
    auto got = ShortName(s.in);
    EXPECT_LE(got.size(), 12u);
    EXPECT_EQ(got, s.out) << s.in;
  }
}

TEST(MapgenLabels, CrowdedPlacesShowOnlyWhereTheirTextsAreClear) {
  auto m = Entry(40, 75, 2200);
  std::vector<Place> places = {
      {"Bigtown", 40, 75, 9000000},     // shows up to the top view range
      {"Nexttown", 40.3, 75.2, 2000000},  // a few pixels off Bigtown at 2048
      {"Fartown", 30, 95, 2000000},     // far off: keeps its own range
      {"Smallton", 45, 80, 30000},
      {"Outside", -60, 75, 9000000},    // beyond the map's area
  };
  auto labels = SelectLabels(places, m);
  ASSERT_EQ(labels.size(), 4u);
  EXPECT_EQ(labels[0].name, "Bigtown");
  EXPECT_EQ(labels[0].minRange, 2048);  // the largest view range the map is chosen for
  EXPECT_LT(labels[1].minRange, 2048);
  EXPECT_EQ(labels[2].minRange, 2048);
  EXPECT_EQ(labels[3].minRange, 128);
  // A pair is tested at the smaller of its two ranges, the widest view on which both are shown.
  for (size_t i = 0; i < labels.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      EXPECT_FALSE(LabelsOverlap(labels[i], labels[j], std::min(labels[i].minRange, labels[j].minRange)))
          << labels[i].name << " / " << labels[j].name;
  // Nexttown's range is the largest at which it is clear of Bigtown.
  EXPECT_TRUE(LabelsOverlap(labels[1], labels[0], labels[1].minRange * 2));
  // At most the slot's labels.
  std::vector<Place> many;
  for (int i = 0; i < 500; ++i) many.push_back({"P" + std::to_string(i), 20 + (i % 25) * 1.6, 60 + (i / 25) * 3.0, 100000 + i});
  EXPECT_EQ(SelectLabels(many, m).size(), static_cast<size_t>(kMaxLabels));
  // Tables of places read back as written.
  std::stringstream t;
  WritePlaces(t, places);
  auto back = ReadPlaces(t);
  ASSERT_EQ(back.size(), places.size());
  EXPECT_EQ(back[1].name, "Nexttown");
  EXPECT_NEAR(back[1].lon, 75.2, 1e-5);
  EXPECT_EQ(back[1].population, 2000000);
}

TEST(MapgenList, RewrittenLargeToSmallSoTheMostDetailedMapIsChosen) {
  std::istringstream old(
      "39.5 , latitude     DEFAULT view: put your own home here\n98.5 , lon\n2048 , range\n0 , text\n"
      "some words\n* BEGIN *\n"
      "USA.MAP     , 39.5, 98.5, 2200\n*comment  , 0, 0, 0\nWORLD.MAP   , 0, 0, 8192\n");
  MapList list = ParseMapList(old);
  ASSERT_EQ(list.head.size(), 6u);
  ASSERT_EQ(list.maps.size(), 2u);
  auto around = AroundSet(40.7128, 74.006);
  std::vector<ListEntry> add = {{"USA.MAP", 39.5, 98.5, 2300}};
  for (auto& m : around) add.push_back({m.name, m.lat, m.lon, m.range});
  // Merging replaces the USA.MAP entry, so its range goes from 2200 to 2300. Ordering has to come
  // afterwards: the choice takes the last map that holds the view, so an added entry out of place
  // could hide a more detailed one.
  MergeEntries(list, add);
  OrderLargeToSmall(list.maps);
  ASSERT_EQ(list.maps.size(), 2u + around.size());
  std::stringstream out;
  WriteMapList(out, list);
  auto r = maptest::ReadList(out);
  EXPECT_TRUE(r.problems.empty());
  EXPECT_GT(r.line1.find("DEFAULT"), 14u);
  EXPECT_DOUBLE_EQ(r.range, 2048);
  ASSERT_EQ(r.maps.size(), list.maps.size());
  EXPECT_EQ(r.maps[0].name, "WORLD.MAP");
  EXPECT_EQ(r.maps[1].name, "USA.MAP");
  EXPECT_DOUBLE_EQ(r.maps[1].range, 2300);  // replaced, not added twice
  for (size_t i = 1; i < r.maps.size(); ++i) EXPECT_GE(r.maps[i - 1].range, r.maps[i].range);
  // Zooming in on the place walks down the nested maps; far away the world map is chosen.
  struct Case {
    double lat, lon, range;
    std::string map;
  } cases[] = {{39.5, 98.5, 2048, "USA.MAP"},        {40.7128, 74.006, 512, around[0].name},
               {40.7128, 74.006, 128, around[1].name},    {40.7128, 74.006, 32, around[2].name},
               {40.7128, 74.006, 8, around[3].name},      {40.7128, 74.006, 2, around[4].name},
               {40.7128, 74.006, 8192, "WORLD.MAP"},      {-30, -20, 64, "WORLD.MAP"}};
  // At 8192 no map holds the view, since a map's range must be larger than the view's, and the
  // first entry is the fall-back, so the world map must lead. The view at -30, -20 does lie inside
  // the world map: 1800 + 64 and about 1039 + 64 are below 8192.
  for (auto& c : cases) EXPECT_EQ(r.maps[maptest::Choose(r.maps, c.lat, c.lon, c.range)].name, c.map) << c.range;
}

TEST(MapgenRecipe, MapsAndTheDefaultViewAreReadAndMistakesNamed) {
  std::istringstream good(
      "# comment\n default 39.5 98.5 2048\nWORLD.MAP 0 0 8192 c CLBR1\n"
      "EUROPE.MAP 52N 14E 1600 l CLB compressed  # trailing comment\nHOME.MAP 40.7 74 20 h\n");
  Recipe r;
  std::string err;
  ASSERT_TRUE(ParseRecipe(good, r, err)) << err;
  EXPECT_TRUE(r.hasDefault);
  EXPECT_DOUBLE_EQ(r.lon, 98.5);
  ASSERT_EQ(r.maps.size(), 3u);
  EXPECT_EQ(r.maps[0].detail, 'c');
  EXPECT_EQ(RiverLevel(r.maps[0]), 1);
  EXPECT_DOUBLE_EQ(r.maps[1].lon, -14);
  EXPECT_TRUE(r.maps[1].compressed);
  // No R among the features means river level 0; the entry after it names no features at all and
  // gets the full default set.
  EXPECT_EQ(RiverLevel(r.maps[1]), 0);
  EXPECT_EQ(r.maps[2].features, "CLBSR1");
  struct Case {
    const char* text;
    const char* says;
  } bad[] = {{"usa.map 0 0 100 l\n", "line 1"},        {"X.MAP 0 0 100 q\n", "detail"},
             {"\nX.MAP 0 0 100 l CLZ\n", "line 2"},    {"X.MAP 95 0 100 l\n", "position"},
             {"X.MAP 0 0 100 l\nX.MAP 1 1 10 l\n", "twice"}, {"LONGNAME12.MAP 0 0 100 l\n", "8.3"}};
  for (auto& b : bad) {
    std::istringstream in(b.text);
    EXPECT_FALSE(ParseRecipe(in, r, err)) << b.text;
    EXPECT_NE(err.find(b.says), std::string::npos) << err;
  }
}

TEST(MapgenAround, PlacesAndLocatorsNameTheNestedMaps) {
  struct Case {
    const char* text;
    double lat, lon;
    const char* locator;
  } cases[] = {{"40.7128,74.006", 40.7128, 74.006, "FN20XR"},   {"40.7128N,74.006W", 40.7128, 74.006, "FN20XR"},
               {"51.5074n,0.1278w", 51.5074, 0.1278, "IO91WM"},  {"-33.8688,-151.2093", -33.8688, -151.2093, "QF56OD"},
               {"33.8688S,151.2093E", -33.8688, -151.2093, "QF56OD"}};
  for (auto& c : cases) {
    double lat, lon;
    ASSERT_TRUE(ParseLatLon(c.text, lat, lon)) << c.text;
    EXPECT_NEAR(lat, c.lat, 1e-9);
    EXPECT_NEAR(lon, c.lon, 1e-9);
    // For 40.7128, 74.006: 180 - 74.006 = 105.994 and 90 + 40.7128 = 130.7128 give F (5 twenties)
    // and N (13 tens), then 2 and 0, then X (1.994 * 12, cut to 23) and R (0.7128 * 24, cut to
    // 17), with letters counted from A = 0.
    EXPECT_EQ(Locator(lat, lon), c.locator) << c.text;
  }
  double lat, lon;
  // Refused are a single number, a latitude past 90, a longitude past 180, plain text, a sign
  // together with a letter, and an east letter on the latitude.
  for (const char* badText : {"40.7", "91,0", "40,190", "x,y", "40N,-74W", "40E,74W"})
    EXPECT_FALSE(ParseLatLon(badText, lat, lon)) << badText;
  auto set = AroundSet(40.7128, 74.006);
  ASSERT_GE(set.size(), 4u);
  std::set<std::string> names;
  for (size_t i = 0; i < set.size(); ++i) {
    names.insert(set[i].name);
    EXPECT_LE(set[i].name.size(), 12u);
    // rfind from position 0 tests the start of the name; with the limit of 12, at most six
    // characters remain after the locator to tell the maps apart.
    EXPECT_EQ(set[i].name.rfind("FN20XR", 0), 0u);
    if (i) {
      EXPECT_LT(set[i].range, set[i - 1].range);
    }
  }
  EXPECT_EQ(names.size(), set.size());
}
