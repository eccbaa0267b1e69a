// mapgen: builds the station's maps from the GSHHG data through GMT's coast module.
//
//   mapgen --recipe tools/mapgen/recipe.txt --out data
//   mapgen --around 40.71N,74.01W --out data
//
// Writes OUT/MAPS/<name> for every map made and rewrites OUT/MAPLIST.USA: the listed maps
// whose files are still there, with the new ones put in, largest first.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "mapgen.h"

#ifdef MAPGEN_HAVE_GEONAMES
#include <geonames/geonames.h>
#endif

namespace fs = std::filesystem;
using namespace mapgen;

namespace {

void Usage() {
  std::cerr <<
      "usage: mapgen [--recipe FILE] [--around LAT,LON] [--out DIR] [--only NAME,...]\n"
      "              [--places FILE] [--dump-places FILE] [--list NAME] [--gmt PROGRAM]\n"
      "  --recipe FILE     make the maps the recipe lists (name, centre, range, detail)\n"
      "  --around LAT,LON  make a nested set of detailed maps around one place; a longitude\n"
      "                    without E/W is west positive, as in the map list (40.71,74.01 or\n"
      "                    40.71N,74.01W is New York)\n"
      "  --out DIR         the data folder holding the map list and MAPS/ (default data)\n"
      "  --only NAMES      of the recipe, make only these maps\n"
      "  --places FILE     place names from a table (name, lat, lon west positive, population,\n"
      "                    tab-separated) instead of the geonames library\n"
      "  --dump-places F   write the place table that labels are chosen from, then go on\n"
      "  --list NAME       the map list's file name (default MAPLIST.USA)\n"
      "  --gmt PROGRAM     the GMT program (default gmt)\n";
}

// Built without MAPGEN_HAVE_GEONAMES, the body shrinks to returning an empty table. That is no
// error: main prints a notice and the maps are made without labels.
std::vector<Place> LoadGeonames() {
  std::vector<Place> out;
#ifdef MAPGEN_HAVE_GEONAMES
  int n = geonames_get_n_cities();
  for (int i = 0; i < n; ++i) {
    GeonamesCity* c = geonames_get_city(i);
    if (!c) continue;
    Place p;
    p.name = geonames_city_get_name(c);
    p.lat = geonames_city_get_latitude(c);
    // The library counts longitude east positive, the rest of mapgen west positive, so New York's
    // -74.01 is stored as 74.01.
    p.lon = -geonames_city_get_longitude(c);
    p.population = static_cast<long>(geonames_city_get_population(c));
    // Each city is released inside the loop. This can come before the push because p.name is a
    // std::string with its own copy of the text.
    geonames_city_free(c);
    out.push_back(p);
  }
#endif
  return out;
}

// Fixed notation keeps small areas and angles out of exponent form in the GMT arguments. The sixth
// decimal of a degree of latitude is about 0.11 m.
std::string Fmt(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.6f", v);
  return b;
}

// Runs one `gmt coast` dump and adds its segments of the map's classes.
bool Dump(const std::string& gmt, const std::string& args, const MapRecipe& m, std::vector<Line>& lines) {
  std::string cmd = gmt + " coast " + args + " -M";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) {
    std::cerr << "mapgen: cannot run " << cmd << "\n";
    return false;
  }
  std::string text;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
  // The pipe is read to its end before closing, so GMT can finish writing. Parsing waits for a
  // zero status, so a failed run adds none of its partial output to lines.
  int rc = pclose(p);
  if (rc != 0) {
    std::cerr << "mapgen: " << cmd << " failed (status " << rc << ")\n";
    return false;
  }
  std::istringstream in(text);
  auto got = ParseGmtDump(in, m);
  lines.insert(lines.end(), std::make_move_iterator(got.begin()), std::make_move_iterator(got.end()));
  return true;
}

// Collects a map's lines through one GMT run per feature group. The first failed run ends it with
// false, and lines may then already hold the groups before it.
bool LinesOf(const std::string& gmt, const MapRecipe& m, std::vector<Line>& lines) {
  Coverage c = CoverageOf(m);
  // GMT wants longitudes east positive. A centre of 74.01 with halfLon 2 gives
  // -R-76.010000/-72.010000/ and then south and north.
  double lonE = -m.lon;
  std::string region = "-R" + Fmt(lonE - c.halfLon) + "/" + Fmt(lonE + c.halfLon) + "/" + Fmt(c.south) + "/" + Fmt(c.north);
  std::string base = region + " -D" + std::string(1, m.detail);
  // Islands smaller than about half a pixel square at the map's largest view range, and
  // lakes smaller than two pixels square, are left out by GMT already (areas in km2).
  double pxKm = TopViewRange(m.range) / 10000 * 111.2;
  // In the order they are drawn: what matters most first, since a key press stops the drawing.
  if (HasFeature(m, 'C') && !Dump(gmt, base + " -W -A" + Fmt(0.25 * pxKm * pxKm) + "/1/1", m, lines)) return false;
  std::string borders;
  if (HasFeature(m, 'B')) borders += " -N1";
  if (!borders.empty() && !Dump(gmt, base + borders, m, lines)) return false;
  // The numbers after the area are the lowest and highest shoreline level. The coast run takes
  // level 1 only and this one levels 2 to 4, so no shoreline is fetched twice. With pxKm 0.5 the
  // smallest lake kept is 4 x 0.25 = 1 km2, sixteen times the coast's limit.
  if (HasFeature(m, 'L') && !Dump(gmt, base + " -W -A" + Fmt(4 * pxKm * pxKm) + "/2/4", m, lines)) return false;
  int rivers = RiverLevel(m);
  if (rivers > 0) {
    std::string r;
    // GMT takes one -I option per river class, so level 1 becomes " -I0 -I1".
    for (int k = 0; k <= rivers; ++k) r += " -I" + std::to_string(k);
    if (!Dump(gmt, base + r, m, lines)) return false;
  }
  if (HasFeature(m, 'S') && !Dump(gmt, base + " -N2", m, lines)) return false;
  return true;
}

// Empty pieces are dropped, so "A.MAP,,B.MAP" gives two names and an empty string gives none,
// which main takes as "no filter". Blanks are not trimmed and stay part of a name.
std::vector<std::string> SplitComma(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string x; std::getline(in, x, ',');)
    if (!x.empty()) out.push_back(x);
  return out;
}

}  // namespace

// Settles the options first, then the maps to make, then the places, and writes the map list last.
// A map that fails ends the run before the list is touched, though map files written earlier in
// the run stay. Exit status 2 means a bad command line, 1 a failure to read, run or write.
int main(int argc, char** argv) {
  std::string recipePath, around, outDir = "data", only, placesPath, dumpPlaces, listName = "MAPLIST.USA", gmt = "gmt";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the following argument as the value and moves i past it, so that the loop does not
    // read it as an option. With no argument left it returns false, which ends in the usage text.
    auto next = [&](std::string& v) {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    bool ok = true;
    if (a == "--recipe") ok = next(recipePath);
    else if (a == "--around") ok = next(around);
    else if (a == "--out") ok = next(outDir);
    else if (a == "--only") ok = next(only);
    else if (a == "--places") ok = next(placesPath);
    else if (a == "--dump-places") ok = next(dumpPlaces);
    else if (a == "--list") ok = next(listName);
    else if (a == "--gmt") ok = next(gmt);
    else if (a == "-h" || a == "--help") {
      Usage();
      return 0;
    } else ok = false;
    if (!ok) {
      Usage();
      return 2;
    }
  }
  if (recipePath.empty() && around.empty()) {
    Usage();
    return 2;
  }

  std::vector<MapRecipe> todo;
  Recipe recipe;
  if (!recipePath.empty()) {
    std::ifstream in(recipePath);
    if (!in) {
      std::cerr << "mapgen: cannot read " << recipePath << "\n";
      return 1;
    }
    std::string err;
    if (!ParseRecipe(in, recipe, err)) {
      std::cerr << "mapgen: " << recipePath << ": " << err << "\n";
      return 1;
    }
    // Only the maps are filtered by --only; the recipe's default view still reaches the list head
    // below.
    auto names = SplitComma(only);
    for (const auto& m : recipe.maps)
      if (names.empty() || std::find(names.begin(), names.end(), m.name) != names.end()) todo.push_back(m);
  }
  if (!around.empty()) {
    double lat, lon;
    if (!ParseLatLon(around, lat, lon)) {
      std::cerr << "mapgen: --around wants LAT,LON (e.g. 40.71N,74.01W)\n";
      return 2;
    }
    // The set is added behind the recipe's maps, so both options work in one run, and --only does
    // not filter it.
    auto set = AroundSet(lat, lon);
    todo.insert(todo.end(), set.begin(), set.end());
  }

  std::vector<Place> places;
  if (!placesPath.empty()) {
    std::ifstream in(placesPath);
    if (!in) {
      std::cerr << "mapgen: cannot read " << placesPath << "\n";
      return 1;
    }
    places = ReadPlaces(in);
  } else {
    places = LoadGeonames();
    if (places.empty())
      std::cerr << "mapgen: no place names (built without the geonames library and no --places): maps get no labels\n";
  }
  if (!dumpPlaces.empty()) {
    std::ofstream o(dumpPlaces);
    WritePlaces(o, places);
  }

  fs::path mapsDir = fs::path(outDir) / "MAPS";
  // With an error code passed in, a folder that can't be made throws nothing here; the failure
  // shows when a file in it is opened for writing.
  std::error_code ec;
  fs::create_directories(mapsDir, ec);
  std::vector<ListEntry> made;
  for (const auto& m : todo) {
    std::vector<Line> lines;
    if (!LinesOf(gmt, m, lines)) return 1;
    // Joining comes after all dumps and before MakeMap, so that the record budget is not spent on
    // pen-up markers at GMT's bin edges.
    lines = JoinLines(std::move(lines));
    MapData d = MakeMap(m, lines, places);
    fs::path file = mapsDir / m.name;
    {
      // The enclosing block closes the stream before fs::file_size is asked below; otherwise text
      // still buffered would be missing from the size printed.
      std::ofstream o(file, std::ios::binary);
      WriteMapFile(o, d);
      if (!o) {
        std::cerr << "mapgen: cannot write " << file << "\n";
        return 1;
      }
    }
    // The added 1 is the end marker, which d.records leaves out but the station's limit counts:
    // 2999 records print as 3000.
    std::printf("%-12s %4zu records  %3zu labels  S %-7g tolerance %.2f px  %6.1f KB\n", m.name.c_str(),
                d.records.size() + 1, d.labels.size(), d.frame.S, d.tolPx, fs::file_size(file) / 1024.0);
    made.push_back({m.name, m.lat, m.lon, m.range});
  }

  // The map list: the listed maps still in the folder, the new ones in their place.
  fs::path listPath = fs::path(outDir) / listName;
  MapList list;
  {
    std::ifstream in(listPath);
    if (in) list = ParseMapList(in);
  }
  // A default view in the recipe replaces the whole head, even that of an existing list. Without
  // one an existing head is kept, and only a list with no head gets the fixed view.
  if (recipe.hasDefault)
    list.head = ListHead(recipe.lat, recipe.lon, recipe.range);
  else if (list.head.empty())
    list.head = ListHead(39.5, 98.5, 2048);
  // Deleting a map's file is thus enough to drop it from the list on the next run.
  std::vector<ListEntry> kept;
  for (const auto& e : list.maps)
    if (fs::exists(mapsDir / e.name)) kept.push_back(e);
  list.maps = kept;
  // Merging comes before ordering because a remade map may have a new range and added ones have no
  // place yet.
  MergeEntries(list, made);
  OrderLargeToSmall(list.maps);
  // Checked before the list is opened, since opening it for writing empties it: with 169 maps the
  // run stops and the old list stays as it was.
  if (static_cast<int>(list.maps.size()) > kMaxListEntries) {
    std::cerr << "mapgen: " << list.maps.size() << " maps are more than the station's list holds ("
              << kMaxListEntries << "): remove some from " << mapsDir << "\n";
    return 1;
  }
  std::ofstream o(listPath, std::ios::binary);
  WriteMapList(o, list);
  if (!o) {
    std::cerr << "mapgen: cannot write " << listPath << "\n";
    return 1;
  }
  std::printf("%s: %zu maps\n", listPath.string().c_str(), list.maps.size());
  return 0;
}
