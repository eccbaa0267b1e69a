// mapgen: writes the station's map list and map files from coastline, border and river
// line segments (as GMT's coast module dumps them from the GSHHG data) and from a table of
// places. Everything here is free of I/O beyond streams, so it is tested without GMT.
//
// Conventions shared with the station: positions are decimal degrees, latitude north
// positive, longitude WEST positive. A map stores each point as a pair of 16-bit words
// (a, b) relative to its origin: longitude = origin longitude - a / S, latitude = origin
// latitude - b / S, with S the map's point scale (words per degree). a grows to the east
// and b to the south, like screen x and y.
#pragma once
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace mapgen {

// What one map slot of the station holds.
constexpr int kMaxRecords = 3000;  // vector records, pen-up markers and the end marker included
constexpr int kMaxLabels = 200;
constexpr int kMaxListEntries = 168;  // the station warns from entry 169 on
constexpr int kWordLimit = 32767;
constexpr double kViewAspect = 1.3714286;  // screen x pixels per y pixel for the same distance

// Colour classes of the line strings. Rivers, national borders and state lines are the
// classes the station can switch off (water, borders) or draws dotted (8); coastlines
// and lake shores are always drawn.
constexpr int kCoastColour = 11;
constexpr int kLakeColour = 9;
constexpr int kRiverColour = 3;
constexpr int kBorderColour = 6;
constexpr int kStateColour = 8;

struct LatLon {
  double lat = 0;
  double lon = 0;  // west positive
};

// One line string of one colour class.
struct Line {
  int colour = 0;
  std::vector<LatLon> pts;
};

// One map to make.
struct MapRecipe {
  std::string name;      // file name in the maps folder, e.g. "USA.MAP"
  double lat = 0;        // centre
  double lon = 0;        // centre, west positive
  double range = 0;      // listed range in miles (half the map height in nautical miles)
  char detail = 'l';     // GSHHG resolution: c, l, i, h or f
  std::string features = "CLBSR1";  // C coast, L lakes, B borders, S state lines, Rn rivers to level n
  bool compressed = false;          // three-character records instead of number pairs
};

// --- Feature classes -----------------------------------------------------------------

bool HasFeature(const MapRecipe& m, char f);
// The highest river level wanted (0 when no rivers).
int RiverLevel(const MapRecipe& m);
// The colour of a GMT segment ("Shore", "Border" or "River" and its level) on this map,
// or 0 when the map does not carry it.
int ColourOf(const MapRecipe& m, const std::string& kind, int level);

// Segments of a `gmt coast -M` dump: a header line "> Shore Bin # 172, Level 1" starts
// each segment, the other lines are "lon lat" with longitude EAST positive (as GMT writes
// it). Returns the segments of the classes the map carries, longitudes made west positive.
std::vector<Line> ParseGmtDump(std::istream& in, const MapRecipe& m);

// Joins line strings of the same colour whose ends meet (GMT cuts every line at its data
// bins), so a coastline costs one pen-up marker instead of one per bin.
std::vector<Line> JoinLines(std::vector<Line> lines);

// --- Map frame and point scale -------------------------------------------------------

// The area whose lines a map carries: every view the station may choose the map for
// (centre within range - view range of the map's centre) stays inside it.
struct Coverage {
  double south = 0, north = 0;
  double halfLon = 0;  // degrees of longitude each side of the centre
  bool wholeWorld() const { return halfLon >= 180; }
};
Coverage CoverageOf(const MapRecipe& m);

// Origin and point scale of a map file.
struct Frame {
  double originLat = 0;
  double originLon = 0;  // west positive
  double S = 1;          // words per degree
};
// Rounds down to two significant digits (483.2 -> 480, 4.17 -> 4.1).
double NiceFloor(double v);
// The frame of a map: plain maps have the origin at the centre and the largest S that
// keeps every word of the covered area within 16 bits; compressed maps put the area
// inside the word box that printable characters can encode.
Frame FrameOf(const MapRecipe& m, const Coverage& c);

struct Word {
  int a = 0;
  int b = 0;
  bool operator==(const Word& o) const { return a == o.a && b == o.b; }
};
// Longitude difference origin - lon brought into [-180, 180).
double WrapLon(double d);
// Unrounded words of a point: a = (origin lon - lon) x S, b = (origin lat - lat) x S.
void ToWords(const Frame& f, const LatLon& p, double& a, double& b);

// --- Compressed records ----------------------------------------------------------------

// The word box that the writer's characters reach (printable ASCII, no blank).
constexpr int kCompAMin = 96, kCompAMax = 1596, kCompBMin = 48, kCompBMax = 799;
// The three characters of a compressed record, when (a, b) has such a form: every
// character printable and not blank, and not the text "0,0" of a pen-up marker.
std::optional<std::string> EncodeCompressed(int a, int b);
// The encodable word nearest to (a, b) on the screen (x words count `aspect` times as
// much as y words), searched within a few words; nullopt when none is near.
std::optional<Word> SnapCompressed(int a, int b, double aspect);

// --- Simplification and the record budget ------------------------------------------

struct Pt {
  double x = 0, y = 0;
};
// Douglas-Peucker: the points of `in` that keep the line within `eps` of the original.
// A closed ring (first point = last point) keeps its closure.
std::vector<Pt> Simplify(const std::vector<Pt>& in, double eps);

// A vector record: a = 0 is a pen-up marker whose b is the colour of the next string.
struct Record {
  int a = 0;
  int b = 0;
};

// Records of a map's lines at one tolerance (in b words; classes of less weight are
// simplified more). Strings smaller than twice their tolerance are dropped, points are
// rounded to words (never a = 0, which would read as a pen-up marker; compressed maps
// snap to encodable words), repeated points removed.
std::vector<Record> BuildRecords(const std::vector<Line>& lines, const Frame& f, double aspect,
                                 double eps, bool compressed);
// How much more a class is simplified than the coastline.
double ClassWeight(int colour);

struct Fitted {
  std::vector<Record> records;
  double eps = 0;  // tolerance used, in b words
};
// The smallest tolerance at or above `minEps` whose records, with the end marker, stay
// within `budget`.
Fitted FitRecords(const std::vector<Line>& lines, const Frame& f, double aspect, double minEps,
                  int budget, bool compressed);

// --- Labels -----------------------------------------------------------------------------

struct Place {
  std::string name;  // UTF-8
  double lat = 0;
  double lon = 0;    // west positive
  long population = 0;
};

struct Label {
  std::string name;  // at most 12 ASCII characters, no comma or quote
  double lat = 0;
  double lon = 0;
  double minRange = 0;  // shown while the view range is at most this
};

// The name in plain ASCII: Latin letters with accents lose them (São -> Sao, Łódź ->
// Lodz), apostrophe forms become "'"; nullopt when the name has other scripts.
std::optional<std::string> AsciiName(const std::string& utf8);
// The name cut to `max` characters, common words shortened first (Saint -> St).
std::string ShortName(const std::string& ascii, size_t max = 12);
// The largest view range at which a place of this population gets its label.
double PopulationRange(long population);
// The largest view range at which the station may choose a map of this listed range
// (view ranges are powers of two, and a view fits only when its range is below the map's).
double TopViewRange(double listRange);
// Labels of a map: places inside the map's area by population, each shown up to the
// largest range at which its text overlaps no more important label, at most `max`.
std::vector<Label> SelectLabels(const std::vector<Place>& places, const MapRecipe& m, int max = kMaxLabels);
// Whether two labels' texts overlap on the screen at view range r.
bool LabelsOverlap(const Label& p, const Label& q, double r);

// Places from a tab-separated table: name, latitude, longitude (west positive), population.
std::vector<Place> ReadPlaces(std::istream& in);
void WritePlaces(std::ostream& out, const std::vector<Place>& places);

// --- Map files -----------------------------------------------------------------------------

struct MapData {
  MapRecipe recipe;
  Frame frame;
  double tolPx = 0;  // line tolerance in pixels at the map's top view range
  std::vector<Record> records;
  std::vector<Label> labels;
};
// Writes a map file: the header lines (origin, point scale, four informative numbers, the
// format line), the records, the end marker and the label section.
void WriteMapFile(std::ostream& out, const MapData& d);
// Makes the whole map from its lines and the places.
MapData MakeMap(const MapRecipe& m, const std::vector<Line>& lines, const std::vector<Place>& places);

// --- Map list ---------------------------------------------------------------------------------

struct ListEntry {
  std::string name;
  double lat = 0, lon = 0, range = 0;
};
struct MapList {
  std::vector<std::string> head;  // every line up to and including "* BEGIN *"
  std::vector<ListEntry> maps;
};
// The head of a new list with this default view.
std::vector<std::string> ListHead(double lat, double lon, double range);
MapList ParseMapList(std::istream& in);
// Puts the entries in place of listed ones of the same name, or adds them.
void MergeEntries(MapList& list, const std::vector<ListEntry>& add);
// Large to small maps (stable for equal ranges): the station picks the last entry that
// covers the view, so the most detailed one wins and entry 1 is the largest.
void OrderLargeToSmall(std::vector<ListEntry>& maps);
void WriteMapList(std::ostream& out, const MapList& list);

// --- Recipe and the maps around one place ------------------------------------------------

struct Recipe {
  bool hasDefault = false;
  double lat = 0, lon = 0, range = 0;  // the list's default view
  std::vector<MapRecipe> maps;
};
// Recipe text: "#" comments; "default LAT LON RANGE"; one map per line as
// "NAME LAT LON RANGE DETAIL [FEATURES] [plain|compressed]" (longitudes west positive).
// Returns false with a message naming the line on an error.
bool ParseRecipe(std::istream& in, Recipe& out, std::string& error);

// "LAT,LON": plain numbers with the longitude west positive, or with N/S and E/W letters.
bool ParseLatLon(const std::string& text, double& lat, double& lon);
// The six-character Maidenhead locator of a place.
std::string Locator(double lat, double lon);
// A nested set of ever more detailed maps around one place, named by its locator.
std::vector<MapRecipe> AroundSet(double lat, double lon);

}  // namespace mapgen
