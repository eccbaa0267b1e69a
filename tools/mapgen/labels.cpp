// Place names: plain ASCII spelling, short forms, and the choice of a map's labels.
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

constexpr double kPi = 3.14159265358979323846;

// Base letters of U+00C0..U+00FF and U+0100..U+017F; '?' marks the few that need two
// letters (handled apart) or that are no letters at all.
const char kLatin1[] = "AAAAAA?CEEEEIIIIDNOOOOO?OUUUUY??aaaaaa?ceeeeiiiidnooooo?ouuuuy?y";
const char kLatinA[] =
    "AaAaAaCcCcCcCcDd"
    "DdEeEeEeEeEeGgGg"
    "GgGgHhHhIiIiIiIi"
    "Ii??JjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOo"
    "Oo??RrRrRrSsSsSs"
    "SsTtTtTtUuUuUuUu"
    "UuUuWwYyYZzZzZzs";

std::optional<std::string> Letters(unsigned cp) {
  switch (cp) {
    case 0xC6: return "AE";
    case 0xDE: return "Th";
    case 0xDF: return "ss";
    case 0xE6: return "ae";
    case 0xFE: return "th";
    case 0x132: return "IJ";
    case 0x133: return "ij";
    case 0x152: return "OE";
    case 0x153: return "oe";
    case 0x218: return "S";  // comma-below forms used in Romanian
    case 0x219: return "s";
    case 0x21A: return "T";
    case 0x21B: return "t";
    case 0x2BB:  // modifier letter turned comma (Hawaiian okina)
    case 0x2BC:  // modifier letter apostrophe
    case 0x2018:
    case 0x2019: return "'";
    case 0x2013:
    case 0x2014: return "-";
  }
  if (cp >= 0xC0 && cp <= 0xFF && kLatin1[cp - 0xC0] != '?') return std::string(1, kLatin1[cp - 0xC0]);
  if (cp >= 0x100 && cp <= 0x17F && kLatinA[cp - 0x100] != '?') return std::string(1, kLatinA[cp - 0x100]);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> AsciiName(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      if (c < 32) return std::nullopt;
      if (c != ',' && c != '"') out += static_cast<char>(c);  // the list's field separators
      ++i;
      continue;
    }
    int n = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return std::nullopt;
    unsigned cp = c & (0x7F >> n);
    for (int k = 1; k < n; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (d & 0x3F);
    }
    i += n;
    if (cp >= 0x300 && cp <= 0x36F) continue;  // a combining accent goes away with the accent
    auto l = Letters(cp);
    if (!l) return std::nullopt;
    out += *l;
  }
  // Trim and collapse blanks.
  std::string t;
  for (char c : out) {
    if (c == ' ' && (t.empty() || t.back() == ' ')) continue;
    t += c;
  }
  while (!t.empty() && t.back() == ' ') t.pop_back();
  if (t.empty()) return std::nullopt;
  return t;
}

std::string ShortName(const std::string& name, size_t max) {
  if (name.size() <= max) return name;
  static const std::pair<const char*, const char*> kShort[] = {
      {"Saint", "St"}, {"Sainte", "Ste"}, {"Santa", "Sta"}, {"Fort", "Ft"}, {"Mount", "Mt"},
      {"North", "N"},  {"South", "S"},    {"East", "E"},    {"West", "W"},  {"Port", "Pt"},
      {"Lake", "L"},   {"Ciudad", "Cd"},  {"Santo", "Sto"},  {"Puerto", "Pto"}};
  std::vector<std::string> words;
  std::istringstream in(name);
  for (std::string w; in >> w;) words.push_back(w);
  auto join = [&] {
    std::string s;
    for (auto& w : words) s += (s.empty() ? "" : " ") + w;
    return s;
  };
  // First a trailing "City" goes, then the common words are shortened from the end.
  if (words.size() > 1 && words.back() == "City") {
    words.pop_back();
    if (join().size() <= max) return join();
  }
  for (size_t k = words.size(); k-- > 0 && join().size() > max;) {
    for (auto& [from, to] : kShort)
      if (words[k] == from) {
        words[k] = to;
        break;
      }
    if (words[k].rfind("Saint-", 0) == 0) words[k] = "St-" + words[k].substr(6);
  }
  std::string s = join();
  if (s.size() > max) {
    // The words before a particle or a hyphen, when they fit and say enough (Santiago de
    // Cali -> Santiago, Lexington-Fayette -> Lexington); otherwise the name is cut.
    std::string w;
    for (size_t k = 0; k < words.size(); ++k) {
      if (k > 0 && std::islower(static_cast<unsigned char>(words[k][0]))) break;
      w += (w.empty() ? "" : " ") + words[k];
    }
    if (w.size() > max && w.find('-') != std::string::npos) w.resize(w.find('-'));
    if (w.size() <= max && w.size() >= max / 2) return w;
    s.resize(max);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '-')) s.pop_back();
  return s;
}

double PopulationRange(long pop) {
  static const std::pair<long, double> kSteps[] = {
      {8000000, 8192}, {3000000, 4096}, {1000000, 2048}, {400000, 1024},
      {150000, 512},   {60000, 256},    {25000, 128}};
  for (auto& [p, r] : kSteps)
    if (pop >= p) return r;
  return 64;
}

double TopViewRange(double listRange) {
  if (listRange >= 8192) return 8192;  // the whole-world map also stands in where none fits
  double r = 8192;
  while (r >= listRange && r > 0.03125) r /= 2;
  return r;
}

bool LabelsOverlap(const Label& p, const Label& q, double r) {
  // The screen of the 350-line display at view range r: 10000 / r rows per degree of
  // latitude, 1.3714 cos(lat) times as many columns per degree of longitude. A label is
  // one text row of 8-pixel characters ending just left of its point.
  double scale = 10000 / r;
  double meanLat = (p.lat + q.lat) / 2;
  double dy = (p.lat - q.lat) * scale;
  double dx = WrapLon(p.lon - q.lon) * scale * kViewAspect * std::cos(meanLat * kPi / 180);
  // q's point relative to p's, x growing east: q.x - p.x = dx (p further west = larger lon).
  if (std::fabs(dy) >= 16) return false;
  double pRight = 0, pLeft = -8.0 * p.name.size();
  double qRight = dx, qLeft = dx - 8.0 * q.name.size();
  const double gap = 8;
  return !(qLeft >= pRight + gap || pLeft >= qRight + gap);
}

std::vector<Label> SelectLabels(const std::vector<Place>& places, const MapRecipe& m, int max) {
  Coverage c = CoverageOf(m);
  double top = TopViewRange(m.range);
  double bottom = std::max(top / 32, 0.125);
  // The places of the area, most populous first.
  std::vector<const Place*> cand;
  for (const auto& p : places) {
    if (p.lat < c.south || p.lat > c.north) continue;
    if (!c.wholeWorld() && std::fabs(WrapLon(p.lon - m.lon)) > c.halfLon) continue;
    cand.push_back(&p);
  }
  // Places farther from the centre than the map's range show only in views near its
  // edge: they count a quarter of their population.
  auto weight = [&](const Place* p) {
    double dLat = std::fabs(p->lat - m.lat) * 60;
    double dLon = std::fabs(WrapLon(p->lon - m.lon)) * 60 * std::cos(m.lat * kPi / 180);
    bool core = dLat < m.range && dLon < 1.4 * m.range;
    return static_cast<double>(p->population) * (core ? 1 : 0.25);
  };
  std::stable_sort(cand.begin(), cand.end(), [&](const Place* a, const Place* b) { return weight(a) > weight(b); });
  std::vector<Label> out;
  for (const Place* p : cand) {
    if (static_cast<int>(out.size()) >= max) break;
    auto ascii = AsciiName(p->name);
    if (!ascii) continue;
    Label l{ShortName(*ascii), p->lat, p->lon, std::min(PopulationRange(p->population), top)};
    // Lower the label's range until its text is clear of every label already placed, at
    // the largest range where both show.
    while (l.minRange >= bottom) {
      bool clash = false;
      for (const auto& o : out)
        if (LabelsOverlap(l, o, std::min(l.minRange, o.minRange))) {
          clash = true;
          break;
        }
      if (!clash) break;
      l.minRange /= 2;
    }
    if (l.minRange < bottom) continue;
    out.push_back(l);
  }
  return out;
}

std::vector<Place> ReadPlaces(std::istream& in) {
  std::vector<Place> out;
  std::string s;
  while (std::getline(in, s)) {
    if (s.empty() || s[0] == '#') continue;
    std::vector<std::string> f;
    std::string cur;
    for (char ch : s) {
      if (ch == '\t') {
        f.push_back(cur);
        cur.clear();
      } else if (ch != '\r') {
        cur += ch;
      }
    }
    f.push_back(cur);
    if (f.size() < 4) continue;
    Place p;
    p.name = f[0];
    p.lat = std::atof(f[1].c_str());
    p.lon = std::atof(f[2].c_str());
    p.population = std::atol(f[3].c_str());
    out.push_back(p);
  }
  return out;
}

void WritePlaces(std::ostream& out, const std::vector<Place>& places) {
  out << "# name\tlatitude\tlongitude (west positive)\tpopulation\n";
  for (const auto& p : places) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "\t%.5f\t%.5f\t%ld\n", p.lat, p.lon, p.population);
    out << p.name << buf;
  }
}

}  // namespace mapgen
