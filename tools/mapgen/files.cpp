// Map files, the map list, the recipe and the maps around one place.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>

#include "mapgen.h"

namespace mapgen {

namespace {

// Turns recipes into maps and keeps the list that names them. A MapRecipe comes from ParseRecipe,
// or from AroundSet for a home position; MakeMap combines it with lines and places into a MapData,
// which WriteMapFile prints. For the list, ParseMapList reads what WriteMapList wrote;
// MergeEntries appends new names at the end, so OrderLargeToSmall has to run after it. The
// functions share no mutable state, and longitudes are positive to the west.
constexpr double kPi = 3.14159265358979323846;

// A number in plain decimal form (never an exponent), without trailing zeros.
std::string Num(double v, int decimals = 4) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string s = buf;
  // Only a fraction may lose zeros: with no decimals, "100" would otherwise shrink to "1". With
  // four, 12.5 prints as "12.5000" and becomes "12.5", and 3 becomes "3".
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  // A tiny negative such as -0.00001 prints as "-0.0000" and is stripped to "-0".
  if (s == "-0") s = "0";
  return s;
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// Pads but never cuts: a longer string comes back whole.
std::string Pad(const std::string& s, size_t n) { return s.size() >= n ? s : s + std::string(n - s.size(), ' '); }

}  // namespace

// The record count in the header takes a pen-up and its colour as one record, though they fill two
// lines, and leaves out the closing " 0,-1". Plain points cannot be mistaken for a pen-up, because
// the record builder moves a = 0 to 1 or -1.
void WriteMapFile(std::ostream& out, const MapData& d) {
  const auto& f = d.frame;
  out << Num(f.originLat, 6) << " , origin latitude (degrees north)\n";
  out << Num(f.originLon, 6) << " , origin longitude (degrees west)\n";
  out << Num(f.S, 4) << " , point scale (words per degree)\n";
  out << Num(d.recipe.range, 3) << " , map range in miles\n";
  out << d.records.size() << " , vector records\n";
  out << d.labels.size() << " , labels\n";
  out << Num(d.tolPx, 2) << " , line tolerance in pixels at the largest view range\n";
  if (d.recipe.compressed)
    out << "Compressed\n";
  else
    out << "Plain vectors from the GSHHG shorelines borders and rivers (resolution " << d.recipe.detail
        << ") by mapgen\n";
  for (const auto& r : d.records) {
    if (r.a == 0) {
      out << " 0,0\n" << r.b << "\n";  // pen-up marker, then the colour of the string
    } else if (d.recipe.compressed) {
      auto s = EncodeCompressed(r.a, r.b);
      out << (s ? *s : std::string(" 0,0\n15")) << "\n";  // records are snapped: always encodable
    } else {
      out << r.a << "," << r.b << "\n";
    }
  }
  out << " 0,-1\n";
  for (const auto& l : d.labels)
    out << Pad(l.name, 12) << ", " << Num(l.lat) << ", " << Num(l.lon) << ", " << Num(l.minRange, 5) << "\n";
}

// The order matters: coverage fixes the frame, the frame's scale S gives the words per pixel, and
// that sets the finest tolerance from which FitRecords coarsens until the records fit the budget.
MapData MakeMap(const MapRecipe& m, const std::vector<Line>& lines, const std::vector<Place>& places) {
  MapData d;
  d.recipe = m;
  Coverage c = CoverageOf(m);
  d.frame = FrameOf(m, c);
  double aspect = kViewAspect * std::cos(m.lat * kPi / 180);
  double top = TopViewRange(m.range);
  // Words per pixel at view range r: r x S / 10000. No finer than a quarter pixel at a
  // range far below the map's (the map may be the most detailed one there).
  double wordsPerPx = top * d.frame.S / 10000;
  // The quarter pixel is taken at 1/64 of the top view range. With top = 128 and S = 5000 a pixel
  // is 64 words, which gives 0.25 words, so the floor of half a word applies; points are rounded
  // to whole words anyway.
  double minEps = std::max(0.5, 0.25 * wordsPerPx / 64);
  auto fit = FitRecords(lines, d.frame, aspect, minEps, kMaxRecords, m.compressed);
  d.records = std::move(fit.records);
  d.tolPx = fit.eps / wordsPerPx;
  d.labels = SelectLabels(places, m, kMaxLabels);
  return d;
}

// "* BEGIN *" must stay the last line, since ParseMapList takes everything after it as map
// entries.
std::vector<std::string> ListHead(double lat, double lon, double range) {
  return {
      Num(lat) + " , latitude     DEFAULT view: put your own home here",
      Num(lon) + " , Default longitude (west is positive)",
      Num(range) + " , Default range in miles",
      "0 , (a !ZOVA1< line here would set the symbols chosen by callsign SSIDs)",
      "This list names the maps of the MAPS folder, largest first, as: name, latitude, longitude, range",
      "Written by mapgen: make maps rebuilds the set; mapgen --around LAT,LON adds maps of a home area",
      "Shorelines and borders and rivers from GSHHG (LGPL); place names from GeoNames (CC BY 4.0)",
      "* BEGIN *",
  };
}

// Head lines are kept as they stand, marker included, so WriteMapList can repeat them. After the
// marker, lines with fewer than four fields, an empty name or a leading '*' are dropped and do not
// survive a rewrite.
MapList ParseMapList(std::istream& in) {
  MapList l;
  std::string s;
  bool begun = false;
  while (std::getline(in, s)) {
    if (!s.empty() && s.back() == '\r') s.pop_back();
    if (!begun) {
      l.head.push_back(s);
      if (Trim(s) == "* BEGIN *") begun = true;
      continue;
    }
    std::vector<std::string> f;
    std::istringstream fs(s);
    for (std::string x; std::getline(fs, x, ',');) f.push_back(Trim(x));
    if (f.size() < 4 || f[0].empty() || f[0][0] == '*') continue;
    // Twelve characters hold a full 8.3 name. A field that is no number reads as 0.
    l.maps.push_back({f[0].substr(0, 12), std::atof(f[1].c_str()), std::atof(f[2].c_str()),
                      std::atof(f[3].c_str())});
  }
  // Without the marker every line went into the head, so the caller gets a wholly empty list.
  if (!begun) l.head.clear();
  return l;
}

// Names match exactly, case included. A match is replaced where it stands; if a name occurs twice
// in the additions, the later one wins.
void MergeEntries(MapList& list, const std::vector<ListEntry>& add) {
  for (const auto& e : add) {
    auto it = std::find_if(list.maps.begin(), list.maps.end(), [&](const ListEntry& x) { return x.name == e.name; });
    if (it != list.maps.end())
      *it = e;
    else
      list.maps.push_back(e);
  }
}

// The stable sort keeps maps of equal range in their previous order.
void OrderLargeToSmall(std::vector<ListEntry>& maps) {
  std::stable_sort(maps.begin(), maps.end(), [](const ListEntry& a, const ListEntry& b) { return a.range > b.range; });
}

void WriteMapList(std::ostream& out, const MapList& list) {
  for (const auto& h : list.head) out << h << "\n";
  for (const auto& e : list.maps)
    out << Pad(e.name, 12) << ", " << Num(e.lat) << ", " << Num(e.lon) << ", " << Num(e.range) << "\n";
}

namespace {

// One coordinate: a number, with an optional hemisphere letter (N/S for latitudes, E/W for
// longitudes); without a letter a longitude is west positive.
bool ParseCoord(std::string t, bool isLat, double& v) {
  t = Trim(t);
  if (t.empty()) return false;
  char h = static_cast<char>(std::toupper(static_cast<unsigned char>(t.back())));
  int sign = 1;
  if (std::isalpha(static_cast<unsigned char>(h))) {
    if (isLat ? (h != 'N' && h != 'S') : (h != 'E' && h != 'W')) return false;
    // South and east are negative here: "34S" gives -34 and "16.37E" gives -16.37.
    if (h == 'S' || h == 'E') sign = -1;
    t.pop_back();
    if (!t.empty() && t[0] == '-') return false;  // a sign and a letter: ambiguous
  }
  char* end = nullptr;
  v = std::strtod(t.c_str(), &end);
  // Blanks may follow the number, as in "34 N" once the letter is gone; anything else is refused.
  if (end == t.c_str() || Trim(end) != "") return false;
  v *= sign;
  return std::isfinite(v) && (isLat ? std::fabs(v) <= 90 : std::fabs(v) <= 180);
}

// A second dot fails in the character loop, as only the first is skipped.
bool ValidName(const std::string& n) {
  auto dot = n.find('.');
  if (dot == std::string::npos || dot == 0 || dot > 8 || n.size() - dot - 1 > 3 || n.size() - dot - 1 == 0)
    return false;
  for (size_t i = 0; i < n.size(); ++i) {
    char c = n[i];
    if (i == dot) continue;
    if (!(std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_' || c == '-'))
      return false;
  }
  return true;
}

// R may carry one digit from 1 to 4; a bare R counts as level 1 in RiverLevel. A digit elsewhere
// is refused.
bool ValidFeatures(const std::string& f) {
  for (size_t i = 0; i < f.size(); ++i) {
    char c = f[i];
    if (std::string("CLBS").find(c) != std::string::npos) continue;
    if (c == 'R') {
      if (i + 1 < f.size() && std::isdigit(static_cast<unsigned char>(f[i + 1]))) {
        if (f[i + 1] < '1' || f[i + 1] > '4') return false;
        ++i;
      }
      continue;
    }
    return false;
  }
  return true;
}

}  // namespace

// Stops at the first bad line with its number, counting blank and comment lines too; the output
// then still holds what was parsed before it.
bool ParseRecipe(std::istream& in, Recipe& out, std::string& error) {
  out = Recipe{};
  std::string s;
  int n = 0;
  auto fail = [&](const std::string& why) {
    error = "recipe line " + std::to_string(n) + ": " + why;
    return false;
  };
  while (std::getline(in, s)) {
    ++n;
    auto hash = s.find('#');
    if (hash != std::string::npos) s.resize(hash);
    std::istringstream ls(s);
    std::vector<std::string> t;
    for (std::string w; ls >> w;) t.push_back(w);
    if (t.empty()) continue;
    if (t[0] == "default") {
      if (t.size() != 4) return fail("default takes latitude, longitude and range");
      if (!ParseCoord(t[1], true, out.lat) || !ParseCoord(t[2], false, out.lon)) return fail("bad position");
      out.range = std::atof(t[3].c_str());
      // Text that is no number reads as 0 and fails here; the negated test also refuses NaN.
      if (!(out.range > 0)) return fail("bad range");
      out.hasDefault = true;
      continue;
    }
    if (t.size() < 5 || t.size() > 7) return fail("want NAME LAT LON RANGE DETAIL [FEATURES] [plain|compressed]");
    MapRecipe m;
    m.name = t[0];
    if (!ValidName(m.name)) return fail("map name " + m.name + " is not an upper-case 8.3 file name");
    if (!ParseCoord(t[1], true, m.lat) || !ParseCoord(t[2], false, m.lon)) return fail("bad position");
    m.range = std::atof(t[3].c_str());
    if (!(m.range > 0 && m.range <= 16384)) return fail("bad range");
    if (t[4].size() != 1 || std::string("clihf").find(t[4][0]) == std::string::npos)
      return fail("detail is one of c l i h f");
    m.detail = t[4][0];
    // The optional words come in either order, and a later one overrides an earlier one of its
    // kind.
    for (size_t k = 5; k < t.size(); ++k) {
      if (t[k] == "plain") m.compressed = false;
      else if (t[k] == "compressed") m.compressed = true;
      else if (ValidFeatures(t[k])) m.features = t[k];
      else return fail("unknown word " + t[k]);
    }
    for (const auto& o : out.maps)
      if (o.name == m.name) return fail("map " + m.name + " listed twice");
    out.maps.push_back(m);
  }
  return true;
}

bool ParseLatLon(const std::string& text, double& lat, double& lon) {
  auto comma = text.find(',');
  if (comma == std::string::npos) return false;
  return ParseCoord(text.substr(0, comma), true, lat) && ParseCoord(text.substr(comma + 1), false, lon);
}

// Pairs of characters narrow the cell: 20 by 10 degrees, 2 by 1, then 5 by 2.5 minutes. Latitude
// 48.2, longitude -16.37 give x = 196.37 and y = 138.2, hence "JN88EE". The clamps keep the pole
// and the 180 degree meridian in the last cell, R, instead of running on to S.
std::string Locator(double lat, double lon) {
  double x = std::clamp(180 - WrapLon(lon), 0.0, 359.999999);  // east-positive longitude + 180
  double y = std::clamp(lat + 90, 0.0, 179.999999);
  std::string s(6, ' ');
  s[0] = static_cast<char>('A' + static_cast<int>(x / 20));
  s[1] = static_cast<char>('A' + static_cast<int>(y / 10));
  s[2] = static_cast<char>('0' + static_cast<int>(std::fmod(x, 20) / 2));
  s[3] = static_cast<char>('0' + static_cast<int>(std::fmod(y, 10)));
  s[4] = static_cast<char>('A' + static_cast<int>(std::fmod(x, 2) * 12));
  s[5] = static_cast<char>('A' + static_cast<int>(std::fmod(y, 1) * 24));
  return s;
}

// Places in the same locator cell get the same file names, so merging a new set into the list
// replaces the old entries.
std::vector<MapRecipe> AroundSet(double lat, double lon) {
  // TopViewRange turns these ranges into top views of 512, 128, 32, 16 and 4.
  struct Level {
    double range;
    char detail;
    const char* features;
  };
  // Each listed range is about three times the next: a view of a power-of-two range
  // finds a map that holds it a good way off the place.
  static const Level kLevels[] = {
      {600, 'i', "CLBSR2"}, {200, 'h', "CLBSR3"}, {64, 'h', "CLBSR4"}, {20, 'h', "CLBSR4"}, {6, 'h', "CLBSR4"}};
  std::string loc = Locator(lat, lon);
  std::vector<MapRecipe> out;
  int i = 1;
  for (const auto& l : kLevels) {
    MapRecipe m;
    // Six locator characters and a digit use seven of the eight that ValidName allows before the
    // dot.
    m.name = loc + std::to_string(i++) + ".MAP";
    // Four decimals are what the map list prints, so the position reads back unchanged.
    m.lat = std::round(lat * 10000) / 10000;
    m.lon = std::round(WrapLon(lon) * 10000) / 10000;
    m.range = l.range;
    m.detail = l.detail;
    m.features = l.features;
    out.push_back(m);
  }
  return out;
}

}  // namespace mapgen
