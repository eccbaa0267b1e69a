// The CAP grid charts: the sectional-chart extents turned into the fixed 24-character
// records of the chart table, with the counts of quarter-degree cells across and down.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "datagen.h"

namespace datagen {

namespace {

// Identifiers the station knows its charts by where they differ from the published ones:
// its table check names Albuquerque "ALB".
std::string StationId(const std::string& id) { return id == "ABQ" ? "ALB" : id; }

// Degrees in at most five characters, right-aligned: "36", "48.25", "154.5".
std::string Degrees5(double v, const std::string& what) {
  double hundredths = v * 100;
  // Scaling a binary double can leave a tiny error, so the value is compared with its nearest
  // integer within a tolerance. Without this check, "%.2f" would silently round 48.255.
  if (std::abs(hundredths - std::round(hundredths)) > 1e-6)
    throw std::runtime_error(what + " is not a whole number of hundredths of a degree");
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  // "%.2f" always writes a decimal point, which stops this loop before it reaches the zeros of the
  // whole part: "40.00" becomes "40." and then "40".
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  // 154.25 needs six characters and is refused here. The padding below relies on this, because 5 -
  // s.size() is unsigned and would wrap.
  if (s.size() > 5) throw std::runtime_error(what + " does not fit in five characters");
  return std::string(5 - s.size(), ' ') + s;
}

// Quarter-degree cells across a span of degrees, 1..99 of them.
int Cells(double span, const std::string& what) {
  double cells = span * 4;
  long n = std::lround(cells);
  // A span of 4.25 degrees gives 17 cells; 4.1 gives 16.4 and is refused. The limit of 99 keeps
  // each count within its two columns.
  if (std::abs(cells - static_cast<double>(n)) > 1e-6 || n < 1 || n > 99)
    throw std::runtime_error(what + " is not 1 to 99 whole quarter degrees");
  return static_cast<int>(n);
}

}  // namespace

std::vector<Chart> ReadCharts(std::string_view text) {
  std::vector<Chart> out;
  std::istringstream in{std::string(text)};
  int lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    // Counted before blank and comment lines are skipped, so error messages give the line's true
    // place in the text.
    ++lineNo;
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    std::string where = "charts line " + std::to_string(lineNo);
    if (w.size() < 6) throw std::runtime_error(where + ": expected id, name, north, south, west, east");
    Chart c;
    c.id = w[0];
    // The name is whatever stands between the identifier and the last four words, so it may have
    // several words.
    for (size_t i = 1; i + 4 < w.size(); ++i) c.name += (c.name.empty() ? "" : " ") + w[i];
    double* edges[] = {&c.north, &c.south, &c.west, &c.east};
    for (int i = 0; i < 4; ++i) {
      const std::string& f = w[w.size() - 4 + i];
      char* end = nullptr;
      *edges[i] = std::strtod(f.c_str(), &end);
      if (end == f.c_str() || *end != '\0') throw std::runtime_error(where + ": \"" + f + "\" is not a number");
    }
    if (c.id.size() != 3) throw std::runtime_error(where + ": the identifier must have three characters");
    // The first two tests are negated so that a NaN, which strtod accepts, fails them too. With
    // west positive, a chart crossing the 180th meridian is refused.
    if (!(c.north > c.south) || !(c.west > c.east) || c.north > 90 || c.south < -90 || c.east < 0 || c.west > 180)
      throw std::runtime_error(where + ": the edges do not make a chart north of south and west of east");
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<std::string> CapGridLines(const std::vector<Chart>& charts) {
  std::vector<std::string> out;
  for (const auto& c : charts) {
    std::string id = StationId(c.id);
    int across = Cells(c.west - c.east, c.id + " width");
    int down = Cells(c.north - c.south, c.id + " height");
    char cells[16];
    std::snprintf(cells, sizeof cells, "%2d %2d", across, down);
    // The widths 3+4+5+1+5+1+5 make 24. North 36, south 32, west 109 and east 102 give 28 cells
    // across and 16 down: "ALB       36   102 28 16".
    std::string rec = id + "    " + Degrees5(c.north, c.id + " north edge") + " " +
                      Degrees5(c.east, c.id + " east edge") + " " + cells;
    out.push_back(rec);
  }
  if (out.empty() || out[0].compare(0, 3, "ALB") != 0)
    throw std::runtime_error("the first chart must be Albuquerque: the station loads the table until entry 0 is ALB");
  return out;
}

}  // namespace datagen
